// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ApplicationAuLot.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/Inspector/EtatAvantLot.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/PassageEntreFils.h"

#include <QCoreApplication>
#include <QHash>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace ApplicationAuLot {

namespace {

// Snapshots of more photos than this are let go on a worker.
constexpr size_t lachesSurPlaceAuPlus = 256;

// The photos of one application, with their values before it and after it, taken photo by photo
// as the application goes (the undo and the redo come after it).
struct Etats {
    // The bytes of the snapshots below (declared first: it goes after them).
    EtatAvantLot::Reserve octets;
    QList<std::shared_ptr<Photo>> photos;
    std::vector<QUuid> ids;
    std::vector<EtatAvantLot> avant;
    // For each photo, only the values the application changed (EtatAvantLot::capturerLesChangements),
    // taken while they are at hand: an undo or a redo over photos nothing else has touched writes
    // back only those; the others are those of `avant`.
    std::vector<EtatAvantLot> apres;

    Etats() = default;
    Etats(const Etats&) = delete;
    Etats& operator=(const Etats&) = delete;
    // The step goes when a new edit drops the undone one or the stack drops its oldest: the values
    // of a large batch (a few lists a photo, their bytes in large pieces) are freed on a worker, so
    // that the main thread does not pay for them in the middle of the next edit. They hold plain
    // bytes and lists shared with the photos only through Qt's thread-safe counts; the photos,
    // records of the main thread, go there.
    ~Etats()
    {
        QThreadPool* reserve = QThreadPool::globalInstance();
        if (QCoreApplication::instance() == nullptr)
            return;
        // The photos of a large batch held by no other list are let go on the main thread, theirs, a
        // slice at a time: 100,000 of them held it 120 ms.
        if (size_t(photos.size()) > lachesSurPlaceAuPlus && photos.isDetached())
            FileDesLots::ajouter([photos = std::move(photos)](const QDeadlineTimer& limite) mutable {
                while (!photos.isEmpty()) {
                    photos.removeLast();
                    if (photos.size() % 256 == 0 && limite.hasExpired())
                        return photos.isEmpty();
                }
                return true;
            });
        if (avant.size() <= lachesSurPlaceAuPlus || reserve == nullptr)
            return;
        auto valeurs
            = std::make_shared<std::tuple<std::vector<EtatAvantLot>, std::vector<EtatAvantLot>, EtatAvantLot::Reserve>>(
                std::move(avant), std::move(apres), std::move(octets));
        lancerSurLaReserve(*reserve, [valeurs] { *valeurs = {}; });
    }
};

// Whether the records of the context have been changed by nothing but the works of one step since
// it was applied: each slice of those works finds the context's change counter where the previous
// one left it (changes come from elsewhere only between two slices, through the event loop).
struct Continuite {
    explicit Continuite(const ModelContext& contexte) : contexte(contexte), attendu(compteur()) {}

    // At the start of a slice.
    void verifier()
    {
        if (compteur() != attendu)
            rompue = true;
    }
    // At its end.
    void noter() { attendu = compteur(); }

    // Read outside any tracking: a work's slice may run within a tracked read (an edit applied at once).
    [[nodiscard]] quint64 compteur() const
    {
        quint64 valeur = 0;
        lireSansSuivre([&] { valeur = contexte.changements().compteur(); });
        return valeur;
    }

    const ModelContext& contexte;
    quint64 attendu;
    bool rompue = false;
};

// The entry applied to the photos of the batch one after the other, each photo's values taken before
// and after. An undo that comes before it is saved stops it where it is: the photos it has not
// reached keep their values, and its save under way is rolled back, the undo's save writing the
// photos as they were in one transaction; a redo then applies it on from there.
struct Application {
    Application(std::shared_ptr<Etats> etats, BatchValues valeurs)
        : etats(std::move(etats)), valeurs(std::move(valeurs))
    {
    }

    // Applies the entry to the photos not reached yet, those that left `contexte` through the
    // record it holds now for their identifier (`remplacantes`; none: skipped); false once
    // `limite` has passed first.
    bool appliquer(
        const QDeadlineTimer& limite, const ModelContext* contexte, const QHash<QUuid, std::shared_ptr<Photo>>& remplacantes)
    {
        const qsizetype nombre = etats->photos.size();
        while (suivante < nombre) {
            const qsizetype i = suivante++;
            Photo* photo = etats->photos.at(i).get();
            const QUuid id = photo->identifier();
            if (photo->modelContext() != contexte && contexte != nullptr)
                photo = remplacantes.value(id).get();
            etats->ids.push_back(id);
            if (photo == nullptr) {
                // Nothing to put back for a photo gone.
                EtatAvantLot rien;
                rien.champs = 0;
                etats->avant.push_back(rien);
                etats->apres.push_back(rien);
            } else {
                const EtatAvantLot& avant
                    = etats->avant.emplace_back(EtatAvantLot::capturer(*photo, champs, &etats->octets));
                valeurs.apply(*photo);
                etats->apres.push_back(EtatAvantLot::capturerLesChangements(*photo, avant, &etats->octets));
            }
            // After each photo: the first an edit reaches cost far more than the others (up to a
            // millisecond each over 100,000), and 16 of them held the loop 10-25 ms.
            if (limite.hasExpired())
                return false;
        }
        return true;
    }
    [[nodiscard]] bool toutesAtteintes() const { return suivante >= etats->photos.size(); }

    std::shared_ptr<Etats> etats;
    const BatchValues valeurs;
    // Every value of the tables: the undo puts back what the photos held, touched by the entry or not.
    const quint32 champs = EtatAvantLot::tousLesChamps;
    qsizetype suivante = 0;
    // Its work has ended: saved, its save failed, or stopped by an undo.
    bool terminee = false;
    // Stopped by an undo before its end.
    bool interrompue = false;
    // Its save in slices has begun.
    bool enregistrement = false;
};

// Runs `travail` as a batch work: later, in slices, or now with everything queued before it.
void lancer(FileDesLots::Travail travail, bool enTranches)
{
    FileDesLots::ajouter(std::move(travail));
    if (!enTranches)
        FileDesLots::terminer();
}

// The work that writes `valeurs` (the states before or after) back into the photos, then saves.
FileDesLots::Travail restauration(std::shared_ptr<Application> application, bool versAvant, ModelContext* contexte,
    std::shared_ptr<Continuite> continuite, const SuiviDesRetours& retours)
{
    struct Avancement {
        qsizetype suivante = 0;
        qsizetype nombre = 0;
        bool relues = false;
        bool revenues = false;
        QHash<QUuid, std::shared_ptr<Photo>> remplacantes;
    };
    auto avancement = std::make_shared<Avancement>();
    return [application = std::move(application), versAvant, contexte, avancement, continuite = std::move(continuite),
               retours](const QDeadlineTimer& limite) {
        continuite->verifier();
        const Etats* etats = application->etats.get();
        const auto revenues = [&](bool intacte) {
            if (avancement->revenues)
                return;
            avancement->revenues = true;
            if (retours.fin)
                retours.fin(versAvant, intacte);
        };
        bool aRestaurer = false;
        try {
            if (!avancement->relues) {
                avancement->relues = true;
                // Only the photos the application reached, should it have stopped short (the works
                // queued before this one have ended); a redo applies it on.
                avancement->nombre = std::min({etats->photos.size(), qsizetype(etats->ids.size()),
                    qsizetype(etats->avant.size()), qsizetype(etats->apres.size())});
                // Stopped short by an undo, the photos it did not reach have kept their values.
                if (avancement->nombre != etats->photos.size() && !application->interrompue)
                    continuite->rompue = true;
                if (retours.debut)
                    retours.debut();
                // A photo that left the context since is found again by its identifier; one gone is skipped.
                QSet<QUuid> parties;
                for (qsizetype i = 0; i < etats->photos.size(); ++i)
                    if (etats->photos.at(i)->modelContext() != contexte)
                        parties.insert(i < avancement->nombre ? etats->ids[size_t(i)] : etats->photos.at(i)->identifier());
                for (const std::shared_ptr<Photo>& photo : photosAvecIdentifiants(parties, *contexte).valeurOu({}))
                    avancement->remplacantes.insert(photo->identifier(), photo);
            }
            const qsizetype nombre = avancement->nombre;
            aRestaurer = avancement->suivante < nombre || (!versAvant && !application->toutesAtteintes());
            while (avancement->suivante < nombre) {
                const qsizetype i = avancement->suivante++;
                Photo* photo = etats->photos.at(i).get();
                if (photo->modelContext() != contexte) {
                    // Another record, or none: not the photos of the step as they were.
                    continuite->rompue = true;
                    photo = avancement->remplacantes.value(etats->ids[size_t(i)]).get();
                }
                // Untouched since the step, the photo holds the other side's values: only those
                // the application changed are written (and then saved), not every value of the tables.
                const EtatAvantLot& avant = etats->avant[size_t(i)];
                const EtatAvantLot& changees = etats->apres[size_t(i)];
                if (photo != nullptr && versAvant)
                    avant.restaurerDans(*photo, continuite->rompue ? EtatAvantLot::tousLesChamps : changees.champs);
                else if (photo != nullptr) {
                    // Touched since, every value of the tables: those it did not change are as before it.
                    if (continuite->rompue)
                        avant.restaurerDans(*photo, ~changees.champs);
                    changees.restaurerDans(*photo);
                }
                if (limite.hasExpired()) {
                    continuite->noter();
                    return false;
                }
            }
            // The redo of an application an undo stopped: on with the photos it had not reached.
            if (!versAvant && !application->appliquer(limite, contexte, avancement->remplacantes)) {
                continuite->noter();
                return false;
            }
        } catch (...) {
            // The work stops here: the form no longer waits for values that will not all come back.
            continuite->rompue = true;
            revenues(false);
            throw;
        }
        revenues(!continuite->rompue);
        // The save starts with a slice of its own when this one has had its time.
        const bool fini = !(aRestaurer && limite.hasExpired()) && Enregistrement::avancer(*contexte, limite);
        continuite->noter();
        return fini;
    };
}

} // namespace

void appliquer(QList<std::shared_ptr<Photo>> lot, const BatchValues& valeurs, ModelContext& contexte,
    QUndoStack* annulation, bool enTranches, std::function<void()> fini, SuiviDesRetours retours)
{
    auto continuite = std::make_shared<Continuite>(contexte);
    auto etats = std::make_shared<Etats>();
    const qsizetype nombre = lot.size();
    etats->photos = std::move(lot);
    // Room only: the application fills them photo by photo, in its slices.
    etats->ids.reserve(size_t(nombre));
    etats->avant.reserve(size_t(nombre));
    etats->apres.reserve(size_t(nombre));
    auto application = std::make_shared<Application>(std::move(etats), valeurs);
    ModelContext* leContexte = &contexte;

    // Registered first: an undo asked while the edit is applied or saved is queued behind it, and
    // stops it.
    Annulations::inscrire(
        QStringLiteral("Application au lot"), annulation,
        [leContexte, application, enTranches, continuite, retours] {
            if (!application->terminee)
                application->interrompue = true;
            lancer(restauration(application, true, leContexte, continuite, retours), enTranches);
        },
        [leContexte, application, enTranches, continuite, retours] {
            lancer(restauration(application, false, leContexte, continuite, retours), enTranches);
        });

    lancer(
        [application, leContexte, continuite, fini = std::move(fini)](const QDeadlineTimer& limite) {
            continuite->verifier();
            const auto finir = [&] {
                continuite->noter();
                application->terminee = true;
                if (fini)
                    fini();
                return true;
            };
            if (application->interrompue) {
                // Its undo is queued behind: nothing of it is saved, the undo writes the photos back.
                if (application->enregistrement)
                    leContexte->abandonnerLaSauvegarde();
                return finir();
            }
            const bool aAppliquer = !application->toutesAtteintes();
            if (!application->appliquer(limite, nullptr, {})) {
                continuite->noter();
                return false;
            }
            // The save starts with a slice of its own when this one has had its time.
            if (aAppliquer && limite.hasExpired()) {
                continuite->noter();
                return false;
            }
            application->enregistrement = true;
            if (!Enregistrement::avancer(*leContexte, limite)) {
                continuite->noter();
                return false;
            }
            return finir();
        },
        enTranches);
}

} // namespace ApplicationAuLot
