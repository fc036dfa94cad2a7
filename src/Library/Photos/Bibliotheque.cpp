// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Bibliotheque.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Memoire/PlacePrete.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/PassageEntreFils.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroFuture>
#include <QScopeGuard>
#include <QSet>
#include <QTimerEvent>

#include <algorithm>
#include <mutex>
#include <thread>

// The whole list read apart, with what the preparations made of it; handed over through a
// pointer, so that the futures on the way keep no share of its records.
struct Bibliotheque::ListeLue {
    LectureDetachee lecture;
    QList<std::pair<int, std::shared_ptr<void>>> preparations;
    // The room of the library's list, its memory touched on the reader's thread: the main thread
    // fills it with the records it adopts.
    QList<std::shared_ptr<Photo>> place;
};

// The preparations, taken by the readers as they end their part of the list.
struct Bibliotheque::PreparationsPartagees {
    std::mutex verrou;
    Preparations liste;

    Preparations copie()
    {
        const std::scoped_lock verrouille(verrou);
        return liste;
    }
};

namespace {

// A part of the list read, with what the preparations made over it.
struct PartieLue {
    LectureDetachee lecture;
    QList<std::pair<int, std::shared_ptr<void>>> preparees;
};

} // namespace

// The readers run a little below the main thread's priority: while it builds and paints the window, a
// reader that shares its core leaves it most of it; but the user waits for the list they read, which
// another program's busy thread on their core would starve at the priority of background work.
const QString nomDesLecteurs = QStringLiteral("pictavo.lecture-de-la-bibliotheque");

// The read apart: its thread and connection, and the task that waits for it on the main thread
// (stopped first when the library goes: the reader then ends its read, which comes to no one).
struct Bibliotheque::LectureAPart {
    quint64 livraisons = 0; // the store's deliveries when the read started
    // Two readers: the first reads the first photos, then both read half of the list each.
    std::unique_ptr<ActeurDeModele> lecteur;
    std::unique_ptr<ActeurDeModele> second;
    std::optional<TachePrincipale<void>> attente;
    // Ends the readers once the list has come; joined when the read apart goes (last: first).
    std::jthread fermeture;
};

Bibliotheque::Bibliotheque(std::shared_ptr<ModelContainer> container, Lecture lecture)
    : conteneur(std::move(container)), preparations_(std::make_shared<PreparationsPartagees>())
{
    if (lecture == Lecture::aPart)
        lireAPart();
    else
        recharger();
    abonnement = QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre,
        &conteneur->sauvegardes(), [this](const NotificationDeSauvegarde& n) { appliquerEnregistrement(n); });
}

Bibliotheque::~Bibliotheque()
{
    QObject::disconnect(abonnement);
}

QList<std::shared_ptr<Photo>> Bibliotheque::photos() const
{
    observation.acces(clePhotos);
    // A share of a long list given out: a change would have to copy it, which the upkeep does
    // ahead, if the share is still held then.
    if (photos_.size() >= EntretienDeLaListe::tranche && minuterieDEntretien == 0)
        minuterieDEntretien = const_cast<Bibliotheque*>(this)->startTimer(0);
    return photos_;
}

int Bibliotheque::revision() const
{
    observation.acces(cleRevision);
    return revision_;
}

bool Bibliotheque::estLue() const
{
    observation.acces(cleLue);
    return lue_;
}

QList<std::shared_ptr<Photo>> Bibliotheque::premieres() const
{
    observation.acces(clePremieres);
    return premieres_;
}

void Bibliotheque::lireAPart()
{
    lue_ = false;
    lectureAPart = std::make_unique<LectureAPart>();
    lectureAPart->livraisons = conteneur->nombreDeLivraisons();
    lectureAPart->lecteur = std::make_unique<ActeurDeModele>(
        conteneur, nomDesLecteurs, PrioriteDuFil::resultatAttendu);
    lectureAPart->attente.emplace(
        [this, lecteur = lectureAPart->lecteur.get()](std::stop_token jeton) -> QCoro::Task<void> {
            // The first photos, then the whole list in two halves read side by side: the first half
            // goes on while the main thread takes the first photos in, the second once they are in.
            const TriDeRecherche tri{QStringLiteral("importedAt"), false};
            // The extent of the rows, found by the first read, shared by both halves: each then
            // walks its own span of the table rather than every row of it. Written before either
            // half starts (the first runs after it on the same reader, the second once the first
            // photos came); none when that read failed, and the halves then split the rows by number.
            const auto etendue = std::make_shared<std::optional<std::pair<qint64, qint64>>>();
            auto premieres = lecteur->executer(
                [tri, etendue](ModelContext& contexte) {
                    *etendue = contexte.etendueDesLignes(Photo::entite());
                    return contexte.lireDetachee(Photo::entite(), tri, PortionDeLecture{premieresALire});
                },
                jeton);
            // Each half through a pointer: the future keeps no share of its records, which the main
            // thread would otherwise let go of one by one. The preparations made by parts run over
            // each half on its reader, while the other half may still be read.
            const auto moitie = [tri, etendue, preparations = preparations_](int partie) {
                return [tri, partie, etendue, preparations](ModelContext& contexte) {
                    auto lue = std::make_shared<PartieLue>();
                    lue->lecture
                        = contexte.lireDetachee(Photo::entite(), tri, PortionDeLecture{{}, partie, 2, *etendue});
                    const Preparations aFaire = preparations->copie();
                    if (std::any_of(aFaire.cbegin(), aFaire.cend(), [](const auto& p) { return bool(p.second.reunir); })) {
                        const QList<std::shared_ptr<Photo>> photos = ModelContext::convertir<Photo>(lue->lecture.records);
                        for (const auto& [cle, preparation] : aFaire)
                            if (preparation.reunir)
                                lue->preparees.push_back({cle, preparation.preparer(photos)});
                    }
                    return lue;
                };
            };
            auto premiereMoitie = lecteur->executer(moitie(0), jeton);
            std::optional<LectureDetachee> lecture;
            std::optional<ErreurDeStockage> erreur;
            try {
                lecture = co_await premieres;
            } catch (const ErreurDeStockage&) {
                // The whole read meets the same failure and tells it.
            }
            // Through the loop even when the read was over before the await: never within the
            // constructor, before anyone could listen.
            co_await ceder();
            if (jeton.stop_requested())
                co_return;
            if (lecture)
                recevoirLesPremieres(std::move(*std::exchange(lecture, std::nullopt)));
            lectureAPart->second
                = std::make_unique<ActeurDeModele>(conteneur, nomDesLecteurs, PrioriteDuFil::resultatAttendu);
            auto secondeMoitie = lectureAPart->second->executer(moitie(1), jeton);
            std::shared_ptr<ListeLue> entiere;
            try {
                QList<std::shared_ptr<PartieLue>> moities;
                moities.push_back(co_await premiereMoitie);
                moities.push_back(co_await secondeMoitie);
                // The halves made one, the preparations, and the main context's part of the adoption,
                // all on the reader's thread: the main thread is left with swapping them in.
                auto reunion = lecteur->executer(
                    [moities = std::move(moities), preparations = preparations_->copie(),
                        adoptant = &conteneur->mainContext()](ModelContext&) mutable {
                        QList<LectureDetachee> parties;
                        QList<QList<std::pair<int, std::shared_ptr<void>>>> preparees;
                        for (auto& moitie : moities) {
                            const std::shared_ptr<PartieLue> partie = std::exchange(moitie, nullptr);
                            parties.push_back(std::move(partie->lecture));
                            preparees.push_back(std::move(partie->preparees));
                        }
                        auto liste = std::make_shared<ListeLue>();
                        liste->lecture = ModelContext::reunir(std::move(parties));
                        if (!preparations.isEmpty()) {
                            const QList<std::shared_ptr<Photo>> photos
                                = ModelContext::convertir<Photo>(liste->lecture.records);
                            for (const auto& [cle, preparation] : std::as_const(preparations))
                                liste->preparations.push_back(
                                    {cle, preparerLaListe(cle, preparation, preparees, photos)});
                        }
                        ModelContext::preparerLAdoption(liste->lecture, *adoptant);
                        liste->place = placePrete<QList<std::shared_ptr<Photo>>>(liste->lecture.records.size());
                        return liste;
                    },
                    jeton);
                entiere = co_await reunion;
            } catch (const ErreurDeStockage& e) {
                erreur = e;
            }
            co_await ceder();
            if (jeton.stop_requested())
                co_return;
            recevoir(std::move(entiere), std::move(erreur));
        });
}

void Bibliotheque::recevoirLesPremieres(LectureDetachee lecture)
{
    // A save came since the read began: they may no longer be the first, and the whole list,
    // read again with it, comes soon.
    if (conteneur->nombreDeLivraisons() != lectureAPart->livraisons)
        return;
    QList<std::shared_ptr<Photo>> photos
        = ModelContext::convertir<Photo>(conteneur->mainContext().adopter(std::move(lecture)));
    if (photos.isEmpty())
        return;
    observation.modifier(clePremieres, [&] { premieres_ = std::move(photos); });
    leverRevision();
    Q_EMIT premieresLues();
}

int Bibliotheque::ajouterUnePreparation(PreparationDeLaListe preparation)
{
    return ajouterUnePreparation(std::move(preparation), {});
}

int Bibliotheque::ajouterUnePreparation(PreparationDeLaListe preparerUnePartie, ReunionDesPreparations reunir)
{
    const int cle = ++prochainePreparation;
    const std::scoped_lock verrouille(preparations_->verrou);
    preparations_->liste.push_back({cle, Preparation{std::move(preparerUnePartie), std::move(reunir)}});
    return cle;
}

void Bibliotheque::retirerLaPreparation(int cle)
{
    const std::scoped_lock verrouille(preparations_->verrou);
    preparations_->liste.removeIf([cle](const auto& preparation) { return preparation.first == cle; });
}

std::shared_ptr<void> Bibliotheque::preparerLaListe(int cle, const Preparation& preparation,
    QList<QList<std::pair<int, std::shared_ptr<void>>>>& preparees, const QList<std::shared_ptr<Photo>>& photos)
{
    if (!preparation.reunir)
        return preparation.preparer(photos);
    QList<std::shared_ptr<void>> parties;
    for (auto& dUnePartie : preparees) {
        const auto trouvee = std::find_if(
            dUnePartie.begin(), dUnePartie.end(), [cle](const auto& preparee) { return preparee.first == cle; });
        // Added after this part was read: made over the whole list instead.
        if (trouvee == dUnePartie.end())
            return preparation.preparer(photos);
        parties.push_back(std::move(trouvee->second));
    }
    return preparation.reunir(std::move(parties), photos);
}

void Bibliotheque::recevoir(std::shared_ptr<ListeLue> liste, std::optional<ErreurDeStockage> erreur)
{
    const bool perimee = conteneur->nombreDeLivraisons() != lectureAPart->livraisons;
    // The readers' work is over: their threads and connections go now, on a thread of their own.
    // Closing a connection that read the whole list frees its cache, which would hold the main
    // thread some milliseconds per reader.
    lectureAPart->fermeture = std::jthread(
        [lecteur = std::move(lectureAPart->lecteur), second = std::move(lectureAPart->second)]() mutable {
            lecteur.reset();
            second.reset();
        });
    observation.modifier(cleLue, [&] { lue_ = true; });
    if (!premieres_.isEmpty())
        observation.modifier(clePremieres, [&] { premieres_.clear(); });
    if (perimee) {
        // A save came between the read and now: the list is read again here, with it.
        recharger();
    } else if (erreur) {
        noterLEchec(*erreur);
        leverRevision();
    } else {
        QList<std::shared_ptr<Photo>> photos = ModelContext::convertir<Photo>(
            conteneur->mainContext().adopter(std::move(liste->lecture)), std::move(liste->place));
        ChangementDeListe changement;
        changement.remplacee = true;
        changement.preparations = std::move(liste->preparations);
        changerPhotos(std::move(photos), changement);
        abimee_.reset();
        leverRevision();
    }
    Q_EMIT lue();
}

void Bibliotheque::noterLEchec(const ErreurDeStockage& erreur)
{
    // The list on screen stays as it was rather than showing an empty library.
    JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
    if (erreur.genre == ErreurDeStockage::Genre::abimee)
        abimee_ = traduire(Enregistrement::texteDeLaBibliothequeAbimee());
}

void Bibliotheque::recharger()
{
    // The list read again holds the photos taken out ahead that are not deleted yet: their saves
    // take them out, and the end of their removal has none to put back.
    idsDesPartantes.clear();
    partantes_.clear();
    partantesIdentifiees = 0;
    try {
        auto photos = conteneur->mainContext().fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), false});
        ChangementDeListe changement;
        changement.remplacee = true;
        changerPhotos(std::move(photos), changement);
        abimee_.reset();
    } catch (const ErreurDeStockage& erreur) {
        noterLEchec(erreur);
    }
    leverRevision();
}

void Bibliotheque::appliquerEnregistrement(const NotificationDeSauvegarde& notification)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    // While the list is read apart, a save makes it read again when it comes.
    if (!lue_)
        return;
    if (notification.toutInvalide)
        recharger();
    else
        integrer(notification);
    if (notification.contexte != 0 && !notification.duContextePrincipal)
        leverRevision();
}

void Bibliotheque::integrer(const NotificationDeSauvegarde& sauvegarde)
{
    const QList<PersistentIdentifier>& inseres = sauvegarde.inseres;
    const QList<PersistentIdentifier>& supprimes = sauvegarde.supprimes;
    if (inseres.isEmpty() && supprimes.isEmpty())
        return;
    ModelContext& principal = conteneur->mainContext();
    QList<PersistentIdentifier> nouvelles;
    bool dejaConnue = false;
    for (const auto& id : inseres)
        if (id.type == &Photo::entite()) {
            nouvelles.push_back(id);
            // Only a photo the main context holds already can be in the list.
            dejaConnue = dejaConnue || principal.estEnregistre(id);
        }
    // A save of a removal taken out ahead deletes photos the list no longer holds: no pass over it.
    if (nouvelles.isEmpty() && !partantes_.isEmpty()) {
        const QSet<PersistentIdentifier>& partantes = identifiantsDesPartantes();
        if (std::all_of(supprimes.cbegin(), supprimes.cend(), [&partantes](const PersistentIdentifier& id) {
                return id.type != &Photo::entite() || partantes.contains(id);
            }))
            return;
    }
    ChangementDeListe changement;
    if (supprimes.isEmpty() && !dejaConnue) {
        // The common save of an import: new photos only, merged in without a pass over the list.
        if (!nouvelles.isEmpty())
            ajouterTriees(lirePhotos(nouvelles, sauvegarde));
        return;
    }
    const QSet<PersistentIdentifier> enleves(supprimes.begin(), supprimes.end());
    QSet<PersistentIdentifier> absentes(nouvelles.begin(), nouvelles.end());
    QList<std::shared_ptr<Photo>> copie;
    copie.reserve(photos_.size());
    // Read only: the list is shared with the listeners, a write access would copy it whole.
    const QList<std::shared_ptr<Photo>>& actuelles = photos_;
    // The main context has taken the save in first: a photo it deleted has left it, and only such a
    // photo is looked up among those deleted (a pass over 100,000 photos asks no more of the others).
    for (qsizetype i = 0; i < actuelles.size(); ++i) {
        const Photo& photo = *actuelles[i];
        const bool horsDuContexte = photo.modelContext() == nullptr;
        if (horsDuContexte || !absentes.isEmpty()) {
            const PersistentIdentifier id = photo.persistentModelID();
            if (horsDuContexte && enleves.contains(id)) {
                changement.retirees.push_back(i);
                changement.parties.push_back(actuelles[i]);
                continue;
            }
            absentes.remove(id);
        }
        copie.push_back(actuelles[i]);
    }
    nouvelles.removeIf([&](const PersistentIdentifier& id) { return !absentes.contains(id); });
    if (!nouvelles.isEmpty())
        copie = fusionnerTriees(std::move(copie), lirePhotos(nouvelles, sauvegarde), &changement.inserees);
    if (changement.retirees.isEmpty() && changement.inserees.isEmpty())
        return;
    changerPhotos(std::move(copie), changement);
}

void Bibliotheque::retirerDAvance(QList<std::shared_ptr<Photo>> photos, std::function<void()> ensuite)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    aRetirerDAvance.append(std::move(photos));
    ++retraitDAvance;
    retirerUnePartDAvance(std::move(ensuite));
}

void Bibliotheque::retirerUnePartDAvance(std::function<void()> ensuite)
{
    const qsizetype n = std::min(partAvance, aRetirerDAvance.size());
    QList<std::shared_ptr<Photo>> part;
    if (n == aRetirerDAvance.size()) {
        part = std::exchange(aRetirerDAvance, {});
    } else {
        part = aRetirerDAvance.first(n);
        aRetirerDAvance.remove(0, n);
    }
    ChangementDeListe changement;
    changement.retirees.reserve(n);
    changement.parties.reserve(n);
    // Read only: the list is shared with the listeners, a write access would copy it whole.
    const QList<std::shared_ptr<Photo>>& actuelles = photos_;
    // By address, no photo of the list read. Photos chosen in the grid come in the list's order:
    // they are met one after the other in a walk that compares addresses, without a table of them.
    qsizetype suivante = 0;
    for (qsizetype i = 0; i < actuelles.size() && suivante < n; ++i)
        if (actuelles[i] == part[suivante]) {
            changement.retirees.push_back(i);
            changement.parties.push_back(actuelles[i]);
            ++suivante;
        }
    if (suivante < n) {
        // In another order, or some not in the list: each photo of the list is looked up among them.
        QSet<const Photo*> partantes;
        partantes.reserve(n);
        for (const auto& photo : part)
            partantes.insert(photo.get());
        changement.retirees.clear();
        changement.parties.clear();
        for (qsizetype i = 0; i < actuelles.size() && changement.retirees.size() < partantes.size(); ++i)
            if (partantes.contains(actuelles[i].get())) {
                changement.retirees.push_back(i);
                changement.parties.push_back(actuelles[i]);
            }
    }
    if (!changement.retirees.isEmpty()) {
        partantes_.append(changement.parties);
        observation.modifier(clePhotos, [&] {
            // The list of our own made ahead, edited in place: the photos kept move, none is copied.
            QList<std::shared_ptr<Photo>> liste = entretien.prendre(photos_, numero_);
            qsizetype gardees = 0;
            qsizetype r = 0;
            for (qsizetype i = 0; i < liste.size(); ++i) {
                if (r < changement.retirees.size() && changement.retirees[r] == i) {
                    ++r;
                    continue;
                }
                if (gardees != i)
                    liste[gardees] = std::move(liste[i]);
                ++gardees;
            }
            liste.resize(gardees);
            photos_ = std::move(liste);
            ++numero_;
        });
        annoncer(std::move(changement));
    }
    if (aRetirerDAvance.isEmpty()) {
        // Once every listener was told: within an emission, the change waits for it to end.
        if (ensuite && enAnnonce)
            posterALaBoucle(*this, std::move(ensuite));
        else if (ensuite)
            ensuite();
        return;
    }
    posterALaBoucle(*this, [this, numero = retraitDAvance, ensuite = std::move(ensuite)]() mutable {
        if (numero == retraitDAvance && !aRetirerDAvance.isEmpty())
            retirerUnePartDAvance(std::move(ensuite));
    });
}

const QSet<PersistentIdentifier>& Bibliotheque::identifiantsDesPartantes()
{
    // A record deleted since keeps its identifier.
    if (partantesIdentifiees < partantes_.size()) {
        idsDesPartantes.reserve(partantes_.size());
        for (qsizetype i = partantesIdentifiees; i < partantes_.size(); ++i)
            idsDesPartantes.insert(partantes_[i]->persistentModelID());
        partantesIdentifiees = partantes_.size();
    }
    return idsDesPartantes;
}

void Bibliotheque::rendreLesPartantes()
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    // The parts not taken out yet are left in the list: the saves took out those they deleted.
    aRetirerDAvance.clear();
    ++retraitDAvance;
    idsDesPartantes.clear();
    partantesIdentifiees = 0;
    // A photo deleted has left the main context as the save came in; one still there stays.
    QList<std::shared_ptr<Photo>> restees;
    for (auto& photo : std::exchange(partantes_, {}))
        if (photo->modelContext() != nullptr)
            restees.push_back(std::move(photo));
    trierLesPhotos(restees);
    ajouterTriees(restees);
}

QList<std::shared_ptr<Photo>> Bibliotheque::lirePhotos(
    const QList<PersistentIdentifier>& ids, const NotificationDeSauvegarde& sauvegarde)
{
    QList<std::shared_ptr<Photo>> photos;
    try {
        photos = ModelContext::convertir<Photo>(conteneur->mainContext().models(ids, sauvegarde));
    } catch (const ErreurDeStockage& erreur) {
        JournalSysteme::erreur(QStringLiteral("Pictavo — lecture de la bibliothèque impossible : ") + erreur.message);
    }
    trierLesPhotos(photos);
    return photos;
}

void Bibliotheque::ajouterTriees(const QList<std::shared_ptr<Photo>>& ajoutees)
{
    if (ajoutees.isEmpty())
        return;
    ChangementDeListe changement;
    observation.modifier(clePhotos, [&] {
        photos_ = fusionnerTriees(entretien.prendre(photos_, numero_), ajoutees, &changement.inserees);
        ++numero_;
    });
    annoncer(std::move(changement));
}

QList<std::shared_ptr<Photo>> Bibliotheque::fusionnerTriees(
    QList<std::shared_ptr<Photo>> liste, const QList<std::shared_ptr<Photo>>& ajoutees, QList<qsizetype>* positions)
{
    // Where a stable sort of the whole would put each new photo: after the photos of the list
    // imported at the same time or later, found by a gallop from the place of the one before, so
    // that photos put back in the middle of a long list read a few dates of it, not every date up
    // to their place; then one move from the back.
    const qsizetype ancienne = liste.size();
    std::vector<qsizetype> places;
    places.reserve(size_t(ajoutees.size()));
    qsizetype i = 0;
    // Read only until the list is known to be this call's alone.
    const QList<std::shared_ptr<Photo>>& lue = liste;
    const auto avant = [&lue](qsizetype k, qint64 cle) { return lue[k]->importedAt().toMSecsSinceEpoch() >= cle; };
    for (const auto& ajoutee : ajoutees) {
        const qint64 cle = ajoutee->importedAt().toMSecsSinceEpoch();
        // The first place from i on that is not before `cle`: bounded by doubling steps, then
        // halved (the list is in import order, most recent first).
        qsizetype bas = i;
        qsizetype pas = 1;
        while (bas < ancienne && avant(bas, cle)) {
            i = bas + 1;
            bas = std::min(ancienne, i + pas - 1);
            pas *= 2;
        }
        qsizetype haut = bas;
        while (i < haut) {
            const qsizetype milieu = i + (haut - i) / 2;
            if (avant(milieu, cle))
                i = milieu + 1;
            else
                haut = milieu;
        }
        places.push_back(i);
        // Each new photo lands after the old ones before its place and the new ones before it.
        if (positions)
            positions->push_back(i + qsizetype(places.size()) - 1);
    }
    if (liste.isDetached()) {
        // The list is this call's alone: moved within itself, from the back, into room that the
        // next saves' photos find too.
        const qsizetype taille = ancienne + ajoutees.size();
        if (liste.capacity() < taille)
            liste.reserve(EntretienDeLaListe::avecMarge(taille));
        liste.resize(taille);
        qsizetype k = liste.size() - 1;
        i = ancienne - 1;
        for (qsizetype j = ajoutees.size() - 1; j >= 0; --j) {
            for (; i >= places[size_t(j)]; --i)
                liste[k--] = std::move(liste[i]);
            liste[k--] = ajoutees[j];
        }
        return liste;
    }
    // Still held elsewhere (a copy of photos() kept): one pass into a new list, where an edit in
    // place would first copy it whole.
    QList<std::shared_ptr<Photo>> fusionnee;
    fusionnee.reserve(EntretienDeLaListe::avecMarge(ancienne + ajoutees.size()));
    i = 0;
    for (qsizetype j = 0; j < ajoutees.size(); ++j) {
        for (; i < places[size_t(j)]; ++i)
            fusionnee.append(lue[i]);
        fusionnee.append(ajoutees[j]);
    }
    for (; i < ancienne; ++i)
        fusionnee.append(lue[i]);
    return fusionnee;
}

void Bibliotheque::trierLesPhotos(QList<std::shared_ptr<Photo>>& photos)
{
    std::vector<std::pair<qint64, std::shared_ptr<Photo>>> cles;
    cles.reserve(size_t(photos.size()));
    for (auto& photo : photos)
        cles.emplace_back(photo->importedAt().toMSecsSinceEpoch(), std::move(photo));
    std::stable_sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype i = 0; i < photos.size(); ++i)
        photos[i] = std::move(cles[size_t(i)].second);
}

void Bibliotheque::changerPhotos(QList<std::shared_ptr<Photo>> nouvelles, const ChangementDeListe& changement)
{
    if (nouvelles == photos_)
        return;
    observation.modifier(clePhotos, [&] {
        entretien.laisser(std::exchange(photos_, std::move(nouvelles)));
        ++numero_;
    });
    annoncer(changement);
}

void Bibliotheque::annoncer(ChangementDeListe changement)
{
    changement.photos = photos_;
    changement.numero = numero_;
    enAttente.push_back(std::move(changement));
    // A listener that changes the list again (a save from its slot) has that change told after
    // this one, so that every listener sees the same lists in the same order.
    if (enAnnonce)
        return;
    enAnnonce = true;
    const auto fin = qScopeGuard([&] { enAnnonce = false; });
    while (!enAttente.isEmpty()) {
        const ChangementDeListe suivant = enAttente.takeFirst();
        Q_EMIT listeChangee(suivant);
    }
    programmerLEntretien();
}

void Bibliotheque::programmerLEntretien()
{
    if (minuterieDEntretien == 0 && entretien.aFaire(photos_, numero_))
        minuterieDEntretien = startTimer(0);
}

void Bibliotheque::timerEvent(QTimerEvent* evenement)
{
    if (evenement->timerId() != minuterieDEntretien) {
        QObject::timerEvent(evenement);
        return;
    }
    if (!entretien.avancer(photos_, numero_)) {
        killTimer(minuterieDEntretien);
        minuterieDEntretien = 0;
    }
}

void Bibliotheque::leverRevision()
{
    observation.modifier(cleRevision, [&] { ++revision_; });
}
