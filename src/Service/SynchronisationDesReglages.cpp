// SPDX-License-Identifier: GPL-3.0-or-later
// The runs of the settings synchronisation: local changes, exchanges, received items.
#include "Service/SynchronisationDesReglages.h"

#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/ServeursDEnvoi.h"
#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Exchanges settings with the account, the newer stamp winning for each key. A change hook reaches
// noterModification, which stamps the key, saves the state and sets the alarm; the alarm, a
// sign-in or a return to the foreground reaches lancer, which starts synchroniser or asks the
// current run to repeat. synchroniser loops over uneCourse, which sends the pending keys through
// echanger and hands the reply to appliquer. etat_ holds stamps and pending keys across all of
// this. demarrer must be called for hooks and sign-ins to be heard.
QDateTime maintenant()
{
    return QDateTime::currentDateTimeUtc();
}

// Keys in ascending order of their characters.
QStringList triees(QStringList cles)
{
    std::sort(cles.begin(), cles.end());
    return cles;
}

} // namespace

SynchronisationDesReglages& SynchronisationDesReglages::shared()
{
    // Never destroyed: it lives as long as the process, like the objects it keeps in step.
    static SynchronisationDesReglages* const instance = [] {
        AppSettings& reglages = AppSettings::shared();
        PVAccount& compte = PVAccount::shared();
        // The address is given as a function, so a changed server address takes effect at the next
        // run.
        return new SynchronisationDesReglages(UserDefaults::standard(), reglages, ServeursDEnvoi::shared(),
            clientDuCompte(compte, [&reglages] { return reglages.serverURL(); }), &compte);
    }();
    return *instance;
}

SynchronisationDesReglages::FabriqueDeClient SynchronisationDesReglages::clientDuCompte(
    const PVAccount& compte, std::function<QUrl()> adresse)
{
    // The account is held by reference and must outlive this function; address and token are read
    // at each call, not when the function is made.
    return [&compte, adresse = std::move(adresse)]() -> std::optional<PVClient> {
        if (!compte.isSignedIn())
            return std::nullopt;
        return PVClient{adresse(), compte.token(), {}};
    };
}

SynchronisationDesReglages::SynchronisationDesReglages(
    UserDefaults& d, AppSettings& s, ServeursDEnvoi& l, FabriqueDeClient c, PVAccount* a, Horloge& h, QObject* parent)
    : QObject(parent), defaults(d), settings(s), serveurs(l), client(std::move(c)), compte(a), horloge(h),
      etat_(EtatDeSynchronisation::lire(d))
{
}

SynchronisationDesReglages::~SynchronisationDesReglages()
{
    // An exchange in flight ends as cancelled; its run sees that this object is gone.
    arret.request_stop();
}

std::optional<QDateTime> SynchronisationDesReglages::derniereSynchro() const
{
    return champs.lire(Champ::derniereSynchro, derniereSynchro_);
}

std::optional<QString> SynchronisationDesReglages::derniereErreur() const
{
    return champs.lire(Champ::derniereErreur, derniereErreur_);
}

bool SynchronisationDesReglages::enCours() const
{
    return champs.lire(Champ::enCours, enCours_);
}

void SynchronisationDesReglages::demarrer()
{
    FilPrincipal::exiger("SynchronisationDesReglages");
    if (actif)
        return;
    actif = true;
    // The settings and the server list keep this hook and may outlive the object; the guarded
    // pointer is then null and the call does nothing.
    const auto crochet = [faible = QPointer<SynchronisationDesReglages>(this)](const QString& cle) {
        if (faible)
            faible->noterModification(cle);
    };
    settings.setSurReglageSynchronise(crochet);
    serveurs.setSurChangement(crochet);
    // Queued, so that the session is fully open before the run reads the account.
    if (compte)
        connect(compte, &PVAccount::sessionOuverte, this, &SynchronisationDesReglages::lancer, Qt::QueuedConnection);
}

void SynchronisationDesReglages::noterModification(const QString& cle)
{
    // Applying a received item can trigger the change hooks; without this test its value would be
    // stamped as a new local change and sent back.
    if (enApplication)
        return;
    etat_.modifieLe.insert(cle, maintenant());
    etat_.aPousser.insert(cle);
    // Saved before the push, so a key still pending when the program ends is found again at the
    // next start.
    enregistrerEtat();
    // Replacing the alarm disarms the previous one: a burst of changes gives one push.
    envoiPrevu = horloge.programmer(delaiAvantEnvoi, [this] { lancer(); });
}

void SynchronisationDesReglages::auPremierPlan()
{
    const Horloge::Instant instant = horloge.maintenant();
    // Only a return that gets past this test moves the mark: with returns at 0, 200 and 400 s, the
    // first and the third call lancer. At exactly 300 s the return is still skipped.
    if (dernierRetourAuPremierPlan && instant - *dernierRetourAuPremierPlan <= intervalleAuPremierPlan)
        return;
    dernierRetourAuPremierPlan = instant;
    lancer();
}

void SynchronisationDesReglages::lancer()
{
    // Starting anyway would replace the task in course, which may be the run still going.
    if (enCours_) {
        relancer = true;
        return;
    }
    // The previous run has ended: enCours_ is cleared only at the very end of one.
    course.emplace([this](std::stop_token) { return synchroniser(); });
}

QCoro::Task<void> SynchronisationDesReglages::synchroniser()
{
    FilPrincipal::exiger("SynchronisationDesReglages");
    // Asked before anything is marked: when signed out, the pending keys stay as they are for a
    // later run.
    auto fabrique = client();
    if (!fabrique)
        co_return;
    // A direct caller does not pass through the test of lancer; it returns at once, without
    // waiting for the repeat.
    if (enCours_) {
        relancer = true;
        co_return;
    }
    const QPointer<SynchronisationDesReglages> garde(this);
    champs.changer(Champ::enCours, enCours_, true);
    while (fabrique) {
        // Cleared before the exchange, so that a request made during it is still seen afterwards.
        relancer = false;
        envoiPrevu.desarmer(); // this run carries the pending keys
        co_await uneCourse(std::move(*fabrique));
        if (!garde)
            co_return;
        // A fresh client is asked for each repeat, so a sign-out in the meantime ends the loop.
        fabrique = relancer ? client() : std::nullopt;
    }
    champs.changer(Champ::enCours, enCours_, false);
}

QCoro::Task<void> SynchronisationDesReglages::uneCourse(PVClient client)
{
    const QPointer<SynchronisationDesReglages> garde(this);
    // Leaves derniereSynchro alone, which keeps the date of the last complete run.
    const auto echouer = [this](const PVError& erreur) {
        champs.changer(Champ::derniereErreur, derniereErreur_, PVAccount::messagePour(erreur));
    };

    // The pending keys with the stamps they go out with: a key whose stamp moves during the
    // exchange was changed again and stays pending.
    const QStringList envoyes = etat_.clesAPousser();
    const QList<ReglageEnvoye> items = elementsAEnvoyer(envoyes, maintenant());
    const auto recus = co_await echanger(client, items);
    if (!garde)
        co_return;
    // The keys sent are still pending at this point, so a later run sends them again.
    if (!recus.aUneValeur()) {
        echouer(recus.echec());
        co_return;
    }
    for (const ReglageEnvoye& item : items) {
        // A key sent with stamp 100 and changed at 102 during the exchange no longer matches and
        // stays pending. A key without a stamp went out under the default one and is cleared too.
        if (etat_.modifieLe.value(item.cle) == item.modifieLe || !etat_.modifieLe.contains(item.cle))
            etat_.aPousser.remove(item.cle);
    }
    appliquer(*recus);

    // The local keys the account has never held go out once, under one stamp.
    QSet<QString> connues;
    // Counts the items appliquer passed over as well: the account holds them, so they must not go
    // out as new.
    for (const ReglageRecu& item : *recus)
        connues.insert(item.cle);
    QStringList nouvelles;
    for (const QString& cle : clesLocales()) {
        if (!etat_.modifieLe.contains(cle) && !connues.contains(cle))
            nouvelles.append(cle);
    }
    if (!nouvelles.isEmpty()) {
        const QDateTime tampon = maintenant();
        for (const QString& cle : std::as_const(nouvelles))
            etat_.modifieLe.insert(cle, tampon);
        const QList<ReglageEnvoye> nouveaux = elementsAEnvoyer(triees(nouvelles), tampon);
        const auto reponse = co_await echanger(client, nouveaux);
        if (!garde)
            co_return;
        if (!reponse.aUneValeur()) {
            echouer(reponse.echec());
            co_return;
        }
        appliquer(*reponse);
    }
    enregistrerEtat();
    champs.changer(Champ::derniereSynchro, derniereSynchro_, std::optional<QDateTime>(maintenant()));
    // Emptied only once the whole run has succeeded, so an earlier error stays readable until
    // then.
    champs.changer(Champ::derniereErreur, derniereErreur_, std::optional<QString>());
}

QCoro::Task<Resultat<QList<ReglageRecu>, PVError>> SynchronisationDesReglages::echanger(
    PVClient client, QList<ReglageEnvoye> items)
{
    // The lambda owns its client, items and stop token and uses no member, since this object may
    // be destroyed during the exchange.
    auto appel = surUnFil([client = std::move(client), items = std::move(items), jeton = arret.get_token()] {
        return items.isEmpty() ? client.fetchSettings(jeton) : client.pushSettings(items, jeton);
    });
    co_return co_await appel;
}

QList<ReglageEnvoye> SynchronisationDesReglages::elementsAEnvoyer(
    const QStringList& cles, const QDateTime& parDefaut) const
{
    QList<ReglageEnvoye> items;
    items.reserve(cles.size());
    // Values are read now, not when the change was noted, so several changes to one key give a
    // single item with the latest value and stamp.
    for (const QString& cle : cles)
        items.append({cle, valeur(cle), etat_.modifieLe.value(cle, parDefaut)});
    return items;
}

void SynchronisationDesReglages::appliquer(const QList<ReglageRecu>& items)
{
    enApplication = true;
    bool defautsAppliques = false;
    for (const ReglageRecu& item : items) {
        const auto tampon = etat_.modifieLe.constFind(item.cle);
        if (tampon != etat_.modifieLe.cend() && *tampon >= item.modifieLe)
            continue; // on equal dates the local side wins
        // An item that cannot be applied leaves the stamp alone, so it is tried again if it comes
        // back.
        if (!appliquerLaValeur(item))
            continue;
        // The item's own date is kept, not the present time, so the same item received again is
        // equal and skipped.
        etat_.modifieLe.insert(item.cle, item.modifieLe);
        // A pending local change older than the received item has lost and must not be pushed over
        // it.
        etat_.aPousser.remove(item.cle);
        defautsAppliques = defautsAppliques || item.cle == u"defauts";
    }
    enregistrerEtat();
    if (defautsAppliques)
        ValeursParDefautChangees::poster();
    // Cleared after the notification, so that a change hook called during it is ignored too.
    enApplication = false;
}

void SynchronisationDesReglages::enregistrerEtat()
{
    etat_.enregistrer(defaults);
}
