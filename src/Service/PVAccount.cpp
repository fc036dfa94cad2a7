// SPDX-License-Identifier: GPL-3.0-or-later
// The account's fields, its cache, the reading of the account and of the offer, the language asked
// of the service and the message of an error.
#include "Service/PVAccount.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Service/FenetreDeConnexion.h"
#include "Service/JetonDeSession.h"
#include "platform/Defaults/UserDefaults.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace {
// Keeps the account's state in observed fields, filled from the keychain and the cached defaults
// at construction, then from the service's replies. A request goes through appeler, which runs it
// on a worker thread and resumes here, where the results are written through champs. refresh
// updates the balance and the cache; the readings of the offer end in appliquerOffre, whose
// announced languages then decide what langueUtilisable and langueAnnoncee answer.
const QString cleEmail = u"accountEmail"_s;
const QString cleCredits = u"accountCredits"_s;
} // namespace

PVAccount& PVAccount::shared()
{
    // Never destroyed: the account lives as long as the process.
    static PVAccount* const instance = new PVAccount(
        UserDefaults::standard(), JetonDeSession::trousseauDuJeton(), [] { return AppSettings::shared().serverURL(); });
    return *instance;
}

// Fills the fields directly, without going through champs. The reserved credits are not cached, so
// they stay at 0 until an account reading brings them.
PVAccount::PVAccount(UserDefaults& d, RangementDeSecrets& t, std::function<QUrl()> adresse, QObject* parent)
    : QObject(parent), defaults(d), trousseau(t), adresseDuService(std::move(adresse)),
      surfaceGoogle(std::make_shared<FenetreDeConnexion>())
{
    JetonLu lu = lireLeJeton(trousseau);
    token_ = std::move(lu.jeton);
    isSignedIn_ = token_.has_value();
    trousseauVerrouille_ = lu.verrouille;
    email_ = defaults.string(cleEmail).value_or(QString());
    credits_ = defaults.integer(cleCredits).value_or(0);
}

// Releasing `vie` here is what tells suspended tasks that the account is gone: they hold it
// weakly, and toujoursLa stops them when they resume.
PVAccount::~PVAccount() = default;

const QString& PVAccount::nomSessionOuverte()
{
    static const QString nom = u"PVAccount.sessionOuverte"_s;
    return nom;
}

// The public getters read through champs with the Champ of their field; the key and the member
// must match, or observers would follow the wrong field. Methods of the class read the members
// directly.
QString PVAccount::email() const
{
    return champs.lire(Champ::email, email_);
}
qint64 PVAccount::credits() const
{
    return champs.lire(Champ::credits, credits_);
}
qint64 PVAccount::reserved() const
{
    return champs.lire(Champ::reserved, reserved_);
}
bool PVAccount::isSignedIn() const
{
    return champs.lire(Champ::isSignedIn, isSignedIn_);
}
bool PVAccount::isWorking() const
{
    return champs.lire(Champ::isWorking, isWorking_);
}
std::optional<QString> PVAccount::lastError() const
{
    return champs.lire(Champ::lastError, lastError_);
}
std::optional<qint64> PVAccount::creditsOfferts() const
{
    return champs.lire(Champ::creditsOfferts, creditsOfferts_);
}
bool PVAccount::googleDisponible() const
{
    return champs.lire(Champ::googleDisponible, googleDisponible_);
}
bool PVAccount::appleDisponible() const
{
    return champs.lire(Champ::appleDisponible, appleDisponible_);
}
std::optional<QList<MetadataLanguage>> PVAccount::languesAnnoncees() const
{
    return champs.lire(Champ::languesAnnoncees, languesAnnoncees_);
}
QList<Avertissement> PVAccount::avertissements() const
{
    return champs.lire(Champ::avertissements, avertissements_);
}
bool PVAccount::awaitingCode() const
{
    return champs.lire(Champ::awaitingCode, awaitingCode_);
}
QString PVAccount::pendingEmail() const
{
    return champs.lire(Champ::pendingEmail, pendingEmail_);
}
QString PVAccount::pendingParrainage() const
{
    return champs.lire(Champ::pendingParrainage, pendingParrainage_);
}
std::optional<Parrainage> PVAccount::parrainage() const
{
    return champs.lire(Champ::parrainage, parrainage_);
}
std::optional<PVAccount::Bilan> PVAccount::bilanParrainage() const
{
    return champs.lire(Champ::bilanParrainage, bilanParrainage_);
}
std::optional<QString> PVAccount::token() const
{
    return champs.lire(Champ::token, token_);
}
bool PVAccount::trousseauVerrouille() const
{
    return champs.lire(Champ::trousseauVerrouille, trousseauVerrouille_);
}
bool PVAccount::attenteDuTrousseau() const
{
    return champs.lire(Champ::attenteDuTrousseau, attenteDuTrousseau_);
}

// The setters pass through champs.changer so that observers hear of the change; assigning the
// member alone would leave them with the old value.
void PVAccount::setCredits(qint64 credits)
{
    champs.changer(Champ::credits, credits_, credits);
}
void PVAccount::setReserved(qint64 reserved)
{
    champs.changer(Champ::reserved, reserved_, reserved);
}
void PVAccount::setEmail(QString email)
{
    champs.changer(Champ::email, email_, std::move(email));
}
void PVAccount::setWorking(bool enCours)
{
    champs.changer(Champ::isWorking, isWorking_, enCours);
}
void PVAccount::setLastError(std::optional<QString> message)
{
    champs.changer(Champ::lastError, lastError_, std::move(message));
}
void PVAccount::setAwaitingCode(bool attente)
{
    champs.changer(Champ::awaitingCode, awaitingCode_, attente);
}
void PVAccount::setPendingEmail(QString email)
{
    champs.changer(Champ::pendingEmail, pendingEmail_, std::move(email));
}
void PVAccount::setPendingParrainage(QString code)
{
    champs.changer(Champ::pendingParrainage, pendingParrainage_, std::move(code));
}
void PVAccount::setParrainage(std::optional<Parrainage> p)
{
    champs.changer(Champ::parrainage, parrainage_, std::move(p));
}
void PVAccount::setBilanParrainage(std::optional<Bilan> b)
{
    champs.changer(Champ::bilanParrainage, bilanParrainage_, std::move(b));
}

void PVAccount::setSignedIn(std::optional<QString> token)
{
    // Taken before the token is moved away on the next line.
    const bool present = token.has_value();
    champs.changer(Champ::token, token_, std::move(token));
    // Changed after the token, so that code reacting to isSignedIn finds token_ already up to
    // date.
    champs.changer(Champ::isSignedIn, isSignedIn_, present);
    // A sign-out leaves the locked flag as it was.
    if (present)
        champs.changer(Champ::trousseauVerrouille, trousseauVerrouille_, false);
}

void PVAccount::saveCache()
{
    // Read at once from the defaults; the file is written on the defaults' own thread: a sign-in
    // and every result of a run save it, and a write waits for the disk (up to a tenth of a second
    // on a busy one).
    defaults.setSansAttendre(cleEmail, email_);
    defaults.setSansAttendre(cleCredits, credits_);
}

void PVAccount::revenirALAdresse()
{
    setAwaitingCode(false);
    setPendingEmail({});
    setPendingParrainage({});
    setLastError(std::nullopt);
}

void PVAccount::signalerErreur(QString message)
{
    setLastError(std::move(message));
}

void PVAccount::setSurfaceGoogle(std::shared_ptr<SurfaceDeConnexion> surface)
{
    surfaceGoogle = std::move(surface);
}
void PVAccount::setSurfaceApple(std::shared_ptr<SurfaceDeConnexion> surface)
{
    surfaceApple = std::move(surface);
}
void PVAccount::setLotsRetenus(LotsRetenus lots)
{
    lotsRetenus = std::move(lots);
}

PVClient PVAccount::client() const
{
    // The address is asked for and the token read at each call, so the next request follows a
    // changed setting or a new session.
    return PVClient{adresseDuService(), token_, {}};
}

QString PVAccount::nomDeLAppareil()
{
    const QString nom = QSysInfo::machineHostName();
    return nom.isEmpty() ? u"Linux"_s : nom;
}

std::optional<QString> PVAccount::messagePour(const PVError& erreur)
{
    if (erreur.cas() == PVError::Cas::cancelled)
        return std::nullopt;
    return erreur.errorDescription();
}

// Works in two stages: it reads and caches the account, then, if batches are held, runs one pass
// over them and reads the balance again.
QCoro::Task<void> PVAccount::refresh(std::stop_token arret)
{
    if (!isSignedIn_)
        co_return;
    auto appel = appeler([](const PVClient& c, std::stop_token a) { return c.account(a); }, arret);
    // appeler throws if the account died during the request, so the code after this line may use
    // the fields.
    const auto compte = co_await appel;
    if (!compte.aUneValeur()) {
        const PVError& erreur = compte.echec();
        // Only a 401 closes the session. A network failure or a 500 keeps the token and the
        // figures already known.
        if (erreur.cas() == PVError::Cas::http && erreur.status() == 401) {
            // The stored token is dealt with before the fields change, so isSignedIn turns false
            // after the deletion has been awaited.
            auto effacement = effacerLeJeton();
            co_await effacement;
            setSignedIn(std::nullopt);
            setLastError(traduire(u"Votre session a expiré, reconnectez-vous."_s));
        } else {
            // A cancellation has no message, so this clears the one shown before.
            setLastError(messagePour(erreur));
        }
        co_return;
    }
    setEmail(compte->email);
    setCredits(compte->credits);
    setReserved(compte->reserved);
    setLastError(std::nullopt);
    saveCache();

    // Both hooks are tested before existent is called, since calling an empty std::function
    // throws.
    if (!lotsRetenus.existent || !lotsRetenus.reprendre || !lotsRetenus.existent())
        co_return;
    // Taken before the wait: afterwards `vie` itself could belong to a destroyed account. The pass
    // does not go through appeler, so the check is made by hand below.
    const std::weak_ptr<const bool> vivant = vie;
    auto reprise = lotsRetenus.reprendre();
    co_await reprise;
    toujoursLa(vivant);
    auto relecture = appeler([](const PVClient& c, std::stop_token a) { return c.account(a); }, arret);
    const auto apres = co_await relecture;
    // A failed second reading is silent: the figures of the first one stay, already saved, and
    // lastError stays empty unless something else has set it.
    if (!apres.aUneValeur())
        co_return;
    setCredits(apres->credits);
    setReserved(apres->reserved);
    saveCache();
}

// Wrapping the welcome credits and the languages in an optional keeps "no offer read yet" apart
// from an offer of 0 credits or with an empty list. The packs are not kept here; chargerPacks
// hands them to its caller.
void PVAccount::appliquerOffre(const Offre& offre)
{
    champs.changer(Champ::creditsOfferts, creditsOfferts_, std::optional(offre.welcomeCredits));
    champs.changer(Champ::googleDisponible, googleDisponible_, offre.googleLogin);
    champs.changer(Champ::appleDisponible, appleDisponible_, offre.appleLogin);
    champs.changer(Champ::languesAnnoncees, languesAnnoncees_, std::optional(offre.langues));
    champs.changer(Champ::avertissements, avertissements_, offre.avertissements);
}

QCoro::Task<QList<CreditPack>> PVAccount::chargerPacks(std::stop_token arret)
{
    const auto lirePacks = [](const PVClient& c, std::stop_token a) { return c.packs(a); };
    auto appel = appeler(lirePacks, arret);
    const auto offre = co_await appel;
    // A first offer that reads but has no packs counts as a failure: its facts are not applied and
    // a second reading follows.
    if (offre.aUneValeur() && !offre->packs.isEmpty()) {
        appliquerOffre(*offre);
        co_return offre->packs;
    }
    // A stop asked during the first reading prevents the second.
    if (arret.stop_requested())
        co_return {};
    auto dernierAppel = appeler(lirePacks, arret);
    const auto seconde = co_await dernierAppel;
    if (!seconde.aUneValeur())
        co_return {};
    // The second answer is final: its facts are applied even when its pack list is empty.
    appliquerOffre(*seconde);
    co_return seconde->packs;
}

// The result is the error, so none means success. A failure leaves the known offer and lastError
// untouched, and each caller decides what to make of it.
QCoro::Task<std::optional<PVError>> PVAccount::relireLOffre(std::stop_token arret)
{
    auto appel = appeler([](const PVClient& c, std::stop_token a) { return c.packs(a); }, arret);
    const auto offre = co_await appel;
    if (!offre.aUneValeur())
        co_return offre.echec();
    appliquerOffre(*offre);
    co_return std::nullopt;
}

QCoro::Task<void> PVAccount::actualiserOffre(std::stop_token arret)
{
    auto lecture = relireLOffre(std::move(arret));
    (void)co_await lecture;
}

bool PVAccount::estAnnoncee(MetadataLanguage langue) const
{
    // The optional is tested before it is read: until an offer is applied, every language but
    // these two counts as not announced.
    return langue == MetadataLanguage::anglais || langue == MetadataLanguage::francais
        || (languesAnnoncees_ && languesAnnoncees_->contains(langue));
}

QCoro::Task<Resultat<MetadataLanguage, PVError>> PVAccount::langueUtilisable(
    MetadataLanguage langue, std::stop_token arret)
{
    // An announced language is answered at once, without a request.
    if (estAnnoncee(langue))
        co_return langue;
    auto lecture = relireLOffre(std::move(arret));
    const auto echec = co_await lecture;
    // A failed reading is an error only when no list was ever read; otherwise the choice is made
    // from the older list.
    if (echec && !languesAnnoncees_)
        co_return *echec;
    // The list is present here: either the reading succeeded and appliquerOffre filled it, or the
    // test above found an older one.
    co_return siDisponible(langue, *languesAnnoncees_);
}

QCoro::Task<bool> PVAccount::langueAnnoncee(MetadataLanguage langue, std::stop_token arret)
{
    if (estAnnoncee(langue))
        co_return true;
    auto lecture = relireLOffre(std::move(arret));
    (void)co_await lecture;
    // Asked again against whatever list is now known. The error was dropped, so a service that
    // cannot be read and a language it does not write both give false.
    co_return estAnnoncee(langue);
}
