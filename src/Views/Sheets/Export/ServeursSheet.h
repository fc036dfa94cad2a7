// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Export/EditeurDeBrouillons.h"
#include "platform/Threads/TachePrincipale.h"

#include <QWidget>

#include <functional>
#include <optional>

class BoutonDeListe;
class FicheServeur;
class QLabel;
class RoueDActivite;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RegistreDeDestinations;
class ServeursDEnvoi;

// The servers page of the export sheet: the drafts of the saved servers in a list with "plus" and
// "minus", the form of the selected one, the connection test, the problem line, "Annuler" (drops
// every edit) and "Enregistrer" (validates every draft and saves them in one call, then closes
// through `onTerminer`, unless the save reports a problem). Its operations are those of
// EditeurDeBrouillons; the test runs as a main-thread task, cancelled by a change of selection,
// by closing, or when the sheet goes away.
class ServeursSheet : public QWidget {
    Q_OBJECT
public:
    ServeursSheet(std::function<void()> onTerminer, ServeursDEnvoi& serveurs, const RegistreDeDestinations& registre,
        QWidget* parent = nullptr);
    // Over the application's server list and protocols.
    explicit ServeursSheet(std::function<void()> onTerminer, QWidget* parent = nullptr);
    ~ServeursSheet() override;

    void charger();
    void choisir(const std::optional<QUuid>& id);
    void ajouter();
    void supprimer();
    void tester();
    void accepterLEmpreinte();
    void annuler();
    void enregistrer();

    [[nodiscard]] const EditeurDeBrouillons& editeur() const { return editeur_; }
    // The running test, while one runs.
    [[nodiscard]] const std::optional<TachePrincipale<void>>& testTache() const { return testTache_; }
    [[nodiscard]] FicheServeur* fiche() const { return fiche_; }
    [[nodiscard]] QList<QWidget*> lignes() const { return lignes_; }
    [[nodiscard]] QLabel* vide() const { return vide_; }
    [[nodiscard]] QLabel* invite() const { return invite_; }
    [[nodiscard]] QLabel* probleme() const { return probleme_; }
    [[nodiscard]] BoutonDeListe* boutonAjouter() const { return ajouter_; }
    [[nodiscard]] BoutonDeListe* boutonSupprimer() const { return supprimer_; }
    [[nodiscard]] QPushButton* boutonTester() const { return tester_; }
    // The progress indicator of the test button, turning while a test runs.
    [[nodiscard]] RoueDActivite* roueDuTest() const { return roue_; }
    [[nodiscard]] QPushButton* boutonAnnuler() const { return annuler_; }
    [[nodiscard]] QPushButton* boutonEnregistrer() const { return enregistrer_; }
    // The panes Tab goes through in turn (OrdreDeLecture): the list with its buttons, then the
    // form; the bar of buttons below them comes last.
    [[nodiscard]] QList<QWidget*> volets() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void arreterLeTest();
    void rafraichir();
    void reconstruireLaListe();
    void montrerLaFiche();

    std::function<void()> onTerminer;
    ServeursDEnvoi& serveurs;
    const RegistreDeDestinations& registre;
    EditeurDeBrouillons editeur_;
    std::optional<TachePrincipale<void>> testTache_;
    QVBoxLayout* rangees;
    QList<QWidget*> lignes_;
    QLabel* vide_;
    QWidget* colonne_;
    QScrollArea* cote;
    QWidget* page;
    QLabel* invite_;
    FicheServeur* fiche_ = nullptr;
    QLabel* probleme_;
    BoutonDeListe* ajouter_;
    BoutonDeListe* supprimer_;
    QPushButton* tester_;
    RoueDActivite* roue_;
    QPushButton* annuler_;
    QPushButton* enregistrer_;
};
