// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Ouverture/EchecDOuverture.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"

#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class AppSettings;
class Bibliotheque;
class ColonneDeGauche;
class DialoguesDesTags;
class EmptyLibraryView;
class EvenementsDeLaFenetre;
class OperationsSurLesPhotos;
class Horloge;
class InspectorView;
class ListeDesEtiquettes;
class ModelContext;
class PVAccount;
class PanneauDErreurDOuverture;
class PanneauDeLaGrille;
class Photo;
class PoigneeDeColonne;
class PresentateurDeLaFenetre;
class QStackedLayout;
class QUndoStack;
class RootView;
class TravauxDeLaFenetre;
class SuiviDeLaFenetre;
class UserDefaults;

// What the application hands the main window.
struct EnvironnementDeLaFenetre {
    Bibliotheque& bibliotheque;
    ModelContext& contexte;
    AppSettings& settings;
    PVAccount& compte;
    UserDefaults& defauts;
    ListeDesEtiquettes& etiquettes;
    Horloge& horloge;
    // Opens a window of the application by its identifier (the settings).
    OuvrirUneFenetre ouvrir;
    // The library's failure to open at this start, if it failed.
    std::optional<EchecDOuverture> erreurDOuverture;
};

// The content of the main window: a divider, the strip of a library that could not be opened,
// then the left column, its handle and the detail (the failed save's banner over the grid pane,
// the right handle and the inspector, or over the empty-library view while the library has no
// photo). It owns the window's state (RootView) and wires the columns to it, the menu
// notifications to its operations, and follows the change feeds once per turn of the event loop.
// The sheets, the toolbar and the operations that later parts bring connect to its state and to
// the signals below. Main thread only.
class FenetrePrincipale : public QWidget {
    Q_OBJECT
public:
    explicit FenetrePrincipale(EnvironnementDeLaFenetre environnement, QWidget* parent = nullptr);
    ~FenetrePrincipale() override;

    [[nodiscard]] RootView& etat() const { return *etat_; }
    [[nodiscard]] QUndoStack& annulations() const { return *annulations_; }
    [[nodiscard]] ColonneDeGauche& colonne() const { return *colonne_; }
    [[nodiscard]] PoigneeDeColonne& poigneeGauche() const { return *poigneeGauche_; }
    [[nodiscard]] PoigneeDeColonne& poigneeDroite() const { return *poigneeDroite_; }
    [[nodiscard]] PanneauDeLaGrille& panneauDeLaGrille() const { return *panneau_; }
    [[nodiscard]] InspectorView& inspecteur() const { return *inspecteur_; }
    // The empty library's invitation, made the first time it is needed (a library with photos never
    // shows it).
    [[nodiscard]] EmptyLibraryView& bibliothequeVide() const;
    [[nodiscard]] PanneauDErreurDOuverture* panneauDErreur() const { return erreur_; }
    [[nodiscard]] QWidget& detail() const { return *detail_; }
    [[nodiscard]] PresentateurDeLaFenetre& presentateur() const { return *presentateur_; }
    [[nodiscard]] OperationsSurLesPhotos& operations() const { return *operations_; }
    // The bar, the published command records, the job starts, the import and the tutorial.
    [[nodiscard]] TravauxDeLaFenetre& travaux() const { return *travaux_; }
    // The follow-ups, the renames and the start-up chores.
    [[nodiscard]] SuiviDeLaFenetre& suivi() const { return *suivi_; }

Q_SIGNALS:
    // Requests for the parts built later: the import from the empty view, the preview of photos,
    // the erasure of metadata, the return to the application.
    void importDemande();
    void apercuDemande(const QList<std::shared_ptr<Photo>>& photos);
    void effacementDemande(const QList<QUuid>& photos);
    void retourDansLApp();

protected:
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // One evaluation: the visible list, the inspector's photos, the columns' widths.
    void evaluer();
    void programmerEvaluation();
    void disposer();
    EmptyLibraryView& pageVide();

    EnvironnementDeLaFenetre env;
    RootView* etat_;
    QUndoStack* annulations_;
    OperationsSurLesPhotos* operations_;
    ColonneDeGauche* colonne_;
    PoigneeDeColonne* poigneeGauche_;
    QWidget* detail_;
    QStackedLayout* pages;
    QWidget* colonnes;
    PanneauDeLaGrille* panneau_;
    PoigneeDeColonne* poigneeDroite_;
    InspectorView* inspecteur_;
    EmptyLibraryView* vide_ = nullptr;
    PanneauDErreurDOuverture* erreur_ = nullptr;
    DialoguesDesTags* dialogues;
    EvenementsDeLaFenetre* evenements;
    PresentateurDeLaFenetre* presentateur_ = nullptr;
    SuiviDeLaFenetre* suivi_ = nullptr;
    bool evaluationProgrammee = false;
    std::optional<qint64> creditsVus;
    // The photos added to the library since the last evaluation, whose tags join the user's list;
    // all of them at the first evaluation and after the list was read again.
    QList<std::shared_ptr<Photo>> photosAjoutees;
    bool toutesAjoutees = true;
    TravauxDeLaFenetre* travaux_ = nullptr;
};
