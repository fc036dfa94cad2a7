// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/RenameService.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/MainWindow/DialoguesContribues.h"
#include "Views/MainWindow/Presentation/AnnonceDeFin.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ApercuDesPhotos;
class BandeauDeLaFenetre;
class FenetreDApercu;
class Horloge;
class ModelContext;
class PVAccount;
class Photo;
class QUndoStack;
class QWidget;
class RootView;
class UserDefaults;

// The main window's chain of sheets, alerts and dialogs, in its order: the legal page, the import
// progress (while the import runs; the user cannot close it), the analysis sheet, the alert "Rien
// à compléter", the translation sheet, the help form, the renaming sheet, the alert "Renommer le
// lot", the writing and sending sheet, the removal confirmation, then the erase and Trash
// confirmations. Each is shown window-modal over the window while its state is raised, one at a
// time: a later request waits for the one shown to close, then the first raised state of the
// chain is shown. Any close of a dialog lowers its state; a state lowered elsewhere closes its
// dialog. Inline editing ends before a dialog opens. The analysis and translation sheets receive
// the current target photos at each refresh.
//
// It also keeps the window's banner (BandeauDeLaFenetre) and preview (FenetreDApercu, with the
// selection's follow-up of `apercu`), announces the ends of the three coordinators' runs, and
// fills the default values of every photo on "ValeursParDefautChangees" (a batch work, in slices).
// It follows the state's `change` and the change feeds of the coordinators and the import, one
// refresh per turn of the event loop. Main thread only.
class PresentateurDeLaFenetre : public QObject {
    Q_OBJECT
public:
    struct Environnement {
        ModelContext& contexte;
        AppSettings& settings;
        PVAccount& compte;
        UserDefaults& defauts;
        Horloge& horloge;
        QUndoStack* annulation = nullptr;
        OuvrirUneFenetre ouvrir;
    };

    // The operations of other parts that the chain's buttons run. An empty one does nothing,
    // except the two starts, which start the window's coordinator by default.
    struct Actions {
        std::function<void(const QList<std::shared_ptr<Photo>>&, MetadataLanguage, bool remplacer)> lancerLAnalyse;
        std::function<void(const QList<std::shared_ptr<Photo>>&, MetadataLanguage)> lancerLaTraduction;
        // The renaming sheet's projects (`pendingRename` is already empty).
        std::function<void(const QList<RenameService::Projet>&)> appliquerLesRenommages;
        // "Renommer" of the batch alert, for a new name that differs from the displayed one and,
        // trimmed, is neither empty nor the stored name.
        std::function<void(const QString& nomStocke, const QString& nouveauNom)> renommerLeLot;
        // "Retirer" of the removal confirmation (then `pendingRemoval` is emptied).
        std::function<void()> retirerLesPhotos;
        // The end-of-job notification.
        NotificationDeFin notifier;
    };

    // The steps of the chain, in order.
    enum class Etape : std::uint8_t {
        legale,
        import,
        analyse,
        rienACompleter,
        traduction,
        aide,
        renommage,
        lot,
        ecriture,
        retrait,
        effacement,
        suppression,
    };

    PresentateurDeLaFenetre(RootView& etat, QWidget* fenetre, Environnement environnement, Actions actions = {});
    ~PresentateurDeLaFenetre() override;

    // The dialogs that other parts of the program make.
    void setDialoguesContribues(DialoguesContribues dialogues);

    // The preview requests of the grid and the inspector.
    void ouvrirLApercu(const std::shared_ptr<Photo>& photo);
    void ouvrirLApercuMultiple(const QList<std::shared_ptr<Photo>>& photos);

    // The dialog shown and its step, if any.
    [[nodiscard]] QDialog* dialogue() const { return courant; }
    [[nodiscard]] std::optional<Etape> etape() const;
    // The photos handed to the sheet shown (analysis, translation, writing), as last given.
    [[nodiscard]] const QList<std::shared_ptr<Photo>>& photosDonnees() const { return photosDonnees_; }
    [[nodiscard]] BandeauDeLaFenetre& bandeau() const { return *bandeau_; }
    [[nodiscard]] FenetreDApercu& fenetreDApercu() const { return *apercu_; }
    [[nodiscard]] ApercuDesPhotos& apercus() const { return *apercus_; }
    // Refreshes so far.
    [[nodiscard]] int rafraichissements() const { return rafraichissements_; }

    // One refresh now (the event loop runs one per turn by itself).
    void rafraichir();

private:
    void programmer();
    void suivreLesTravaux();
    [[nodiscard]] bool estLevee(Etape etape) const;
    [[nodiscard]] bool peutMontrer(Etape etape) const;
    void baisser(Etape etape);
    void ouvrir(Etape etape);
    [[nodiscard]] QDialog* construire(Etape etape);
    QDialog* alerteRienACompleter();
    QDialog* alerteDuLot();
    QDialog* confirmationDuRetrait();
    void fermerLeCourant();
    void actualiserLeCourant();
    [[nodiscard]] QList<std::shared_ptr<Photo>> photosCibles() const;
    [[nodiscard]] QList<std::shared_ptr<Photo>> photosDEcriture() const;

    RootView& etat;
    QWidget* fenetre;
    Environnement env;
    Actions actions;
    DialoguesContribues contribues;
    QPointer<QDialog> courant;
    Etape etapeCourante = Etape::legale;
    bool programme = false;
    bool travauxSuivis = false;
    QList<std::shared_ptr<Photo>> photosDonnees_;
    int rafraichissements_ = 0;
    // The summaries seen last, so that only a change is announced.
    std::optional<BilanDeLot> bilanDAnalyse;
    std::optional<BilanDeLot> bilanDeTraduction;
    std::optional<BilanDeLot> bilanDEnvoi;
    std::unique_ptr<ApercuDesPhotos> apercus_;
    BandeauDeLaFenetre* bandeau_;
    FenetreDApercu* apercu_;
};
