// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/LanguesDejaMontrees.h"
#include "Views/Inspector/ResumeDuLot.h"
#include "Views/Inspector/ResumeEnTranches.h"
#include "Views/Inspector/SaisieDuLot.h"
#include "Views/Inspector/SaisiesRetenues.h"
#include "platform/Threads/Horloge.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppSettings;
class Bibliotheque;
class ChampsDuLot;
class ModelContext;
class Photo;
class QLabel;
class QUndoStack;
class QVBoxLayout;
class ActeurDeModele;
class SuiviContinu;
struct ChangementsDesRecords;

// The inspector of two or more selected photos: one batch entry, started from the values the
// photos share (their summary), edited in ChampsDuLot and applied to every photo of the batch as
// one undo step "Application au lot". Switches, menus, keyword lists, categories and the date apply
// at once; typed texts when the form validates them. The summary is kept in a memo keyed by the
// selected records and the library's revision, computed without observing each photo: the main
// context's change feed marks it stale when a selected photo changes (or leaves) after it was
// made. Adding one photo anywhere but first folds it into the kept summary; any other new key, or
// a stale summary, computes it again: at once for a selection of up to calculImmediatAuPlus()
// photos, else from the photos' stored rows on a thread of its own, or a slice at a time between
// turns of the event loop when they hold unsaved changes (ResumeEnTranches). Meanwhile the
// header counts the new selection, the form keeps what it showed and holds the user's input
// (SaisiesRetenues), which it delivers once it shows the new summary: an edit never goes to a
// selection whose summary is not read yet. A page shown before its first summary shows meanwhile
// the description rows of the languages the settings show, made one language a turn on turns of
// their own, which the summary then fills. A newer selection, or a change of a selected photo
// during the slices, starts them again. The entry follows the
// common values while the user has no pending edit. A pending edit is applied when the selection
// changes or the inspector is hidden (the column hiding it, or replacing it after a hide): the
// host calls appliquerLaSaisie() itself before it deletes the inspector without hiding it.
// Undo and redo find the photos again by identifier in `contexte`; while they write a batch's values
// back the summary waits, and an undo that finds nothing else changed since the batch takes back
// the summary the batch was applied from. Main thread only; the context,
// stack, settings and library outlive the inspector.
class MultiPhotoInspector final : public QWidget {
    Q_OBJECT
public:
    // The key of the summary: the selected records (their identity, not their identifier) in
    // selection order, and the library's revision. The list is the selection's own, shared: a
    // selection of 100,000 photos makes no copy of it, and the same list is compared at once.
    struct CleDuLot {
        QList<std::shared_ptr<Photo>> ordre;
        int revision = 0;
        friend bool operator==(const CleDuLot&, const CleDuLot&) = default;
    };

    static constexpr int espacement = 16;
    static constexpr int marge = 18;

    // `annulation` and `bibliotheque` may be absent (no undo steps; revision 0).
    MultiPhotoInspector(ModelContext& contexte, QUndoStack* annulation, AppSettings& settings,
        const Bibliotheque* bibliotheque, QWidget* parent = nullptr);
    ~MultiPhotoInspector() override;

    // The selected photos, as the library holds them, in selection order.
    void setPhotos(QList<std::shared_ptr<Photo>> photos);
    [[nodiscard]] const QList<std::shared_ptr<Photo>>& photos() const { return photos_; }

    // The summary of the selection, computed now if it is not at hand (a computation in slices
    // under way is overtaken).
    [[nodiscard]] const ResumeDuLot& resumeCourant();
    // Whether the form waits for the summary of the selection, computed in slices.
    [[nodiscard]] bool enAttenteDuResume() const;
    static constexpr qsizetype calculImmediatParDefaut = 2'000;
    [[nodiscard]] qsizetype calculImmediatAuPlus() const { return calculImmediatAuPlus_; }
    void setCalculImmediatAuPlus(qsizetype photos) { calculImmediatAuPlus_ = photos; }
    // An entry goes to a batch of more photos than this a slice at a time (ApplicationAuLot).
    static constexpr qsizetype appliqueeAuPlusParDefaut = 2'000;
    [[nodiscard]] qsizetype appliqueeAuPlus() const { return appliqueeAuPlus_; }
    void setAppliqueeAuPlus(qsizetype photos) { appliqueeAuPlus_ = photos; }
    // The memos of a selection of at least this many photos (its identifiers, several times over)
    // are let go on a worker as the page goes, not in the turn that deletes it.
    static constexpr qsizetype lacherHorsDuFilParDefaut = 4'096;
    [[nodiscard]] qsizetype lacherHorsDuFilDes() const { return lacherHorsDuFilDes_; }
    void setLacherHorsDuFilDes(qsizetype photos) { lacherHorsDuFilDes_ = photos; }
    // The languages whose rows the form shows, and the caption limit.
    [[nodiscard]] std::pair<QList<MetadataLanguage>, int> languesDecrites();
    // The entry starts again from `resume`, the summary of the photos set.
    void rechargerLaSaisie(const ResumeDuLot& resume);
    void appliquerLaSaisie();

    [[nodiscard]] const SaisieDuLot& saisie() const { return saisie_; }
    // What the form writes: a change beyond the free texts is applied at once.
    void setSaisie(const SaisieDuLot& saisie);
    [[nodiscard]] const SaisieDuLot& initiale() const { return initiale_; }
    [[nodiscard]] const QSet<QUuid>& idsDeLaSaisie() const { return idsDeLaSaisie_; }
    // The selected photos whose file is missing, in selection order (for the missing-file notice).
    [[nodiscard]] QList<std::shared_ptr<Photo>> introuvables();

    // The host's missing-file notice, shown under the header, and its erase button, under the
    // divider; each replaces (and deletes) the previous one, none removes it.
    void setAvisFichierIntrouvable(QWidget* avis);
    void setBoutonEffacer(QWidget* bouton);

    [[nodiscard]] ChampsDuLot* champs() const { return champs_; }
    [[nodiscard]] QLabel* entete() const { return entete_; }
    // Summaries computed from all the photos, and summaries derived by folding one photo in.
    [[nodiscard]] qint64 calculs() const { return calculs_; }
    [[nodiscard]] qint64 increments() const { return increments_; }
    // Summaries taken back as they were before a batch applied here, at its undo.
    [[nodiscard]] qint64 reprises() const { return reprises_; }

Q_SIGNALS:
    // The summary was read again (another selection, a change of a selected photo): the host
    // updates its missing-file notice from introuvables().
    void resumeRelu();

protected:
    void hideEvent(QHideEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void surChangement();
    void reagir();
    void surChangementsDesRecords(const ChangementsDesRecords& changements);
    // Whether the changes touch a photo of `ids`: a photo that left the context may have been one.
    [[nodiscard]] bool touchent(const ChangementsDesRecords& changements, const QSet<QUuid>& ids) const;
    [[nodiscard]] CleDuLot cleCourante() const;
    // The summary of the selection when it is at hand or quick to make; else none, and its
    // computation in slices is under way.
    [[nodiscard]] const ResumeDuLot* resumePret();
    void garder(const CleDuLot& cle, ResumeDuLot resume, quint64 compteur);
    // Whether the selection holds the photos of the kept summary (in any order).
    [[nodiscard]] bool selectionGardee() const;
    void surResumeEnTranches(const CleDuLot& cle, quint64 compteur, ResumeDuLot resume);
    void arreterLesTranches();
    // A page shown before its first summary makes the description rows of the languages the
    // settings show, one language a turn, each on a turn of its own after a pause of the loop: the
    // turn that brings the summary fills them rather than building them (it adds the rows of other
    // languages the photos carry).
    void preparerLaDescriptionSiBesoin();
    void preparerLaDescription();
    // The summary of a selection and of its photos as they were before a batch applied from the
    // page, kept by the batch's step for its undo.
    struct ResumeAvantLeLot {
        CleDuLot cle;
        ResumeDuLot resume;
    };
    // An undo or redo of a batch applied to `cle` starts writing its values back: the summary
    // waits for them.
    void attendreLeRetour(const CleDuLot& cle);
    // They are back: with `avant` (an undo that found the photos changed by nothing else), its
    // summary holds again; otherwise the summary is made again.
    void surRetour(const std::shared_ptr<const ResumeAvantLeLot>& avant);
    // Hands the memos of a large selection to a worker, which frees them.
    void lacherLesMemos();
    // The photos the entry goes to: those it was loaded from while each is still a record of the
    // context, else the context's photos of its identifiers.
    [[nodiscard]] QList<std::shared_ptr<Photo>> photosDeLaSaisie() const;

    ModelContext& contexte;
    QUndoStack* annulation;
    AppSettings& settings;
    const Bibliotheque* bibliotheque;
    QList<std::shared_ptr<Photo>> photos_;
    // The last list introuvables() gave, with the selection and the missing set it came from: each
    // new reading of the summary of a large selection whose files are gone gives it again, without
    // a look-up per photo.
    struct DerniersIntrouvables {
        QList<std::shared_ptr<Photo>> photos;
        QSet<const Photo*> ensemble;
        QList<std::shared_ptr<Photo>> liste;
    };
    DerniersIntrouvables derniersIntrouvables;
    // The memo: its key, its summary, whether it still holds, and the change counter of the main
    // context when it was made.
    std::optional<CleDuLot> cleGardee;
    std::optional<ResumeDuLot> gardee;
    bool juste = false;
    quint64 compteurGarde = 0;
    // The summary being made in slices, its key, the change counter when it started and the records
    // changed since.
    // The thread that reads large selections' summaries from the store; before the work it reads for.
    std::unique_ptr<ActeurDeModele> lecteur;
    std::unique_ptr<ResumeEnTranches> tranches;
    CleDuLot cleDesTranches;
    std::vector<ChangementsDesRecords> touchesPendantLesTranches;
    // The selection whose batch's undo or redo is writing its values back.
    std::optional<CleDuLot> retourAttendu;
    qsizetype calculImmediatAuPlus_ = calculImmediatParDefaut;
    qsizetype appliqueeAuPlus_ = appliqueeAuPlusParDefaut;
    qsizetype lacherHorsDuFilDes_ = lacherHorsDuFilParDefaut;
    qint64 calculs_ = 0;
    qint64 increments_ = 0;
    qint64 reprises_ = 0;
    SaisieDuLot saisie_ = SaisieDuLot::vide();
    SaisieDuLot initiale_ = saisie_;
    QSet<QUuid> idsDeLaSaisie_;
    // The selection the entry was loaded from (the photos of idsDeLaSaisie_), shared with it: an
    // entry applied while the next summary is made goes to them without a look-up per photo.
    QList<std::shared_ptr<Photo>> photosDeLaSaisie_;
    LanguesDejaMontrees dejaMontrees;
    std::optional<QSet<QUuid>> idsVus;
    std::optional<QStringList> signatureVue;
    bool enApplication = false;
    Alarme preparationDeLaDescription;
    static constexpr int reportsAuPlus = 8;
    int reportsDeLaPreparation = 0;

    QLabel* entete_;
    QVBoxLayout* pile;
    QPointer<QWidget> avis;
    QPointer<QWidget> boutonEffacer;
    ChampsDuLot* champs_;
    SuiviContinu* suivi = nullptr;
    SaisiesRetenues* retenues;
};
