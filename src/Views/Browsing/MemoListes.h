// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Calculs/LibraryStats.h"
#include "Models/Vocabulaires/DeplacementDeLignes.h"
#include "Views/Browsing/CleDesVisibles.h"
#include "Views/Browsing/EntreesDeLaListe.h"
#include "Views/Browsing/ListeAffichee.h"
#include "Views/Browsing/PartDesStatistiques.h"
#include "Views/Browsing/PlageDesVisibles.h"
#include "Views/Browsing/ValeurGardee.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Bibliotheque;
struct ChangementDeListe;
class FileSerie;
struct ConstructionDeLaListe;
template <class T>
class TachePrincipale;
struct ChangementsDesRecords;

// The main window's memo of the lists derived from the library: the visible list of the grid
// (filter, search, sort, custom order, kept-visible photos), the selected photos and the
// inspector's photos in visible order, the library counts and the tag counts.
//
// Each value is kept until its key changes or the change feeds report something it read: the
// library's photo list (Bibliotheque::listeChangee) or a property of a photo, named by the main
// context's feed, that the filter, the search or the sort of the kept list read (the counts: the
// properties they count). Any other change (a caption typed with no caption search) leaves them
// alone. A stale value is announced by its signal (observed: a reader under suivreEnContinu reads
// again) and by the Qt signals below; the next read computes it. The library counts follow a
// photo's change, its arrival or its leaving by taking its old share out and its new one in, so
// that one edit costs one photo, not the library. The search texts of the photos are kept for the
// scope searched, each dropped when its photo changes a property of that scope; so are the keys
// of their file names in the sort order, each dropped when its photo is renamed, and the ranks of
// the library's names in that order, which a sort by name reads (dropped by any rename or any
// change of the list). In a library of many photos (constructionEnArrierePlanDes()), a new visible
// list is built off the main thread once the main thread chose its photos (or, while the counts are
// kept, with the filter applied there too on what the counts keep of each photo): the list shown stays
// until the new one is built, then the window's next evaluation takes it if its key is still the
// window's (else it is dropped and the list of the window's key is built). Main thread only.
class MemoListes : public QObject {
    Q_OBJECT
public:
    using PhotosAvecPositions = QList<std::pair<std::shared_ptr<Photo>, qsizetype>>;

    explicit MemoListes(Bibliotheque& bibliotheque, QObject* parent = nullptr);
    ~MemoListes() override;

    [[nodiscard]] Bibliotheque& bibliotheque() const { return biblio; }

    // The main window's evaluations: it calls nouveauPassage() at the start of each, then reads
    // the visible list.
    void nouveauPassage() { ++passage; }
    // The tutorial's demo photos, which stand in for the visible list of an empty library while a
    // step is shown (EntreesDeLaListe::tutoriel); none by default.
    void setPhotosDeDemo(std::function<QList<std::shared_ptr<Photo>>()> photos) { photosDeDemo_ = std::move(photos); }
    // Whether a tutorial step is shown: over an empty library, the counts are then those of the
    // demo photos the grid shows.
    void setTutoriel(bool montre);

    // Reads ahead the search texts of `portee` that are not kept yet, a slice at a time between
    // turns of the event loop (a small library at once), so that the search that follows finds
    // them kept; a read-ahead of another scope stops. While it runs, apresLaPreparation() keeps its
    // calls for its end (at once when none runs).
    void preparerLesTextes(PorteeDeRecherche portee);
    [[nodiscard]] bool preparationEnCours() const;
    void apresLaPreparation(std::function<void()> ensuite);
    // A library up to this many photos has its texts read at once.
    static constexpr qsizetype preparationImmediateAuPlus = 2'000;

    // A library of at least this many photos has its new visible lists built off the main thread.
    [[nodiscard]] qsizetype constructionEnArrierePlanDes() const { return constructionEnArrierePlanDes_; }
    void setConstructionEnArrierePlanDes(qsizetype photos) { constructionEnArrierePlanDes_ = photos; }
    static constexpr qsizetype constructionEnArrierePlanParDefaut = 20'000;
    // A visible list is being built off the main thread, or was built and waits for an evaluation.
    [[nodiscard]] bool constructionEnCours() const { return construction_.has_value(); }
    // Queues `travail` on the thread that builds the visible lists, before every list asked later
    // (a test holds that thread there to click while a list is being built).
    void retenirLeFilDesListes(std::function<void()> travail);
    // Lets go of a list of photos that a view of the visible list held: a large one no one else
    // holds, whose photos are all the library's, is freed off the main thread (else here).
    void lacherDesPhotos(QList<std::shared_ptr<Photo>> photos);
    // A list of at least this many photos is large enough to be freed off the main thread (or of
    // constructionEnArrierePlanDes(), when fewer): freeing a filter's sixth of 100,000 photos takes
    // a millisecond of the click that leaves it.
    static constexpr qsizetype lacherHorsDuFilDes = 4'096;

    // The key of the visible list for the window's state.
    [[nodiscard]] CleDesVisibles cleDesVisibles(const EntreesDeLaListe& entrees) const;
    // The visible list of the current evaluation: computed at most once per evaluation, and only
    // when the key changed or something it read changed (in a large library, the list shown
    // until the new one is built: see above).
    const ListeAffichee& listeAffichee(const EntreesDeLaListe& entrees);
    // The visible list for the window's state as it is now, for a command that acts on the visible
    // photos: a new list still being built off the main thread is built here instead, so that the
    // command never acts on the former list shown meanwhile.
    const ListeAffichee& listeAfficheeAJour(const EntreesDeLaListe& entrees);
    // The photos of the library that pass the filter, in the grid's order. `avecRecherche`: the
    // search text applies and the kept-visible photos stay (the list of the grid); without it
    // (a reorder by drop), only the filter, the sort and the custom order.
    QList<std::shared_ptr<Photo>> calculerVisibles(const EntreesDeLaListe& entrees, bool avecRecherche);
    // The kept visible list when it is the list a reorder by drop starts from for `entrees` (it is
    // still theirs, with no search text, no kept-visible photo and no demo photos); else none.
    [[nodiscard]] const ListeAffichee* listeDuDeplacement(const EntreesDeLaListe& entrees) const;
    // The rows of the kept list (listeDuDeplacement) moved: `entrees` gets the moved identifiers as
    // its custom order, and the moved list is kept for them without a computation; announced by
    // visiblesDeplacees.
    void deplacerLesVisibles(EntreesDeLaListe& entrees, const DeplacementDeLignes& deplacement);
    // The selected photos of the previous visible list that left it (`filtreesEtCherchees`, the
    // new one before sorting) and are still in the library, with their former positions; sets
    // collantes(). None when the selection is empty, or the filter or the search changed since the
    // previous computation with search.
    PhotosAvecPositions calculerCollantes(
        const EntreesDeLaListe& entrees, const QList<std::shared_ptr<Photo>>& filtreesEtCherchees);
    void noterFiltreEtRecherche(const EntreesDeLaListe& entrees);
    // Whether calculerCollantes() may find kept-visible photos for `entrees`: a selection, and the
    // filter and the search of the previous computation with search.
    [[nodiscard]] bool collantesPossibles(const EntreesDeLaListe& entrees) const;
    // The selection changed to `nouvelle`: when a kept-visible photo is no longer in it, raises
    // colle() so that the list is computed again without it. True when raised.
    bool apresChangementDeSelection(const QSet<QUuid>& nouvelle);

    // The selected photos, in visible order (hidden ones left out).
    const QList<std::shared_ptr<Photo>>& selectionAffichee(const EntreesDeLaListe& entrees);
    // The set of every identifier of the list `ids`, made apart (the grid's for Select All): while
    // `ids` is the visible list, a selection equal to that set is known to hold every visible photo,
    // and the first Select All takes the visible list without looking each photo up.
    void noterToutesLesPhotos(const QSet<QUuid>& toutes, const QList<QUuid>& ids);
    // The photos of the inspector's set, in visible order; the selection's list when both sets
    // are equal.
    const QList<std::shared_ptr<Photo>>& photosDuPanneau(
        const EntreesDeLaListe& entrees, const QSet<QUuid>& selectionDuPanneau);
    // The deferred inspector update: returns the new request number.
    int nouvelleDemandeDuPanneau() { return ++panneauDemande; }
    [[nodiscard]] int demandeDuPanneau() const { return panneauDemande; }

    // The counts over the whole library, kept per revision (over the demo photos while the
    // tutorial stands in for an empty library).
    const LibraryStats& statistiques();
    // Tag name -> occurrences over the whole library (a tag listed twice on a photo counts twice),
    // or over the demo photos as above.
    const QHash<QString, qint64>& comptesDesTags();

    [[nodiscard]] const ValeurGardee<CleDesVisibles, ListeAffichee>& visiblesGardees() const { return visibles_; }
    [[nodiscard]] const ValeurGardee<int, LibraryStats>& statsGardees() const { return stats_; }
    [[nodiscard]] const ValeurGardee<int, QHash<QString, qint64>>& tagsGardes() const { return tags_; }
    [[nodiscard]] const ListeAffichee& visibles() const { return visiblesDuPassage; }
    // The kept visible list was made from the first photos of a list still being read then: it
    // stands until the list made from the whole is shown.
    [[nodiscard]] bool visiblesDesPremieres() const { return desPremieres_; }
    [[nodiscard]] const QSet<QUuid>& collantes() const { return collantes_; }
    // Each tag of the library's list once, in the order the list first gives it, when it came
    // made beforehand with the list read apart and nothing changed since; else none (the list's
    // photos then give them).
    [[nodiscard]] const QStringList* etiquettesDeLaListe() const;
    // How many times the ranks of the library's names were made, and how many photos the last
    // search walked.
    [[nodiscard]] qint64 classementsDesNoms() const { return classementsDesNoms_; }
    [[nodiscard]] qsizetype photosParcourues() const { return photosParcourues_; }
    [[nodiscard]] int colle() const { return colle_; }

Q_SIGNALS:
    // The visible list read something that changed: the window reads it again.
    void visiblesPerimees();
    // The kept visible list, which visibles() gives, is about to gain or lose one run of rows,
    // edited in place (the library's change followed): holders of its lists let go of them now, so
    // that the edit copies none of them, and take the list again at visiblesRecalculees, which
    // follows at once.
    void visiblesVontChanger(const PlageDesVisibles& plage);
    // A new visible list was stored (a computation with search, from listeAffichee).
    void visiblesRecalculees(const ListeAffichee& liste);
    // The kept visible list is about to move its rows in place (deplacerLesVisibles): holders of its
    // lists let go of them now, and take the list again at visiblesDeplacees, which follows at once.
    void visiblesVontBouger();
    // The kept visible list became `apres` by `deplacement`, a move of its rows.
    void visiblesDeplacees(const ListeAffichee& apres, const DeplacementDeLignes& deplacement);
    // The counts changed or went stale: read them again.
    void statistiquesPerimees();
    void tagsPerimes();

private:
    // The values made on the reader's thread over a list read apart (preparer), so that its
    // arrival only swaps them in: the counts and each photo's share, the tags, the identifiers
    // and aspects by position.
    struct ValeursPreparees {
        // The photos as read, by position.
        QList<const Photo*> photos;
        LibraryStats stats;
        QHash<const Photo*, PartDesStatistiques> parts;
        QHash<QString, qint64> tags;
        QHash<const Photo*, QStringList> tagsDesPhotos;
        // Each tag once, in the order the list first gives it; none when a photo held already has
        // other tags than the one read.
        std::optional<QStringList> etiquettes;
        QList<QUuid> ids;
        QList<double> aspects;
        // Over a part of the list: the photo that gives each of `etiquettes` first in the part.
        QList<const Photo*> debutsDesEtiquettes;
    };
    [[nodiscard]] static std::shared_ptr<void> preparer(const QList<std::shared_ptr<Photo>>& photos);
    // The same over a part of the list (the counts, shares and tags; nothing by position), each part
    // on its reader's thread, then made one for the whole list (reunirLesParties).
    [[nodiscard]] static std::shared_ptr<void> preparerUnePartie(const QList<std::shared_ptr<Photo>>& photos);
    [[nodiscard]] static std::shared_ptr<void> reunirLesParties(
        QList<std::shared_ptr<void>> parties, const QList<std::shared_ptr<Photo>>& photos);
    // The values by position of `photos`, the whole list.
    static void placerParPosition(ValeursPreparees& valeurs, const QList<std::shared_ptr<Photo>>& photos);
    // Those values for the list `changement` gives, made right for the photos the main context
    // held already that stand in it for the ones read; none when there are none, or when the list
    // is not the one read in its order (a change held unsaved sorted it again).
    std::shared_ptr<ValeursPreparees> valeursPreparees(const ChangementDeListe& changement) const;
    // What the visible list of `cle` reads of each photo.
    [[nodiscard]] static ProprietesChangees lusPar(const CleDesVisibles& cle);
    // The library's list changed: each kept value follows it, in this order (the visible list
    // after the counts, the tags last, as their readers expect).
    void suivreLaListe(const ChangementDeListe& changement);
    // The identifiers and aspects by position (`preparees`: those made on the reader's thread).
    void suivreLesPositions(const ChangementDeListe& changement, ValeursPreparees* preparees);
    void suivreLesStatistiques(const ChangementDeListe& changement, ValeursPreparees* preparees);
    void suivreLesTags(const ChangementDeListe& changement, ValeursPreparees* preparees);
    void suivreLesRecords(const ChangementsDesRecords& changements);
    // The tag counts of the photos whose tags changed.
    void suivreLesTagsDesPhotos(const ChangementsDesRecords& changements);
    void perimerLesVisibles();
    // The kept visible list after the library's change, without a computation, when it is the
    // library's list filtered in its own order (by import date, no search text, no kept-visible
    // photo, no custom order, no demo photos): the photos that left go, the new ones that pass the
    // filter come in at their places. False when it cannot follow.
    bool suivreLesVisibles(const ChangementDeListe& changement);
    // The kept visible list, which the grid shows, gains the rows `entrees` (one run, with their
    // photos and identifiers) or loses the rows `sorties` (one run), edited in place.
    void modifierLesVisiblesSurPlace(QList<qsizetype> entrees, QList<qsizetype> sorties,
        QList<std::shared_ptr<Photo>> photosEntrees, QList<QUuid> idsEntrees);
    void perimerLesStatistiques();
    // The kept search texts, name keys and counts of the photos changed.
    void suivreLesPhotos(
        const ChangementsDesRecords& changements, const ProprietesChangees& lusParLaRecherche, bool pourLesStats);
    LibraryStats calculerLesStatistiques();
    QHash<QString, qint64> calculerLesTags();
    void perimerLesTags();
    // The key of the photo's file name in the sort order, kept until its name changes.
    QCollatorSortKey cleDuNom(const std::shared_ptr<Photo>& photo);
    // Drops the kept keys of another locale, or of many photos gone from a library of `photos`.
    void garderLesClesDesNoms(qsizetype photos);
    // The rank of each photo of `toutes` (the library's list) in the order of file names, by
    // position; photos of equal names share one rank. Kept for that list until a name changes.
    const QList<qint32>& rangsDesNoms(const QList<std::shared_ptr<Photo>>& toutes);
    // The identifier of each photo of `toutes` (the library's list as photos() gives it now), by
    // position; kept for that list, and followed through its changes.
    const QList<QUuid>& idsDesPhotos(const QList<std::shared_ptr<Photo>>& toutes);
    // The aspect ratio of each photo of `toutes` (as above), by position (aspectsDesPhotos_), is
    // kept for that list and the current dimensionsGeneration until a photo's pixel size changes,
    // and followed through the list's changes. It is read a slice at a time as a large library's
    // list comes (preparerLesAspects), so that the first list built off the main thread finds it
    // read; else the construction reads the rest the same way before it starts.
    // Reads the aspects of `toutes` not read yet, for `tranche` nanoseconds at most (all of them
    // when below 0); true once every one is read.
    bool lireDesAspects(const QList<std::shared_ptr<Photo>>& toutes, qint64 tranche);
    [[nodiscard]] bool aspectsLus(const QList<std::shared_ptr<Photo>>& toutes) const;
    // Starts reading the aspects of a large library's list between turns of the event loop, unless
    // they are read or being read.
    void preparerLesAspects();
    void oublierLesAspects()
    {
        aspectsDesPhotos_.clear();
        listeDesAspects = -1;
    }
    // The library's list that the visible list for `entrees` is made from: while the list is read
    // apart, its first photos when they are the first rows of that visible list, else none.
    [[nodiscard]] QList<std::shared_ptr<Photo>> photosDeLaListe(const EntreesDeLaListe& entrees) const;
    // The visible list (see calculerVisibles) with its identifiers and library positions.
    ListeAffichee calculerLaListe(const EntreesDeLaListe& entrees, bool avecRecherche);
    // What calculerLaListe() reads of the photos, on the main thread: what is left builds the list.
    // `horsDuFil`: the list is built off the main thread, which then makes the search too when its
    // texts are all read and nothing chosen here reads what it finds.
    ConstructionDeLaListe preparerLaListe(const EntreesDeLaListe& entrees, bool avecRecherche, bool horsDuFil = false);
    // Whether the new list for `entrees` is built off the main thread (a list to show meanwhile, a
    // large library, no demo photos).
    [[nodiscard]] bool construireEnArrierePlan(const EntreesDeLaListe& entrees) const;
    // Builds the list of `cle` off the main thread; once built, it waits in construction_ and
    // visiblesPerimees() is told.
    void lancerLaConstruction(const CleDesVisibles& cle, const EntreesDeLaListe& entrees);
    // A construction that read one of `changees` is dropped, and visiblesPerimees() told: the next
    // evaluation starts it again.
    void perimerLaConstruction(const ProprietesChangees& changees);
    void abandonnerLaConstruction();
    // Lets go of a former visible list: a large one no one else holds off the main thread, when
    // each of its photos is one of its library list's (by its positions, else by address).
    void lacherLaListe(ListeAffichee liste);
    // The thread of fileDesConstructions, made at the first call.
    FileSerie& fileDesListes();
    // Once a list of the whole library is made, the lists are built below the main thread's
    // priority (see fileDesConstructions).
    void noterUneListeEntiere();
    // The thread of fileDesLiberations, made at the first call.
    FileSerie& fileDesListesLachees();
    void oublierLesRangs()
    {
        rangsDesNoms_.clear();
        photosDesRangs.clear();
    }
    // The positions of `toutes` listed in `positions` whose photo's search text in `portee` holds
    // `requete` (lowercased, in composed form), in their order.
    QList<qsizetype> chercher(const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions,
        PorteeDeRecherche portee, const QString& requete);
    // Whether the texts in `portee` of the photos of `toutes` at `positions` are all read and kept
    // (by position, in textesParPosition).
    bool textesTousLus(
        const QList<std::shared_ptr<Photo>>& toutes, const QList<qsizetype>& positions, PorteeDeRecherche portee);
    // The same for every photo of `toutes`.
    bool textesTousLus(const QList<std::shared_ptr<Photo>>& toutes, PorteeDeRecherche portee);
    // Whether the kept counts' share of each photo of `toutes` and its tags (parts, tagsDesPhotos)
    // follow the library, so that a filter can be tested on them off the main thread.
    [[nodiscard]] bool valeursDesFiltresSuivies(const QList<std::shared_ptr<Photo>>& toutes) const;
    // The photos the search for `requete` in `portee` walks: those the previous search found when it
    // was made over the same photos, filter and texts for a text that `requete` prolongs (they hold
    // every photo that can match); else none, and the search walks the filter's photos.
    [[nodiscard]] std::optional<QList<qsizetype>> baseDeLaRecherche(const LibraryFilter& filtre,
        PorteeDeRecherche portee, const QString& requete, const QList<std::shared_ptr<Photo>>& toutes) const;
    // The kept texts changed: the positional copy and the previous search no longer stand.
    void oublierLesTextesParPosition();
    // Lets go of every kept text (and of their positional copy): they are freed a slice at a time
    // between turns of the event loop, as freeing 100,000 texts at once would hold up the keystroke
    // that changed the scope.
    void lacherLesTextes();
    // The kept texts are those of `portee` and the positional copy that of `toutes`.
    // `place`, when given, holds room made off the main thread for the texts of `toutes`, taken
    // rather than made here.
    struct PlaceDesTextes;
    void garderLesTextesDe(
        PorteeDeRecherche portee, const QList<std::shared_ptr<Photo>>& toutes, PlaceDesTextes* place = nullptr);
    // The search text of the photo at `position` in `toutes`, read once and kept (garderLesTextesDe
    // first).
    const QString& texteCherche(
        const QList<std::shared_ptr<Photo>>& toutes, qsizetype position, PorteeDeRecherche portee);

    Bibliotheque& biblio;
    // The preparation added to the library (a list read apart), taken out when the memo goes.
    QPointer<Bibliotheque> biblioDeLaPreparation;
    int cleDePreparation = 0;
    // The tags of the list numbered listeDesEtiquettes (etiquettesDeLaListe()).
    QStringList etiquettesDeLaListe_;
    qint64 listeDesEtiquettes = -1;

    qint64 passage = 0;
    qint64 visiblesPassage = -1;
    // The list of this passage is the former one, shown while the new one is built.
    bool passageProvisoire = false;
    // Set while listeAfficheeAJour() computes: no list is built off the main thread then.
    bool surLeFilPrincipal = false;
    ListeAffichee visiblesDuPassage;
    // The identifiers of the kept list before the last drop, whose room the next drop reuses once
    // no one else holds them.
    QList<QUuid> idsARecycler;
    ValeurGardee<CleDesVisibles, ListeAffichee> visibles_;
    ValeurGardee<int, LibraryStats> stats_;
    ValeurGardee<int, QHash<QString, qint64>> tags_;
    // What the kept visible list reads of each photo (by its key).
    ProprietesChangees lusParLesVisibles;
    // The kept visible list followed the library's changes since it was computed: it stands for
    // the library's later revisions too.
    bool visiblesSuivies = false;
    bool desPremieres_ = false;
    // Each photo's share of the kept counts, and its tags as the kept tag counts took them: the
    // photos of the library's list, which holds them (those that leave it are taken out as the
    // change that takes them out is told, which holds them until then).
    QHash<const Photo*, PartDesStatistiques> parts;
    QHash<const Photo*, QStringList> tagsDesPhotos;
    // The search text of each photo already searched in `porteeDesTextes`; the photo is held so
    // that its address stays its own.
    struct TexteCherche {
        std::shared_ptr<Photo> photo;
        QString texte;
    };
    QHash<const Photo*, TexteCherche> textesCherches;
    // Room for the texts of every photo: a table with a bucket for each and a list of empty texts,
    // which take milliseconds to allocate at 100,000 photos.
    struct PlaceDesTextes {
        QHash<const Photo*, TexteCherche> table;
        QList<QString> textes;
    };
    std::optional<PorteeDeRecherche> porteeDesTextes;
    // The same texts by position in the library's list `photosDesTextes`, in composed form (empty
    // where not read yet, `textesLus` telling which are).
    QList<QString> textesParPosition;
    std::vector<bool> textesLus;
    QList<std::shared_ptr<Photo>> photosDesTextes;
    // The previous search, which a longer text searches within, and the photo changes seen when it
    // was made.
    struct RechercheFaite {
        LibraryFilter filtre;
        PorteeDeRecherche portee;
        QString requete;
        QList<std::shared_ptr<Photo>> bibliotheque;
        QList<qsizetype> trouvees;
        qint64 changements;
    };
    std::optional<RechercheFaite> rechercheFaite;
    // The thread that builds the visible lists off the main thread, one at a time (made at the
    // first); it goes after them, so that one under way is told to stop first. Until a list of the
    // whole library has been made, it runs at the main thread's priority: at the start the user
    // waits for that list, and the main thread has nothing else to do meanwhile; later lists, asked
    // for by a click, leave the main thread most of a core they share.
    std::unique_ptr<FileSerie> fileDesConstructions;
    bool listeEntiereFaite = false;
    // The thread that lets go of former visible lists, at a low priority: it takes a core only
    // when the main thread and the builds leave one (a main thread woken on its core waited for it
    // at equal weight, in the middle of a paint).
    std::unique_ptr<FileSerie> fileDesLiberations;
    // The visible list built off the main thread: its key, what it read of the photos, the task
    // that awaits it, and the list once built.
    struct Construction {
        CleDesVisibles cle;
        ProprietesChangees lus;
        std::optional<ListeAffichee> liste;
        // The search it makes, once made.
        std::optional<RechercheFaite> recherche;
        std::unique_ptr<TachePrincipale<void>> tache;
    };
    std::optional<Construction> construction_;
    // The tasks that let former lists go (lacherLaListe).
    std::vector<std::unique_ptr<TachePrincipale<void>>> liberationsDesListes;
    qsizetype constructionEnArrierePlanDes_ = constructionEnArrierePlanParDefaut;
    // The texts let go (lacherLesTextes) not freed yet, and the task that frees them; declared
    // after them, the task goes first.
    std::vector<QHash<const Photo*, TexteCherche>> textesLaches;
    // The next entry of the first table let go to empty (none while it is not begun).
    std::optional<QHash<const Photo*, TexteCherche>::iterator> texteALacher;
    std::vector<QList<QString>> listesLachees;
    std::unique_ptr<TachePrincipale<void>> liberation;
    qint64 changementsDesPhotos = 0;
    qint64 classementsDesNoms_ = 0;
    // The read-ahead of texts, its scope and the calls for its end.
    std::unique_ptr<TachePrincipale<void>> preparation;
    PorteeDeRecherche porteeEnPreparation{};
    std::vector<std::function<void()>> apresPreparation;
    qsizetype photosParcourues_ = 0;
    // The key of each photo's file name already sorted, under the locale `localeDesCles`; the
    // photo is held as for the search texts.
    struct CleDeTri {
        std::shared_ptr<Photo> photo;
        QCollatorSortKey cle;
    };
    QHash<const Photo*, CleDeTri> clesDesNoms;
    QString localeDesCles;
    // The ranks of the names (rangsDesNoms) and the library list they were made for.
    QList<qint32> rangsDesNoms_;
    QList<std::shared_ptr<Photo>> photosDesRangs;
    // The identifiers of the library's photos by position (idsDesPhotos), and the number of that
    // list (Bibliotheque::numeroDeLaListe): the list is not held, so that a save edits it in place.
    QList<QUuid> idsDesPhotos_;
    qint64 listeDesIds = -1;
    // The aspects of the library's photos by position (aspectsDesPhotos), the number of that list,
    // and the dimensionsGeneration they were read at.
    QList<double> aspectsDesPhotos_;
    qint64 listeDesAspects = -1;
    int generationDesAspects = -1;
    // The reading of the aspects ahead of the lists that take them (preparerLesAspects), in slices
    // of this many nanoseconds.
    std::unique_ptr<TachePrincipale<void>> lectureDesAspects;
    static constexpr qint64 trancheDesAspects = 2'000'000;

    qint64 selectionVersion = -1;
    QSet<QUuid> selectionCle;
    // The last selection found to hold every photo of the visible list of that version.
    QSet<QUuid> selectionComplete;
    qint64 selectionCompleteVersion = -1;
    QList<std::shared_ptr<Photo>> selectionnees;
    qint64 panneauVersion = -1;
    QSet<QUuid> panneauCle;
    QList<std::shared_ptr<Photo>> panneau;
    int panneauDemande = 0;

    QSet<QUuid> collantes_;
    std::optional<LibraryFilter> visiblesFiltre;
    QString visiblesRecherche;
    int colle_ = 0;
    std::function<QList<std::shared_ptr<Photo>>()> photosDeDemo_;
    // The tutorial's demo photos stand in for the empty library (see setTutoriel); the signal
    // moves when the step comes or goes, the counts are made again at each read (a few photos).
    [[nodiscard]] bool demoALaPlace() const;
    bool tutoriel_ = false;
    SignalDeCalcul signalDuTutoriel;
    LibraryStats statsDeLaDemo;
    QHash<QString, qint64> tagsDeLaDemo;
};

// The photos whose identifier is in `selection`, walking `photos` and `ids` side by side (up to the
// shorter), in their order.
[[nodiscard]] QList<std::shared_ptr<Photo>> photosSelectionnees(
    const QSet<QUuid>& selection, const QList<std::shared_ptr<Photo>>& photos, const QList<QUuid>& ids);
