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
#include <utility>
#include <vector>

namespace ApplicationAuLot {

namespace {

// Records are checked against the time limit every so many.
constexpr qsizetype pas = 16;

// Snapshots of more photos than this are let go on a worker.
constexpr size_t lachesSurPlaceAuPlus = 256;

// The photos of one application, with their values before it and after it, taken photo by photo
// as the application goes (the undo and the redo come after it).
struct Etats {
    QList<std::shared_ptr<Photo>> photos;
    std::vector<QUuid> ids;
    std::vector<EtatAvantLot> avant;
    std::vector<EtatAvantLot> apres;

    Etats() = default;
    Etats(const Etats&) = delete;
    Etats& operator=(const Etats&) = delete;
    // The step goes when a new edit drops the undone one or the stack drops its oldest: the values
    // of a large batch (tens of thousands of lists and texts) are freed on a worker, so that the
    // main thread does not pay for them in the middle of the next edit. They hold plain values,
    // shared with the photos only through Qt's thread-safe counts; the photos stay here.
    ~Etats()
    {
        QThreadPool* reserve = QThreadPool::globalInstance();
        if (avant.size() <= lachesSurPlaceAuPlus || reserve == nullptr || QCoreApplication::instance() == nullptr)
            return;
        auto valeurs = std::make_shared<std::pair<std::vector<EtatAvantLot>, std::vector<EtatAvantLot>>>(
            std::move(avant), std::move(apres));
        lancerSurLaReserve(*reserve, [valeurs] {
            valeurs->first = {};
            valeurs->second = {};
        });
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

// Runs `travail` as a batch work: later, in slices, or now with everything queued before it.
void lancer(FileDesLots::Travail travail, bool enTranches)
{
    FileDesLots::ajouter(std::move(travail));
    if (!enTranches)
        FileDesLots::terminer();
}

// The work that writes `valeurs` (the states before or after) back into the photos, then saves.
FileDesLots::Travail restauration(std::shared_ptr<const Etats> etats, bool versAvant, ModelContext* contexte,
    std::shared_ptr<Continuite> continuite, const SuiviDesRetours& retours)
{
    struct Avancement {
        qsizetype suivante = 0;
        bool relues = false;
        bool revenues = false;
        QHash<QUuid, std::shared_ptr<Photo>> remplacantes;
    };
    auto avancement = std::make_shared<Avancement>();
    return [etats = std::move(etats), versAvant, contexte, avancement, continuite = std::move(continuite), retours](
               const QDeadlineTimer& limite) {
        continuite->verifier();
        // Only the photos the application reached, should it have stopped short.
        const qsizetype nombre = std::min({etats->photos.size(), qsizetype(etats->ids.size()),
            qsizetype(etats->avant.size()), qsizetype(etats->apres.size())});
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
                if (nombre != etats->photos.size())
                    continuite->rompue = true;
                if (retours.debut)
                    retours.debut();
                // A photo that left the context since is found again by its identifier; one gone is skipped.
                QSet<QUuid> parties;
                for (qsizetype i = 0; i < nombre; ++i)
                    if (etats->photos[i]->modelContext() != contexte)
                        parties.insert(etats->ids[size_t(i)]);
                for (const std::shared_ptr<Photo>& photo : photosAvecIdentifiants(parties, *contexte).valeurOu({}))
                    avancement->remplacantes.insert(photo->identifier(), photo);
            }
            const std::vector<EtatAvantLot>& valeurs = versAvant ? etats->avant : etats->apres;
            aRestaurer = avancement->suivante < nombre;
            while (avancement->suivante < nombre) {
                const qsizetype i = avancement->suivante++;
                Photo* photo = etats->photos[i].get();
                if (photo->modelContext() != contexte) {
                    // Another record, or none: not the photos of the step as they were.
                    continuite->rompue = true;
                    photo = avancement->remplacantes.value(etats->ids[size_t(i)]).get();
                }
                if (photo != nullptr)
                    valeurs[size_t(i)].restaurerDans(*photo);
                if (avancement->suivante % pas == 0 && limite.hasExpired()) {
                    continuite->noter();
                    return false;
                }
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
    // Every value of the tables: the undo puts back what the photos held, touched by the entry or not.
    const quint32 champs = EtatAvantLot::tousLesChamps;
    ModelContext* leContexte = &contexte;

    // Registered first: an undo asked while the edit is applied or saved is queued behind it.
    Annulations::inscrire(
        QStringLiteral("Application au lot"), annulation,
        [leContexte, etats, enTranches, continuite, retours] {
            lancer(restauration(etats, true, leContexte, continuite, retours), enTranches);
        },
        [leContexte, etats, enTranches, continuite, retours] {
            lancer(restauration(etats, false, leContexte, continuite, retours), enTranches);
        });

    auto suivante = std::make_shared<qsizetype>(0);
    lancer(
        [etats, valeurs, champs, leContexte, suivante, continuite, fini = std::move(fini)](
            const QDeadlineTimer& limite) {
            continuite->verifier();
            const qsizetype nombre = etats->photos.size();
            const bool aAppliquer = *suivante < nombre;
            while (*suivante < nombre) {
                const qsizetype i = (*suivante)++;
                Photo& photo = *etats->photos[i];
                etats->ids.push_back(photo.identifier());
                etats->avant.push_back(EtatAvantLot::capturer(photo, champs));
                valeurs.apply(photo);
                etats->apres.push_back(EtatAvantLot::capturer(photo, champs));
                if (*suivante % pas == 0 && limite.hasExpired()) {
                    continuite->noter();
                    return false;
                }
            }
            // The save starts with a slice of its own when this one has had its time.
            const bool enregistre
                = !(aAppliquer && limite.hasExpired()) && Enregistrement::avancer(*leContexte, limite);
            continuite->noter();
            if (!enregistre)
                return false;
            if (fini)
                fini();
            return true;
        },
        enTranches);
}

} // namespace ApplicationAuLot
