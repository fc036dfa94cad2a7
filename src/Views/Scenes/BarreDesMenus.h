// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Scenes/CommandesDeLaSelection.h"
#include "Views/Scenes/CommandesDuTravail.h"

#include <QHash>
#include <QMenuBar>
#include <QPointer>

class AppSettings;
class BoutonMisesAJour;
class CommandesDAnnulation;
class MisesAJour;
class PublicationDesActions;
class QUndoStack;

// The main window's menu bar: "Fichier" (the work's group, then "Quitter"), "Édition" ("Annuler" and
// "Rétablir" over the window's undo stack, the standard editing items, the search, the commands on the selection,
// "Réglages…" last), "Affichage" (thumbnail sizes, "Trier par"), "Bibliothèque" (the two removals) and "Aide"
// ("Rechercher les mises à jour…"). The states of the actions follow every change of the published
// records, so that their shortcuts work with the menus shut; an action that fires reads the
// record again. The menus post to NotificationsPictavo and call the records' operations, nothing
// else. Texts follow the interface language: the titles at once, the items of the menus, out of
// sight, on a later turn or as their menu opens, whichever comes first. Each title has an access
// key (Alt and its underlined letter opens it), and F10 opens the first menu. Main thread only.
class BarreDesMenus : public QMenuBar {
    Q_OBJECT
public:
    BarreDesMenus(
        PublicationDesActions& publication, MisesAJour& misesAJour, AppSettings& settings, QWidget* parent = nullptr);
    ~BarreDesMenus() override;

    [[nodiscard]] QMenu* fichier() const { return fichier_; }
    [[nodiscard]] QMenu* edition() const { return edition_; }
    [[nodiscard]] QMenu* affichage() const { return affichage_; }
    [[nodiscard]] QMenu* bibliotheque() const { return bibliotheque_; }
    [[nodiscard]] QMenu* aide() const { return aide_; }
    [[nodiscard]] QMenu* trierPar() const { return trierPar_; }

    [[nodiscard]] QAction* action(CommandesDeLaSelection::Commande commande) const
    {
        return selection_.value(int(commande));
    }
    [[nodiscard]] QAction* action(CommandesDuTravail::Commande commande) const { return travail_.value(int(commande)); }
    [[nodiscard]] QAction* reglages() const { return reglages_; }
    [[nodiscard]] QAction* retirerLesExportees() const { return retirerLesExportees_; }
    [[nodiscard]] QAction* viderLaBibliotheque() const { return vider_; }
    [[nodiscard]] BoutonMisesAJour* misesAJour() const { return misesAJour_; }
    [[nodiscard]] CommandesDAnnulation& annulation() const { return *annulation_; }

    // The undo stack that "Annuler" and "Rétablir" reach (the window's).
    void setAnnulations(QUndoStack* pile);

    // The "Ouvrir avec" submenu, its items made for the files of the published record (again
    // after a change of them) when it opens and by this call.
    QMenu* preparerOuvrirAvec();

    // The actions' titles, enabled states and marks from the records published now.
    void actualiser();

protected:
    void changeEvent(QEvent* evenement) override;

private:
    QAction* ajouter(QMenu* menu, const ElementDeCommande& element, bool deLaSelection);
    // The menus' titles (and the undo items) in the interface language of the moment.
    void retraduire();
    // Their items, when a change of language left them in the former one.
    void traduireLesItems();

    PublicationDesActions& publication;
    MisesAJour& sourceDesMisesAJour;
    AppSettings& settings;
    QMenu* fichier_;
    QMenu* edition_;
    QMenu* affichage_;
    QMenu* bibliotheque_;
    QMenu* aide_;
    QMenu* trierPar_ = nullptr;
    QAction* ouvrirAvec_ = nullptr;
    QMenu* ouvrirAvecMenu = nullptr;
    QPointer<QMenu> contenuOuvrirAvec;
    QList<QUrl> fichiersOuvrirAvec;
    QHash<int, QAction*> selection_;
    QHash<int, QAction*> travail_;
    // The standard editing items, in the order of their table.
    QList<QAction*> standards;
    QAction* quitter_ = nullptr;
    QAction* reglages_ = nullptr;
    QAction* retirerLesExportees_ = nullptr;
    QAction* vider_ = nullptr;
    BoutonMisesAJour* misesAJour_ = nullptr;
    CommandesDAnnulation* annulation_;
    bool itemsATraduire = true;
};
