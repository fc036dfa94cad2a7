// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/EtatDeSynchronisation.h"
#include "Service/PVClient.h"
#include "Service/ReglageEnvoye.h"
#include "Service/ReglageRecu.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/Horloge.h"
#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

class AppSettings;
class PVAccount;
class ServeursDEnvoi;
class UserDefaults;

// Keeps the synchronised settings ("defauts", "analyse") and the user's servers (one
// "serveur:<id>" item each, never their secrets) in step with the signed-in account. A local
// change is stamped and pushed 1.5 s after the last one; the account's items are read at the
// start, after a sign-in and on a return to the foreground, and a received item is applied only
// when it is newer than the local stamp of its key. The local keys the account never held are
// uploaded once.
//
// A key changed again while the push that carries it is in flight stays pending, and a run
// asked for while another one is going runs after it, so no local change is lost.
//
// Observable: derniereSynchro, derniereErreur, enCours. Main thread only.
class SynchronisationDesReglages : public QObject {
    Q_OBJECT
public:
    enum class Champ : int { derniereSynchro, derniereErreur, enCours };

    // The client of the signed-in account, asked afresh at each run; none when signed out.
    using FabriqueDeClient = std::function<std::optional<PVClient>()>;

    // The synchronisation of the application: standard user defaults, the one settings object,
    // the one server list and the account's client. Made at the first call.
    static SynchronisationDesReglages& shared();
    // A client on the service address `adresse` gives, with the session token of `compte`, while
    // it is signed in.
    [[nodiscard]] static FabriqueDeClient clientDuCompte(const PVAccount& compte, std::function<QUrl()> adresse);

    // Reads the persisted state from `defaults`. `compte`, when given, is the account whose
    // sessions trigger a run. Delays are measured on `horloge`.
    SynchronisationDesReglages(UserDefaults& defaults, AppSettings& settings, ServeursDEnvoi& serveurs,
        FabriqueDeClient client, PVAccount* compte = nullptr, Horloge& horloge = Horloge::systeme(),
        QObject* parent = nullptr);
    ~SynchronisationDesReglages() override;

    // Installs the change hooks of the settings and of the server list, and listens for the
    // sessions of the account. Once; later calls do nothing.
    void demarrer();

    // A local change of an item key: stamped now, pending, pushed after delaiAvantEnvoi unless
    // another change comes first. Ignored while received items are applied.
    void noterModification(const QString& cle);

    // One run: push the pending keys (or read the account's items), apply what comes back, then
    // upload the local keys the account never held. Called while a run is going, it makes that
    // run go once more at its end.
    QCoro::Task<void> synchroniser();

    // The application is in the foreground again: a run, unless one started this way within the
    // last 300 s.
    void auPremierPlan();

    // Applies the received items that are newer than the local stamp of their key.
    void appliquer(const QList<ReglageRecu>& items);

    // Writes the stamps and the pending keys to user defaults.
    void enregistrerEtat();

    // "defauts", "analyse", then the key of each server in the list's order.
    [[nodiscard]] QStringList clesLocales() const;
    // What an item of that key carries now; none for a server that is not (or no longer) here
    // and for a key of no known kind.
    [[nodiscard]] std::optional<ObjetJsonOrdonne> valeur(const QString& cle) const;

    [[nodiscard]] std::optional<QDateTime> derniereSynchro() const;
    [[nodiscard]] std::optional<QString> derniereErreur() const;
    [[nodiscard]] bool enCours() const;
    [[nodiscard]] const EtatDeSynchronisation& etat() const { return etat_; }

    [[nodiscard]] ObservationRegistrar& registrar() const { return champs.registrar(); }

    // The delay between the last local change and the push.
    static constexpr Horloge::Duree delaiAvantEnvoi{1500};
    // How long a return to the foreground that started a run keeps the next ones from starting one.
    static constexpr Horloge::Duree intervalleAuPremierPlan{300'000};

private:
    // Starts a run of its own, or has the current one go once more.
    void lancer();
    // One exchange with the account and its consequences; a failure ends in derniereErreur.
    QCoro::Task<void> uneCourse(PVClient client);
    // Pushes the items, or reads the account's when there are none.
    QCoro::Task<Resultat<QList<ReglageRecu>, PVError>> echanger(PVClient client, QList<ReglageEnvoye> items);
    [[nodiscard]] QList<ReglageEnvoye> elementsAEnvoyer(const QStringList& cles, const QDateTime& parDefaut) const;
    // Applies the value of one received item; false when the item is not applicable.
    bool appliquerLaValeur(const ReglageRecu& item);
    void appliquerDefauts(const QJsonObject& valeur);
    void appliquerAnalyse(const QJsonObject& valeur);
    bool appliquerServeur(const QString& cle, const std::optional<QJsonObject>& valeur);

    UserDefaults& defaults;
    AppSettings& settings;
    ServeursDEnvoi& serveurs;
    FabriqueDeClient client;
    PVAccount* compte;
    Horloge& horloge;

    std::optional<QDateTime> derniereSynchro_;
    std::optional<QString> derniereErreur_;
    bool enCours_ = false;

    EtatDeSynchronisation etat_;
    bool enApplication = false;
    bool actif = false;
    bool relancer = false;
    Alarme envoiPrevu;
    std::optional<Horloge::Instant> dernierRetourAuPremierPlan;
    std::optional<TachePrincipale<void>> course;
    std::stop_source arret;
    ChampsObserves<Champ> champs;
};
