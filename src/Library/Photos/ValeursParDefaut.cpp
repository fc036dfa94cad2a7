// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/ValeursParDefaut.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/FileDesLots.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/LacherHorsDuFil.h"

#include <QDeadlineTimer>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>
#include <optional>

namespace {

// A photo text property and the default that fills it.
struct Paire {
    QString (Photo::*lire)() const;
    void (Photo::*ecrire)(const QString&);
    const char* propriete;
    QString defaut;
};

bool estVide(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

// The pairs whose trimmed default is not empty, in the order of the rule.
QList<Paire> pairesRetenues(const AppSettings* reglages)
{
    const AppSettings& r = reglages != nullptr ? *reglages : AppSettings::shared();
    const std::array toutes{
        Paire{&Photo::pseudonym, &Photo::setPseudonym, "pseudonym", r.defaultPseudonym().trimmed()},
        Paire{&Photo::credit, &Photo::setCredit, "credit", r.defaultCredit().trimmed()},
        Paire{&Photo::source, &Photo::setSource, "source", r.defaultSource().trimmed()},
        Paire{&Photo::copyright, &Photo::setCopyright, "copyright", r.defaultCopyright().trimmed()},
    };
    QList<Paire> paires;
    for (const Paire& paire : toutes)
        if (!paire.defaut.isEmpty())
            paires.push_back(paire);
    return paires;
}

int remplir(const QList<std::shared_ptr<Photo>>& photos, const QList<Paire>& paires)
{
    if (paires.isEmpty())
        return 0;
    const auto aRemplir = [&](const Photo& photo) {
        return std::any_of(
            paires.cbegin(), paires.cend(), [&](const Paire& paire) { return estVide((photo.*paire.lire)()); });
    };
    QList<std::shared_ptr<Photo>> selection;
    for (const auto& photo : photos)
        if (photo && aRemplir(*photo))
            selection.push_back(photo);

    int changees = 0;
    Annulations::suivre(selection, [&] {
        for (const auto& photo : std::as_const(selection)) {
            bool changee = false;
            for (const Paire& paire : paires)
                if (estVide(((*photo).*paire.lire)())) {
                    ((*photo).*paire.ecrire)(paire.defaut);
                    changee = true;
                }
            if (changee)
                ++changees;
        }
    });
    return changees;
}

// Photos fetched and filled per step of the fill in slices.
constexpr qsizetype parEtape = 100;

// The fill of a whole library as a batch work: the main context's pending changes saved, the
// photos with an empty field found by an actor in what the store holds, then those photos filled
// in the main context a few hundred at a time, each checked again there (a text given meanwhile
// stays), each part saved in slices before the next.
class RemplissageEnTranches {
public:
    RemplissageEnTranches(ModelContext& principal, QList<Paire> paires)
        : conteneur(principal.container().weak_from_this()), paires(std::move(paires))
    {
    }

    // One slice; true once done. A failed read stops the fill; a failed save leaves the changes
    // pending in the context, as the fill of the whole library does.
    bool avancer(const QDeadlineTimer& limite)
    {
        const std::shared_ptr<ModelContainer> vivant = conteneur.lock();
        if (!vivant) {
            lacher();
            return true;
        }
        ModelContext& contexte = vivant->mainContext();
        try {
            switch (etape) {
            case Etape::enregistrer:
                if (!enregistrerCeQuiAttend(contexte, limite))
                    return false;
                etape = Etape::chercher;
                [[fallthrough]];
            case Etape::chercher:
                if (!chercher(contexte, limite))
                    return false;
                etape = Etape::remplir;
                [[fallthrough]];
            case Etape::remplir:
                // Each part saved before the next is filled: the context's fetches look through
                // its pending changes, which would grow to the whole library.
                for (;;) {
                    if (aEnregistrer && !enregistrerCeQuiAttend(contexte, limite))
                        return false;
                    aEnregistrer = false;
                    if (suivante >= trouvees.size())
                        return true;
                    if (limite.hasExpired())
                        return false;
                    aEnregistrer = remplirLesSuivantes(contexte);
                }
            }
        } catch (const ErreurDeStockage&) {
            lacher();
        }
        return true;
    }

private:
    enum class Etape { enregistrer, chercher, remplir };

    // A slice of the save of what the context holds unsaved: before the actor reads the store,
    // then after each part filled. True once nothing is pending, or once that save failed (its
    // changes stay pending for the next save; the photos are checked again in the context before
    // any is filled).
    static bool enregistrerCeQuiAttend(ModelContext& contexte, const QDeadlineTimer& limite)
    {
        try {
            return !contexte.hasChanges() || contexte.sauvegarderEnTranches(limite);
        } catch (const ErreurDeStockage&) {
            return true;
        }
    }

    // The actor's search, started at the first call; true once its result is in `trouvees`.
    // Throws its failure.
    bool chercher(ModelContext& contexte, const QDeadlineTimer& limite)
    {
        if (!futur) {
            QStringList proprietes{QStringLiteral("identifier")};
            for (const Paire& paire : std::as_const(paires))
                proprietes.push_back(QString::fromLatin1(paire.propriete));
            acteur = std::make_unique<ActeurDeModele>(
                contexte.container().shared_from_this(), QStringLiteral("pictavo.valeursParDefaut"));
            futur = acteur->executer([resultat = resultat, proprietes](ModelContext& sien) {
                const std::lock_guard tenue(resultat->verrou);
                try {
                    for (const QList<QVariant>& rangee : sien.fetchValues<Photo>(proprietes))
                        if (std::any_of(rangee.cbegin() + 1, rangee.cend(),
                                [](const QVariant& valeur) { return estVide(valeur.toString()); }))
                            resultat->identifiants.push_back(rangee.constFirst().toUuid());
                } catch (...) {
                    resultat->echec = std::current_exception();
                }
            });
        }
        if (!futur->isFinished()) {
            if (!limite.isForever())
                return false;
            futur->waitForFinished();
        }
        lacher();
        const std::lock_guard tenue(resultat->verrou);
        if (resultat->echec)
            std::rethrow_exception(resultat->echec);
        trouvees = std::move(resultat->identifiants);
        return true;
    }

    // Fills the next part; whether a photo changed.
    bool remplirLesSuivantes(ModelContext& contexte)
    {
        const QList<QUuid> partie = trouvees.mid(suivante, parEtape);
        QHash<QUuid, qsizetype> rang;
        rang.reserve(partie.size());
        for (qsizetype i = 0; i < partie.size(); ++i)
            rang.insert(partie.at(i), i);
        QList<std::shared_ptr<Photo>> photos = contexte.fetch<Photo>(QSet<QUuid>(partie.cbegin(), partie.cend()));
        std::sort(photos.begin(), photos.end(),
            [&rang](const auto& a, const auto& b) { return rang.value(a->identifier()) < rang.value(b->identifier()); });
        suivante += partie.size();
        return remplir(photos, paires) > 0;
    }

    // Lets go of the actor on the thread of such releases: it joins its thread and closes its
    // connection.
    void lacher()
    {
        if (!acteur)
            return;
        auto boite = std::make_shared<std::unique_ptr<ActeurDeModele>>(std::move(acteur));
        LacherHorsDuFilDetail::surLeFilDesLachers([boite] { boite->reset(); });
    }

    // What the actor hands over, under a lock of its own.
    struct Resultat {
        std::mutex verrou;
        QList<QUuid> identifiants;
        std::exception_ptr echec;
    };

    std::weak_ptr<ModelContainer> conteneur;
    QList<Paire> paires;
    Etape etape = Etape::enregistrer;
    std::unique_ptr<ActeurDeModele> acteur;
    std::optional<QFuture<void>> futur;
    std::shared_ptr<Resultat> resultat = std::make_shared<Resultat>();
    QList<QUuid> trouvees;
    qsizetype suivante = 0;
    bool aEnregistrer = false;
};

} // namespace

int appliquerLesValeursParDefaut(const QList<std::shared_ptr<Photo>>& photos, const AppSettings* reglages)
{
    return remplir(photos, pairesRetenues(reglages));
}

void appliquerLesValeursParDefautATout(ModelContext& contexte, const AppSettings* reglages)
{
    QList<std::shared_ptr<Photo>> photos;
    try {
        photos = contexte.fetch<Photo>();
    } catch (const ErreurDeStockage&) {
        return;
    }
    if (appliquerLesValeursParDefaut(photos, reglages) == 0)
        return;
    try {
        contexte.save();
    } catch (const ErreurDeStockage&) {
    }
}

void remplirLesValeursParDefautEnTranches(ModelContext& contexte, const AppSettings* reglages)
{
    QList<Paire> paires = pairesRetenues(reglages);
    if (paires.isEmpty())
        return;
    if (!contexte.estPrincipal()) {
        appliquerLesValeursParDefautATout(contexte, reglages);
        return;
    }
    auto travail = std::make_shared<RemplissageEnTranches>(contexte, std::move(paires));
    FileDesLots::ajouter([travail](const QDeadlineTimer& limite) { return travail->avancer(limite); });
}

const QString& ValeursParDefautChangees::nom()
{
    static const QString texte = QStringLiteral("ValeursParDefautChangees");
    return texte;
}

ValeursParDefautChangees& ValeursParDefautChangees::centre()
{
    static ValeursParDefautChangees instance;
    return instance;
}

void ValeursParDefautChangees::poster()
{
    Q_EMIT centre().recue();
}
