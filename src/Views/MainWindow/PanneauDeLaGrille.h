// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/EtatVide.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"

#include <QWidget>

class AnalysisProgressBar;
class EnvoiProgressBar;
class Horloge;
class ModeleDeLaGrille;
class PVAccount;
class PhotoGridView;
class QVBoxLayout;
class RootView;
class TraductionProgressBar;

// The centre column of the main window: above the photo grid, the notices (account banner, the
// interrupted analysis, the service's notices, the interrupted renaming) and the
// strips of the running jobs, each shown only under its condition; the notices are rebuilt from
// the change feeds of what they read. Main thread only.
class PanneauDeLaGrille : public QWidget {
    Q_OBJECT
public:
    PanneauDeLaGrille(
        RootView& etat, PVAccount& compte, OuvrirUneFenetre ouvrir, Horloge& horloge, QWidget* parent = nullptr);
    ~PanneauDeLaGrille() override;

    [[nodiscard]] PhotoGridView& grille() const { return *grille_; }
    [[nodiscard]] ModeleDeLaGrille& modele() const { return *modele_; }
    [[nodiscard]] QWidget* avis() const { return avis_; }
    [[nodiscard]] AnalysisProgressBar* barreDAnalyse() const { return analyse; }
    [[nodiscard]] TraductionProgressBar* barreDeTraduction() const { return traduction; }
    [[nodiscard]] EnvoiProgressBar* barreDEnvoi() const { return envoi; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void construireLesAvis();
    // The grid's empty state for the filter and search; none while the photo list is on its way,
    // so that a library being read does not say it is empty.
    void montrerLEtatVide(std::optional<EtatVide> voulu);
    void montrerLesBarres();

    RootView& etat;
    PVAccount& compte;
    OuvrirUneFenetre ouvrir;
    ModeleDeLaGrille* modele_;
    QWidget* avis_;
    QVBoxLayout* pileDesAvis;
    AnalysisProgressBar* analyse;
    TraductionProgressBar* traduction;
    EnvoiProgressBar* envoi;
    PhotoGridView* grille_;
    std::optional<EtatVide> etatVide_;
};
