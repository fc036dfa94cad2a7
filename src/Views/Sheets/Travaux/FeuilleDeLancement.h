// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Travaux/BoiteDeCout.h"
#include "Views/Sheets/Travaux/BoutonsDuTravail.h"
#include "Views/Sheets/Travaux/FeuilleDeTravail.h"
#include "Views/Sheets/Travaux/PartiesDuTravail.h"

class LigneDeCout;
class MenuDeroulant;
class NoteASymbole;
class QLabel;
class QPushButton;
class QToolButton;
class SectionDesEchecs;
class VueDeFin;
class VueDeProgression;

// The frame of the sheets that set up a paid run and follow it (analysis, translation): the job
// sheets' frame with the run's parts in its scroll area (PartiesDuTravail), the cost box at the
// top of the set-up (BoiteDeCout) and the bottom buttons (BoutonsDuTravail).
class FeuilleDeLancement : public FeuilleDeTravail {
    Q_OBJECT
public:
    // Its widgets, for the window and the tests.
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] LigneDeCout* cout() const { return boite->cout(); }
    [[nodiscard]] MenuDeroulant* menuDesLangues() const { return boite->menu(); }
    [[nodiscard]] QLabel* solde() const { return boite->solde(); }
    [[nodiscard]] QToolButton* acheter() const { return boite->acheter(); }
    [[nodiscard]] NoteASymbole* manque() const { return boite->manque(); }
    [[nodiscard]] VueDeProgression* progression() const { return parties.progression; }
    [[nodiscard]] VueDeFin* fin() const { return parties.fin; }
    [[nodiscard]] SectionDesEchecs* echecs() const { return parties.echecs; }
    [[nodiscard]] QPushButton* arreter() const { return boutons.arreter; }
    [[nodiscard]] QPushButton* fermer() const { return boutons.fermer; }
    [[nodiscard]] QPushButton* boutonLancer() const { return boutons.lancer; }

protected:
    explicit FeuilleDeLancement(QWidget* parent = nullptr);

    // The frame, the run's parts (the end saying `termine`, with the photos left or not) and the
    // cost box, its language row named `libelleDeLangue`, first in the set-up's column.
    Cadre construireLeLancement(const QString& termine, bool avecRestantes, const QString& libelleDeLangue);
    // The bottom buttons in the frame's bar, the stop button saying `arret`; the start button is
    // the default one.
    void construireLesBoutons(const Cadre& cadre, const QString& arret);

    QLabel* titre_ = nullptr;
    PartiesDuTravail parties{};
    BoutonsDuTravail boutons{};
    BoiteDeCout* boite = nullptr;
};
