// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"

#include "Files/ImageFileService.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PresenceDesFichiers.h"
#include "Metadata/RelectureDesRetouches.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Service/SynchronisationDesReglages.h"
#include "Views/Browsing/JustifiedRows.h"
#include "Views/Browsing/OuvrirAvec.h"
#include "Views/Browsing/RevisionsDesVignettes.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/BannieresDuSuivi.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/FileSerie.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QSet>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The facts of an image file, tidied.
ImageFileService::FileFacts lireLesFaits(const QString& chemin)
{
    auto faits = ImageFileService::readFacts(chemin);
    faits.normalize();
    return faits;
}

// With no earlier instant the pass is due at once. The comparison is strict: for a 5000 ms
// interval, a call exactly 5000 ms later is still too early and one at 5001 ms goes through.
bool plusVieuxQue(const std::optional<Horloge::Instant>& dernier, Horloge::Instant maintenant, Horloge::Duree duree)
{
    return !dernier || maintenant - *dernier > duree;
}

} // namespace

// The disk queue exists from the start, while the reader waits for the first pass that needs it.
// The default foreground action can be replaced through setAuPremierPlan.
SuiviDesFichiers::SuiviDesFichiers(RootView& etat, ModelContext& contexte, Horloge& horloge, QObject* parent)
    : QObject(parent), etat(etat), contexte(contexte), horloge(horloge),
      auPremierPlan([] { SynchronisationDesReglages::shared().auPremierPlan(); }),
      disque(std::make_unique<FileSerie>(u"pictavo.suivi-des-fichiers"_s, QThread::LowPriority))
{
}

SuiviDesFichiers::~SuiviDesFichiers()
{
    // The passes stop at their next await; the queue then finishes the work it holds.
    taches.clear();
    // The workers go only after the tasks, whose coroutines hold `this` and use both of them.
    disque.reset();
    lecteur.reset();
}

bool SuiviDesFichiers::occupe()
{
    // Finished tasks stay in the vector until they are pruned here or in lancer, so its size alone
    // would not tell whether a pass is going.
    std::erase_if(taches, [](const TachePrincipale<void>& t) { return t.estFinie(); });
    return !taches.empty();
}

void SuiviDesFichiers::lancerLeLecteur()
{
    // Made on first use and kept, so the presence check and the sweep share one reader over the
    // container of `contexte`.
    if (!lecteur)
        lecteur = std::make_unique<ActeurDeModele>(
            contexte.container().shared_from_this(), u"pictavo.presence-des-fichiers"_s, QThread::LowPriority);
}

void SuiviDesFichiers::lancer(std::function<QCoro::Task<void>(std::stop_token)> corps)
{
    // Pruning before adding keeps the vector from growing with each return to the application.
    std::erase_if(taches, [](const TachePrincipale<void>& t) { return t.estFinie(); });
    taches.emplace_back(std::move(corps));
}

void SuiviDesFichiers::retrouverLesFichiers(const QList<std::shared_ptr<Photo>>& photos)
{
    // An empty list shows no banner, and photos.front() below relies on this test.
    if (photos.isEmpty())
        return;
    int trouvees = 0;
    for (const auto& photo : photos)
        if (photo->retrouverLeFichier())
            ++trouvees;
    if (trouvees > 0)
        (void)Enregistrement::save(contexte); // a failure is recorded and shown by Enregistrement
    // The banner is set even when nothing was found. With 2 of 3 photos relinked it gets 2, 3 and
    // the first photo's name; with 0 of 3 nothing is saved but it still gets 0 and 3.
    etat.setBanner(BannieresDuSuivi::reliaison(trouvees, int(photos.size()), photos.front()->fileName()));
}

void SuiviDesFichiers::controlerLaPresence()
{
    const auto maintenant = horloge.maintenant();
    if (!plusVieuxQue(dernierControleDePresence, maintenant, intervalleDePresence))
        return;
    // Noted before the work starts, so the interval runs from one start to the next and a second
    // call during a long check is turned away by the same test.
    dernierControleDePresence = maintenant;
    if (etat.bibliotheque().photos().isEmpty())
        return;
    lancerLeLecteur();
    lancer([this](std::stop_token jeton) -> QCoro::Task<void> {
        // The three columns read on the worker, without a record made, and the disk asked there.
        auto travail = lecteur->executer(&PresenceDesFichiers::lireLesEcarts, jeton);
        QHash<QUuid, bool> ecarts = co_await travail;
        // This has to precede any use of `contexte`: the stop may have been requested while the
        // worker was reading, and what `this` leads to may then be gone.
        verifierLAnnulation(jeton);
        (void)co_await PresenceDesFichiers::appliquer(contexte, std::move(ecarts), jeton);
        verifierLAnnulation(jeton);
        // A stopped pass leaves at one of the checks above and never emits this.
        Q_EMIT presenceControlee();
    });
}

void SuiviDesFichiers::appliquerLesDimensions(Photo& photo, qint64 largeur, qint64 hauteur, qint64 taille)
{
    // Both sides are needed together, so an unreadable file, which gives zeros, leaves the stored
    // size and orientation as they were. For 0 × 0 pixels and 1200 bytes only the file size
    // changes.
    if (largeur > 0 && hauteur > 0) {
        photo.setPixelWidth(largeur);
        photo.setPixelHeight(hauteur);
        ++dimensionsGeneration;
        photo.setOrientation(orientationDepuisPixels(largeur, hauteur));
    }
    if (taille > 0)
        photo.setFileSize(taille);
}

void SuiviDesFichiers::relireLesFichiersModifies()
{
    const QStringList modifies = OuvrirAvec::fichiersModifies();
    if (modifies.isEmpty())
        return;
    // A set, because each photo of the library is looked up in it, up to twice.
    const QSet<QString> chemins(modifies.cbegin(), modifies.cend());
    // The loop holds its own copy of the list, so it does not depend on the library's list staying
    // unchanged while photos are modified.
    for (const auto liste = etat.bibliotheque().photos(); const auto& photo : liste) {
        const QString image = photo->imageURL().toLocalFile();
        // Either path may be the one handed out: the image read for a photo can be a different
        // file from its filePath.
        if (!chemins.contains(photo->filePath()) && !chemins.contains(image))
            continue;
        // Read right here on the calling thread, unlike the sweep's files; the one reading serves
        // both the retouch re-read and the dimensions.
        const auto faits = lireLesFaits(image);
        (void)RelectureDesRetouches::relire(photo, chemins, faits, image);
        appliquerLesDimensions(*photo, faits.pixelWidth, faits.pixelHeight, faits.fileSize);
        // Done whatever the facts say: pixels can change while the dimensions and file size stay
        // the same.
        RevisionsDesVignettes::partage().invalider(*photo);
    }
    (void)Enregistrement::save(contexte);
}

void SuiviDesFichiers::balayerLesVignettes()
{
    const auto maintenant = horloge.maintenant();
    // The sweep has its own instant, apart from the presence check's. The start-up chores call
    // this too: after a sweep at 0 s, a return to the application at 8 s starts none and one at 11
    // s does.
    if (!plusVieuxQue(dernierBalayageDesVignettes, maintenant, intervalleDeBalayage))
        return;
    dernierBalayageDesVignettes = maintenant;
    if (etat.bibliotheque().photos().isEmpty())
        return;
    lancerLeLecteur();
    lancer([this](std::stop_token jeton) -> QCoro::Task<void> {
        // The stored paths read on the worker, without a record made, and the files of every photo
        // listed there: a library's worth of them would take the main thread a long stretch.
        auto travail = lecteur->executer(
            [](ModelContext& lecture, std::stop_token arret) { return fichesDuBalayage(lecture, arret); }, jeton);
        // The lists are moved out of the future: the copy the await gives shares them, and the
        // future's own, left to its watcher, would be the last and be freed on the main thread.
        (void)co_await travail;
        FichesDuBalayage lues = travail.takeResult();
        // The window went meanwhile: a library's worth of lists is freed on a worker, not in a turn
        // of the main thread (where another library may be opening).
        if (jeton.stop_requested())
            (void)surUnFil([lues = std::move(lues)]() mutable { lues = {}; });
        // A stopped pass must leave here, since its lists have just been moved away.
        verifierLAnnulation(jeton);
        // There is no fiche when every photo is flagged missing; the pass then ends without the
        // refresh or its signal.
        if (lues.fiches.isEmpty())
            co_return;
        auto rafraichissement
            = rafraichirLesVignettesPerimees(std::move(lues.fiches), std::move(lues.urls), std::move(jeton));
        co_await rafraichissement;
    });
}

SuiviDesFichiers::FichesDuBalayage SuiviDesFichiers::fichesDuBalayage(ModelContext& lecture, std::stop_token arret)
{
    // The order of these names fixes the indices 0 to 3 read from each row below.
    const auto lignes
        = lecture.fetchValues<Photo>({u"identifier"_s, u"filePath"_s, u"companionPath"_s, u"fileIsMissing"_s});
    verifierLAnnulation(arret);
    FichesDuBalayage lues;
    lues.fiches.reserve(lignes.size());
    lues.urls.reserve(lignes.size());
    for (const auto& ligne : lignes) {
        const QUuid id = ligne[0].toUuid();
        const QString fichier = ligne[1].toString();
        const QString compagnon = ligne[2].toString();
        // The file whose pixels are read, as the photo's imageURL gives it.
        lues.urls.insert(id, QUrl::fromLocalFile(Photo::cheminDeLImage(fichier, compagnon)).toLocalFile());
        // A photo flagged missing keeps its entry in `urls` but gets no fiche, so it is never
        // looked at for staleness.
        if (ligne[3].toBool())
            continue;
        QStringList fichiers;
        for (const QString& chemin : {fichier, compagnon})
            if (!chemin.isEmpty())
                fichiers.push_back(chemin);
        // The fiche lists one path or two: an empty main or companion path is left out.
        lues.fiches.push_back({id, fichiers});
    }
    // Stopped meanwhile: freed here rather than on the main thread.
    verifierLAnnulation(arret);
    return lues;
}

QList<SuiviDesFichiers::Releve> SuiviDesFichiers::lireLesPerimees(
    const QList<VignettesPerimees::Fiche>& fiches, const QHash<QUuid, QString>& urls, double marge)
{
    QList<Releve> releves;
    for (const QUuid& id : VignettesPerimees::perimees(fiches, marge)) {
        const auto url = urls.constFind(id);
        // An id without a path still gives a reading, with zeros: the caller keeps the stored
        // dimensions but invalidates the thumbnail.
        if (url == urls.cend()) {
            releves.push_back({id});
            continue;
        }
        const auto faits = lireLesFaits(*url);
        releves.push_back({id, faits.pixelWidth, faits.pixelHeight, faits.fileSize});
    }
    return releves;
}

QCoro::Task<void> SuiviDesFichiers::rafraichirLesVignettesPerimees(
    QList<VignettesPerimees::Fiche> fiches, QHash<QUuid, QString> urls, std::stop_token jeton)
{
    // The closure owns both lists and captures nothing of this object, so the queue can finish it
    // while the object is being destroyed.
    auto travail
        = disque->executer([fiches = std::move(fiches),
                               urls = std::move(urls)] { return lireLesPerimees(fiches, urls, margeDesVignettes); },
            jeton);
    const QList<Releve> releves = co_await travail;
    verifierLAnnulation(jeton);
    if (!releves.isEmpty()) {
        // Readings are matched by identifier against the library as it is after the await: a photo
        // removed meanwhile is simply not met.
        QHash<QUuid, Releve> parId;
        for (const Releve& releve : releves)
            parId.insert(releve.id, releve);
        for (const auto liste = etat.bibliotheque().photos(); const auto& photo : liste) {
            const auto trouve = parId.constFind(photo->identifier());
            if (trouve == parId.cend())
                continue;
            appliquerLesDimensions(*photo, trouve->largeur, trouve->hauteur, trouve->taille);
            RevisionsDesVignettes::partage().invalider(*photo);
        }
        (void)Enregistrement::save(contexte);
    }
    // Emitted also when no photo was stale, in which case nothing was saved.
    Q_EMIT vignettesRafraichies();
}

void SuiviDesFichiers::retourDansLApp()
{
    // This step finishes, save included, before the next ones begin. The sweep and the presence
    // check only start their passes, so the settings action below can run while they are still
    // going.
    relireLesFichiersModifies();
    balayerLesVignettes();
    controlerLaPresence();
    auPremierPlan();
}
