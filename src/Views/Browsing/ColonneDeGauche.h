// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/DialogueTag.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/RubriquesDeLaColonne.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class ListeDesEtiquettes;
enum class CouleurDeTag : std::uint8_t;
class MemoListes;
class ModeleDeLaColonne;
class QDropEvent;
class QKeyEvent;
class QListView;
class QMenu;
class QModelIndex;
class SoldeDeCredits;
class UserDefaults;

// The left column of the main window: "Toutes les photos" and the foldable sections
// "Avancement", "À vérifier", "Tags" and "Dossiers importés", one row per filter with its count,
// and under them the credit balance (signed in only) and the places of the help button and the
// legal links. The counts come from the memo, which follows the change feeds: the column reads
// them again when the memo reports them stale, and only the rows whose count changed are
// repainted. The tag rows take photos dragged from the grid. The list is one place for Tab, where
// the arrows go from line to line as the desktop's side bars do. What the user asks for leaves as
// signals; the window's state comes in through the setters. Main thread only.
class ColonneDeGauche : public QWidget {
    Q_OBJECT
public:
    // Whether a drag carries photos out of the grid of this application (started less than 60 s
    // ago); by default, the grid's own mark (DepartDuGlisser::glissementInterneRecent) on the
    // system's clock, so that a drag of text from elsewhere in the application is not taken.
    using GlisserDeLaGrille = std::function<bool(const QDropEvent& evenement)>;

    ColonneDeGauche(MemoListes& memo, ListeDesEtiquettes& liste, UserDefaults& defauts, QWidget* parent = nullptr);
    ~ColonneDeGauche() override;

    // The main window's filter (nil counts as `all`).
    void setFiltre(const std::optional<LibraryFilter>& filtre);
    [[nodiscard]] std::optional<LibraryFilter> filtre() const { return filtre_; }
    // The account's credits while signed in; none when signed out (no balance shown).
    void setCredits(std::optional<int> credits);
    // How the settings window is opened (the application's window-opening action).
    void setOuvrirUneFenetre(OuvrirUneFenetre ouvrir);
    void setGlisserDeLaGrille(GlisserDeLaGrille glisser);

    // A row click: a filter other than the current one ends inline editing, announces the change
    // of section, then becomes the filter (filtreChoisi); the current one changes nothing.
    void choisirFiltre(const LibraryFilter& filtre);
    // A header click: folds or unfolds the section (its French title) and stores the flag.
    void basculer(const QString& rubrique);
    [[nodiscard]] ReplisDeLaColonne replis() const { return replis_; }
    // The + of the tags.
    void demanderNouveauTag();
    // The credit balance's action: the settings window on its account tab.
    void ouvrirReglagesDuCompte();

    // The context menu of a row (empty for rows other than tags and batches), for the caller.
    [[nodiscard]] QMenu* menuDeLigne(const LibraryFilter& filtre, QWidget* parent);
    // The context menu of a section's header (its French title): "Nouveau tag…" for the tags, else
    // empty.
    [[nodiscard]] QMenu* menuDeRubrique(const QString& rubrique, QWidget* parent);

    // The name of the tag row under a drag of photos.
    [[nodiscard]] std::optional<QString> tagSurvole() const { return tagSurvole_; }

    [[nodiscard]] QListView* vue() const { return vue_; }
    [[nodiscard]] ModeleDeLaColonne& modele() const { return *modele_; }
    [[nodiscard]] SoldeDeCredits* solde() const { return solde_; }
    // Empty places in the footer for the help button (BoutonAide) and the legal links (LiensLegaux).
    [[nodiscard]] QWidget* placeDeLAide() const { return placeDeLAide_; }
    [[nodiscard]] QWidget* placeDesLiens() const { return placeDesLiens_; }

    // The drop target of the tag rows (used by the list view).
    void survolerTag(const QString& tag, bool cible, const QDropEvent& evenement);
    bool deposerSurTag(const QString& tag, const QDropEvent& evenement);

Q_SIGNALS:
    void filtreChoisi(const LibraryFilter& filtre);
    // A tag dialog to show (creation, rename, deletion).
    void dialogueDemande(const DialogueTag& dialogue);
    // The batch-renaming sheet, pre-filled with the batch's display name.
    void renommageDuLotDemande(const QString& lot, const QString& nomAffiche);
    // The confirmation of the removal of the batch's photos from the library.
    void retraitDuLotDemande(const QString& lot);
    // Photos of the grid dropped on a tag: tag those that lack it (one "Ajout au tag" step).
    void photosDeposeesSurTag(const QList<QUuid>& photos, const QString& tag);

private:
    void reconstruire();
    void changerTagSurvole(const std::optional<QString>& tag);
    void cliquer(const QPoint& position);
    void montrerMenu(const QPoint& position);
    void montrerMenuAuClavier();
    void montrerMenuDe(const QModelIndex& index, const QPoint& position);

    // The keyboard in the list: its current line is where the keyboard is. Up, Down, Home, End,
    // Page Up and Page Down go among the rows and headers, and the row reached becomes the filter,
    // as its click makes it; Space or Return on a header folds or unfolds it, as Left and Right do;
    // the menu key and Shift+F10 open the line's menu. False for a key it leaves to others.
    bool toucheDuClavier(const QKeyEvent& touche);
    // The current line on the filter's row, or on the header of the folded section that holds it.
    void placerLeCurseurSurLeFiltre(bool montrer);
    void allerA(int ligne);
    [[nodiscard]] int ligneAUnePageDe(int ligne, bool versLeBas) const;

    MemoListes& memo;
    ListeDesEtiquettes& liste;
    UserDefaults& defauts;
    ReplisDeLaColonne replis_;
    std::optional<LibraryFilter> filtre_;
    std::optional<QString> tagSurvole_;
    // The tag colours the rows were last painted with.
    QHash<QString, CouleurDeTag> couleursVues;
    GlisserDeLaGrille glisserDeLaGrille;
    OuvrirUneFenetre ouvrirUneFenetre;

    ModeleDeLaColonne* modele_ = nullptr;
    QListView* vue_ = nullptr;
    SoldeDeCredits* solde_ = nullptr;
    QWidget* placeDeLAide_ = nullptr;
    QWidget* placeDesLiens_ = nullptr;

    friend class VueDeLaColonne;
};
