// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/EnvoiCoordinator.h"

#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/FichiersDEnvoi.h"
#include "Sending/ServeursDEnvoi.h"
#include "platform/Threads/GroupeBorne.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Carries a batch of photos from the checks that can refuse it to the counts shown while it runs.
// start either turns the batch down through refuser, or resets the state and launches a task
// around executerLeLot. That coroutine registers the items in packets, has their files measured on
// another thread, lets the workers run beside a periodic refresh, then hands over to terminer.
// elements_ keeps the order of the batch, while photos and compteurs are looked up by photo
// identifier and homonymes by position in elements_.
int& compteurDesEnvois()
{
    // One count shared by the coordinators of the process; it has no lock, so it stays on the main
    // thread.
    static int compteur = 0;
    return compteur;
}

// A batch of 600 photos is prepared as 250, 250 and 100, and the main loop gets a turn after each
// packet.
constexpr qsizetype taillePaquet = 250;

// Plain paths taken from a photo on the main thread, so that the measuring thread never touches a
// Photo.
struct Fichiers {
    QUuid id;
    QString principal;
    std::optional<QString> jumeau;
};

} // namespace

EnvoiCoordinator::EnvoiCoordinator()
    : EnvoiCoordinator(fabriquesDeDestination(), ServeursDEnvoi::shared(), Horloge::systeme())
{
}

// The three references are kept, not owned: what they refer to must outlive the coordinator.
EnvoiCoordinator::EnvoiCoordinator(RegistreDeDestinations& registre, ServeursDEnvoi& serveurs, Horloge& horloge)
    : registre(registre), serveurs(serveurs), horloge(horloge), dernierEnregistrement(horloge.maintenant())
{
}

EnvoiCoordinator::~EnvoiCoordinator()
{
    // Without this, a coordinator destroyed before terminer would leave the process count one too
    // high.
    if (isRunning_)
        --compteurDesEnvois();
}

void EnvoiCoordinator::changerElement(qsizetype index, const std::function<void(ElementDEnvoi&)>& changement)
{
    // The change is made on a copy, so that it can be compared with the current item before any
    // observer is told.
    ElementDEnvoi element = elements_.at(index);
    changement(element);
    if (element == elements_.at(index))
        return;
    champs.modifier(Champ::elements, [&] { elements_[index] = std::move(element); });
}

#define PICTAVO_DEFINITIONS_DE_L_ENVOI(nom, Setter, Type)   \
    PICTAVO_DEFINIR_LA_LECTURE(EnvoiCoordinator, nom, Type) \
    PICTAVO_DEFINIR_L_ECRITURE(EnvoiCoordinator, nom, Setter, Type)
// Expands to the getter and setter of each field in the header's list. isRunning and
// barreDesEchecsMasquee are not in that list and are written out below.
PICTAVO_CHAMPS_DE_L_ENVOI(PICTAVO_DEFINITIONS_DE_L_ENVOI)
#undef PICTAVO_DEFINITIONS_DE_L_ENVOI

bool EnvoiCoordinator::isRunning() const
{
    return champs.lire(Champ::isRunning, isRunning_);
}

void EnvoiCoordinator::setIsRunning(bool enCours)
{
    // The count moves only when the value really changes: setting true twice adds one, not two.
    if (champs.changer(Champ::isRunning, isRunning_, enCours))
        compteurDesEnvois() += enCours ? 1 : -1;
}

bool EnvoiCoordinator::barreDesEchecsMasquee() const
{
    return champs.lire(Champ::barreDesEchecsMasquee, barreDesEchecsMasquee_);
}

void EnvoiCoordinator::setBarreDesEchecsMasquee(bool masquee)
{
    champs.changer(Champ::barreDesEchecsMasquee, barreDesEchecsMasquee_, masquee);
}

int EnvoiCoordinator::compteurDEnvois()
{
    return compteurDesEnvois();
}

int EnvoiCoordinator::nombreDeTravailleurs(ProtocoleDEnvoi protocole)
{
    switch (protocole) {
    case ProtocoleDEnvoi::sftp:
    case ProtocoleDEnvoi::ftp: return 2;
    case ProtocoleDEnvoi::s3: return 4;
    case ProtocoleDEnvoi::webdav: return 3;
    }
    // Reached only by a value outside the cases above, which gets a single worker.
    return 1;
}

void EnvoiCoordinator::reprendreAZero(const ServeurDEnvoi& serveur)
{
    // On a retry, the argument refers to the value held in serveur_ itself. Emptying serveur_
    // before this line would leave the reference dangling.
    setServeur(serveur);
    setArretDemande(false);
    // A new flag, not the old one lowered: each worker keeps a shared pointer to the flag of its
    // own batch, and a raised one must stay raised for it.
    drapeau = std::make_shared<DrapeauDAnnulation>();
    photos.clear();
    compteurs.clear();
    // The keys are positions, so an entry left from the previous batch would fail an unrelated
    // item of this one.
    homonymes.clear();
    setElements({});
    setOctetsTotaux(0);
    setOctetsEnvoyes(0);
    setTermines(0);
    setEchecs(0);
    setAnnules(0);
    setDebit(0);
    prochainIndex = 0;
}

void EnvoiCoordinator::refuser(
    const QString& message, const QList<std::shared_ptr<Photo>>& liste, const ServeurDEnvoi& serveur)
{
    // The refused batch replaces the previous one: the detail names its server, and its photos
    // stay there as not sent, for a retry once the cause is mended.
    reprendreAZero(serveur);
    QList<ElementDEnvoi> elements;
    for (const std::shared_ptr<Photo>& photo : liste) {
        // relancerLesEchecs finds the photos to send again through this table.
        photos.insert(photo->identifier(), photo);
        elements.append(
            ElementDEnvoi{photo->identifier(), photo->fileName(), 0, 0, ElementDEnvoi::Etat::annule(), 0});
    }
    setElements(elements);
    setAnnules(elements.size());
    setStartedAt(std::nullopt);
    setFatalMessage(message);
    // Nothing sent, nothing failed, interrupted: a refusal of three photos gives 0, 0 and 3 not
    // sent. isRunning_ was never set, so a retry can start at once.
    setDernierBilan(BilanDeLot::nouveau(0, 0, true, elements.size()));
}

void EnvoiCoordinator::start(const QList<std::shared_ptr<Photo>>& liste, const ServeurDEnvoi& serveur,
    const AppSettings& reglages, const JeuDeChamps& jeu)
{
    if (isRunning_ || liste.isEmpty())
        return;
    // The outcome of the previous batch goes before the checks, since refuser writes its own
    // message and summary.
    setDernierBilan(std::nullopt);
    setFatalMessage(std::nullopt);
    setBarreDesEchecsMasquee(false);
    if (!registre.contient(serveur.protocole)) {
        refuser(ErreurDEnvoi::protocoleIndisponible(serveur.protocole).message(), liste, serveur);
        return;
    }
    // Credentials never go to a host the user has not recognised: the connection test shows the
    // fingerprint of a first contact and records it once the user accepts it.
    if (serveur.protocole == ProtocoleDEnvoi::sftp && serveur.empreinteDeLHote.isEmpty()) {
        refuser(traduire(u"La clé de ce serveur n'a pas encore été acceptée. Lancez le test de connexion dans "
                         u"la fiche du serveur et acceptez son empreinte avant d'envoyer."_s),
            liste, serveur);
        return;
    }
    SecretsDuServeur secrets;
    try {
        // Secrets are fetched before the state is reset. Only an ErreurDEnvoi becomes a refusal;
        // another exception reaches the caller with isRunning_ still false.
        secrets = serveurs.secretsPourSeConnecter(serveur);
    } catch (const ErreurDEnvoi& erreur) {
        refuser(erreur.message(), liste, serveur);
        return;
    }

    reprendreAZero(serveur);
    setStartedAt(horloge.maintenant());
    setIsRunning(true);

    // The task and each worker share this one constant object, so it lives until the last of them
    // ends. The settings are held by bare pointer and are not kept alive by it. The fresh UUID
    // gives each batch a work folder of its own.
    auto lancement = std::make_shared<const Lancement>(Lancement{liste, &reglages, jeu, serveur, secrets,
        QDir(dossierDEnvoi()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())});
    dossierDuLot = lancement->dossier;
    dernierEnregistrement = horloge.maintenant();
    modificationsEnAttente = 0;

    // The task is stored in the coordinator, so a strong pointer captured here would make a cycle.
    // The task locks it on starting and holds it to the end, which keeps `this` valid in
    // executerLeLot. The weak pointer is empty unless a shared_ptr owns the coordinator.
    std::weak_ptr<EnvoiCoordinator> faible = weak_from_this();
    Q_ASSERT(!faible.expired());
    tache_.emplace([faible, lancement](std::stop_token jeton) -> QCoro::Task<void> {
        const std::shared_ptr<EnvoiCoordinator> moi = faible.lock();
        if (!moi)
            co_return;
        auto lot = moi->executerLeLot(lancement, std::move(jeton));
        co_await std::move(lot);
    });
}

QCoro::Task<void> EnvoiCoordinator::executerLeLot(std::shared_ptr<const Lancement> lancement, std::stop_token jeton)
{
    // Preparation in packets, with a turn of the main loop after each.
    QHash<QString, QString> nomsDistants;
    for (qsizetype debut = 0; debut < lancement->photos.size(); debut += taillePaquet) {
        // The first packet is prepared even after a stop, so the batch has items to show as
        // stopped.
        if (debut > 0 && drapeau->leve())
            break;
        preparerLePaquet(lancement->photos.mid(debut, taillePaquet), *lancement->reglages, nomsDistants);
        co_await ceder();
    }

    // Sizes, measured off the main thread; a stop does not interrupt it.
    QList<Fichiers> prepares;
    prepares.reserve(elements_.size());
    for (const ElementDEnvoi& element : std::as_const(elements_)) {
        const std::shared_ptr<Photo>& photo = photos.value(element.id);
        const std::optional<QUrl> jumeau = photo->companionURL();
        prepares.append({element.id, photo->filePath(), jumeau ? std::optional(jumeau->toLocalFile()) : std::nullopt});
    }
    // The closure owns its list and uses neither the coordinator nor the photos, as it runs on
    // another thread.
    auto mesure = [prepares = std::move(prepares)] {
        QList<std::pair<QUuid, qint64>> tailles;
        tailles.reserve(prepares.size());
        for (const Fichiers& f : prepares) {
            qint64 somme = 0;
            for (const QString& fichier : fichiersAEnvoyer(f.principal, f.jumeau))
                somme += tailleDuFichierLocal(fichier);
            tailles.append({f.id, somme});
        }
        return tailles;
    };
    QFuture<QList<std::pair<QUuid, qint64>>> futur = surUnFil(std::move(mesure));
    const QList<std::pair<QUuid, qint64>> tailles = co_await futur;
    // Sizes come back by identifier; this table finds each item without searching the list for
    // every result.
    QHash<QUuid, qsizetype> positions;
    for (qsizetype i = 0; i < elements_.size(); ++i)
        positions.insert(elements_.at(i).id, i);
    for (const auto& [id, taille] : tailles) {
        if (const auto position = positions.constFind(id); position != positions.cend())
            changerElement(*position, [taille](ElementDEnvoi& e) { e.taille = taille; });
    }
    qint64 total = 0;
    for (const ElementDEnvoi& element : std::as_const(elements_))
        total += element.taille;
    // A first figure, from the user's own files. Each worker later corrects it by the difference
    // with its copies: a total of 1000 with an item measured at 200 whose copies weigh 210 becomes
    // 1010.
    setOctetsTotaux(total);

    QDir().mkpath(lancement->dossier);

    TachePrincipale<void> rafraichissement([this](std::stop_token arret) { return rafraichir(std::move(arret)); });
    {
        // The limit equals the number of workers added, so they can all run at once: four for S3.
        GroupeBorne<bool> groupe(nombreDeTravailleurs(lancement->serveur.protocole), jeton);
        for (int i = 0; i < nombreDeTravailleurs(lancement->serveur.protocole); ++i)
            groupe.ajouter(
                [this, lancement](std::stop_token arret) { return travailleur(lancement, std::move(arret)); });
        // Waits until every worker has ended; the values they return are not used.
        while (co_await groupe.suivant()) {
        }
    }
    // The refresh ends before the batch does: nothing of it may wake once the coordinator is gone.
    rafraichissement.annuler();
    // Cancelling only asks: the wait makes sure the refresh, which holds a bare `this`, is over
    // before terminer settles the counts.
    co_await rafraichissement;
    terminer(lancement->dossier);
}

void EnvoiCoordinator::preparerLePaquet(
    const QList<std::shared_ptr<Photo>>& paquet, const AppSettings& reglages, QHash<QString, QString>& nomsDistants)
{
    (void)appliquerLesValeursParDefaut(paquet, &reglages);
    for (const std::shared_ptr<Photo>& photo : paquet) {
        const QUuid id = photo->identifier();
        photos.insert(id, photo);
        // Taken before the append, so it is the position the new item is about to get.
        const qsizetype index = elements_.size();
        champs.modifier(Champ::elements, [&] {
            elements_.append(ElementDEnvoi{id, photo->fileName(), 0, 0, ElementDEnvoi::Etat::enAttente(), 0});
        });
        compteurs.insert(id, std::make_shared<CompteurDOctets>());
        // Every file of a batch goes into one remote folder: a later photo whose file bears the
        // name of an earlier one's would silently replace it there.
        const std::optional<QUrl> jumeau = photo->companionURL();
        const QStringList noms
            = nomsDistantsPrevus(photo->filePath(), jumeau ? std::optional(jumeau->toLocalFile()) : std::nullopt);
        for (const QString& nom : noms) {
            // Names are compared without case, so IMG_1.JPG and img_1.jpg clash. The later item is
            // kept in the list, and the worker that takes it marks it failed.
            if (const auto premier = nomsDistants.constFind(nom.toCaseFolded()); premier != nomsDistants.cend()) {
                homonymes.insert(index, *premier);
                break;
            }
        }
        // Names are recorded only once all of them were found free. A photo's own files therefore
        // never clash with each other, and a photo that will not be sent reserves no name.
        if (!homonymes.contains(index)) {
            for (const QString& nom : noms)
                nomsDistants.insert(nom.toCaseFolded(), photo->fileName());
        }
    }
}

QCoro::Task<void> EnvoiCoordinator::rafraichir(std::stop_token jeton)
{
    // Both references live here across the turns, and rafraichirUneFois moves them forward when it
    // measures a rate.
    Horloge::Instant instantDeReference = horloge.maintenant();
    qint64 octetsDeReference = 0;
    while (isRunning_ && !jeton.stop_requested()) {
        // The end of the batch stops the refresh and takes the last counts itself.
        try {
            co_await dormir(100ms, jeton, horloge);
        } catch (const TacheAnnulee&) {
            co_return;
        }
        rafraichirUneFois(instantDeReference, octetsDeReference);
    }
}

void EnvoiCoordinator::rafraichirUneFois(Horloge::Instant& instantDeReference, qint64& octetsDeReference)
{
    const qint64 somme = releverLesCompteurs();
    setOctetsEnvoyes(somme);
    enregistrerSiBesoin(false);

    const Horloge::Instant maintenant = horloge.maintenant();
    const double ecoule = std::chrono::duration<double>(maintenant - instantDeReference).count();
    // Bytes and saves are handled at every turn, but a rate needs at least one second. The
    // references stay put until then, so the interval keeps growing.
    if (ecoule < 1.0)
        return;
    const double rythme = double(somme - octetsDeReference) / ecoule;
    // The first rate is taken whole, later ones are smoothed: from 10 MB/s, a measure of 20 MB/s
    // gives 0.3 × 20 + 0.7 × 10 = 13 MB/s.
    setDebit(debit_ == 0 ? rythme : 0.3 * rythme + 0.7 * debit_);
    instantDeReference = maintenant;
    octetsDeReference = somme;
}

qint64 EnvoiCoordinator::releverLesCompteurs()
{
    qint64 somme = 0;
    for (qsizetype i = 0; i < elements_.size(); ++i) {
        const ElementDEnvoi& element = elements_.at(i);
        const std::shared_ptr<CompteurDOctets> compteur = compteurs.value(element.id);
        // Held between 0 and the item's size: a counter at 1200 for an item of 1000 counts as
        // 1000, and a missing counter as 0.
        const qint64 valeur = std::min(compteur ? compteur->valeur() : 0, std::max<qint64>(element.taille, 0));
        // `element` refers into the list that changerElement may replace, so it is not read after
        // this call.
        if (valeur != element.envoyes)
            changerElement(i, [valeur](ElementDEnvoi& e) { e.envoyes = valeur; });
        somme += valeur;
    }
    return somme;
}
