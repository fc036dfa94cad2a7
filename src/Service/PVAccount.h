// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Service/Avertissement.h"
#include "Service/CreditPack.h"
#include "Service/FournisseurDeConnexion.h"
#include "Service/IssueDeConnexion.h"
#include "Service/Offre.h"
#include "Service/PVClient.h"
#include "Service/Parrainage.h"
#include "Service/PurchaseRecord.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>

class RangementDeSecrets;
class SurfaceDeConnexion;
class UserDefaults;

// What the application knows of the user's account at the remote service: address and credits
// (cached in user defaults so that they show before the service answers), the session token
// (kept in the keychain), the state of a sign-in, the last message for the user, the service's
// offer, and the referral facts. Every field is observed: a write notifies only when the value
// changes (bilanParrainage: on every write).
//
// Main thread only. The operations that talk to the service are main-thread coroutines: each
// builds a fresh PVClient from the service address and the current token and runs the request on
// a worker thread. They never throw: failures end in lastError, or in an empty result.
class PVAccount : public QObject {
    Q_OBJECT
public:
    // The outcome of a referral code given at sign-up.
    struct Bilan {
        QString texte;
        bool retenu = false;
        friend bool operator==(const Bilan&, const Bilan&) = default;
    };

    // The held batches of this application, reached through hooks that their recovery installs:
    // whether any is stored, and one pass over them. Without hooks the list reads as empty.
    struct LotsRetenus {
        std::function<bool()> existent;
        std::function<QCoro::Task<void>()> reprendre;
    };

    // The observed fields, as the registrar names them.
    enum class Champ : int {
        email,
        credits,
        reserved,
        isSignedIn,
        isWorking,
        lastError,
        creditsOfferts,
        googleDisponible,
        appleDisponible,
        languesAnnoncees,
        avertissements,
        awaitingCode,
        pendingEmail,
        pendingParrainage,
        parrainage,
        bilanParrainage,
        token,
        trousseauVerrouille,
        attenteDuTrousseau,
    };

    // The account of the application: standard user defaults, the user's keychain, the service
    // address of the settings, Google through the system browser. Made at the first call.
    static PVAccount& shared();

    // Starts from the token of `trousseau` (signed in when there is one) and from the cache of
    // `defaults`. `adresseDuService` gives the base URL of every request.
    PVAccount(UserDefaults& defaults, RangementDeSecrets& trousseau, std::function<QUrl()> adresseDuService,
        QObject* parent = nullptr);
    ~PVAccount() override;

    // The name of the notice sent when a session opens: "PVAccount.sessionOuverte".
    static const QString& nomSessionOuverte();

    [[nodiscard]] QString email() const;
    [[nodiscard]] qint64 credits() const;
    [[nodiscard]] qint64 reserved() const;
    [[nodiscard]] bool isSignedIn() const;
    [[nodiscard]] bool isWorking() const;
    [[nodiscard]] std::optional<QString> lastError() const;
    [[nodiscard]] std::optional<qint64> creditsOfferts() const;
    [[nodiscard]] bool googleDisponible() const;
    [[nodiscard]] bool appleDisponible() const;
    [[nodiscard]] std::optional<QList<MetadataLanguage>> languesAnnoncees() const;
    [[nodiscard]] QList<Avertissement> avertissements() const;
    [[nodiscard]] bool awaitingCode() const;
    [[nodiscard]] QString pendingEmail() const;
    [[nodiscard]] QString pendingParrainage() const;
    [[nodiscard]] std::optional<Parrainage> parrainage() const;
    [[nodiscard]] std::optional<Bilan> bilanParrainage() const;
    // The session token, for the callers that build their own client. Never log or show it.
    [[nodiscard]] std::optional<QString> token() const;
    // The keychain stayed locked when the token was read (its unlock prompt dismissed): a session
    // may be kept there, so the account is not signed out but waits for the keychain. False again
    // once a session opens.
    [[nodiscard]] bool trousseauVerrouille() const;
    // A sign-in waits for the keychain to keep its session (the desktop may be asking the user to
    // create or unlock the keyring meanwhile).
    [[nodiscard]] bool attenteDuTrousseau() const;

    // The analysis and translation runs write the balance they are told during a run, then save
    // the cache.
    void setCredits(qint64 credits);
    void setReserved(qint64 reserved);
    // Writes the address and the credits to the cache (the file, without waiting for the disk).
    void saveCache();

    // The way back from the code entry to the address entry.
    void revenirALAdresse();
    // A failure of what the views do for the account (a payment page the browser did not open),
    // shown where the account's messages are.
    void signalerErreur(QString message);

    // The surfaces of the web sign-ins. Google has the system browser by default; Apple has none
    // until the views install their window.
    void setSurfaceGoogle(std::shared_ptr<SurfaceDeConnexion> surface);
    void setSurfaceApple(std::shared_ptr<SurfaceDeConnexion> surface);
    void setLotsRetenus(LotsRetenus lots);

    // Reads the account; a refused token (401) signs out locally.
    QCoro::Task<void> refresh(std::stop_token arret = {});
    // The packs of the offer, with one retry, and its facts applied; empty after two failures.
    QCoro::Task<QList<CreditPack>> chargerPacks(std::stop_token arret = {});
    // Reads the offer once and applies its facts; a failure changes nothing.
    QCoro::Task<void> actualiserOffre(std::stop_token arret = {});
    void appliquerOffre(const Offre& offre);
    // The language a run asks the service to write, or the client's error when the service cannot
    // be read and no announced list is known.
    QCoro::Task<Resultat<MetadataLanguage, PVError>> langueUtilisable(
        MetadataLanguage langue, std::stop_token arret = {});
    // Whether the service writes that language.
    QCoro::Task<bool> langueAnnoncee(MetadataLanguage langue, std::stop_token arret = {});
    // The user's message for an error; none for a cancellation.
    [[nodiscard]] static std::optional<QString> messagePour(const PVError& erreur);

    // Sign-in by a code sent by e-mail, in two steps.
    QCoro::Task<void> requestCode(QString email, QString parrainage, std::stop_token arret = {});
    QCoro::Task<void> verifyCode(QString code, std::stop_token arret = {});
    // Sign-in with Google or Apple, through their surface, with a PKCE proof.
    QCoro::Task<void> signIn(FournisseurDeConnexion fournisseur, QString parrainage, std::stop_token arret = {});
    // Opens the session a sign-in gave: keychain, fields, cache, then the notice. The token is
    // written on the keychain's queue (attenteDuTrousseau meanwhile), the main thread turning. A
    // keychain that refuses the token is reported in lastError; the session still works for this run.
    QCoro::Task<void> ouvrirSession(IssueDeConnexion issue);
    // Asks the keychain to unlock (the desktop's prompt for its password, on a worker thread), then
    // reads the token again: a token found signs in and reads the account. A keychain that stays
    // locked leaves the state as it was; any other refusal goes to lastError.
    QCoro::Task<void> deverrouillerLeTrousseau(std::stop_token arret = {});
    // Signs out at the service when it can, and always here.
    QCoro::Task<void> signOut(std::stop_token arret = {});
    // The number of other computers signed out; none on failure or when signed out.
    QCoro::Task<std::optional<qint64>> revokeOtherDevices(std::stop_token arret = {});

    // The account's own referral facts; a failure keeps the known ones.
    QCoro::Task<void> chargerParrainage(std::stop_token arret = {});
    // The payment page of a pack, only when it is a web address; none (and lastError) otherwise.
    QCoro::Task<std::optional<QUrl>> checkout(QString packId, std::stop_token arret = {});
    // The account's purchases; empty when they cannot be read.
    QCoro::Task<QList<PurchaseRecord>> purchases(std::stop_token arret = {});

    // The name of this computer sent to the service: the host name, "Linux" when there is none.
    [[nodiscard]] static QString nomDeLAppareil();

    [[nodiscard]] ObservationRegistrar& registrar() const { return champs.registrar(); }

Q_SIGNALS:
    // A session opened ("PVAccount.sessionOuverte").
    void sessionOuverte();

private:
    void setEmail(QString email);
    void setSignedIn(std::optional<QString> token);
    void setWorking(bool enCours);
    void setLastError(std::optional<QString> message);
    void setAwaitingCode(bool attente);
    void setPendingEmail(QString email);
    void setPendingParrainage(QString code);
    void setParrainage(std::optional<Parrainage> parrainage);
    void setBilanParrainage(std::optional<Bilan> bilan);
    void signerLocalementLaSortie(bool effacerLeCompte);
    // Deletes the session token on the keychain's queue, behind the writes asked before.
    QCoro::Task<void> effacerLeJeton();

    [[nodiscard]] PVClient client() const;
    // `co_await appeler(requete, arret)` runs a request of a fresh client on a worker thread and
    // resumes here with its result. A reply that comes back once the account is gone (a task that
    // nobody awaits any more, its window closed) stops the task as cancelled: it never reads the
    // gone account.
    template <class F, class R = std::invoke_result_t<F&, const PVClient&, std::stop_token>>
    QCoro::Task<R> appeler(F requete, std::stop_token arret) const
    {
        const std::weak_ptr<const bool> vivant = vie;
        // The stop reaches the client's exchange, which then fails as cancelled.
        auto reponse
            = surUnFil([requete = std::move(requete), client = client(), arret] { return requete(client, arret); });
        R resultat = co_await reponse;
        toujoursLa(vivant);
        co_return std::move(resultat);
    }
    // Stops the calling task as cancelled when the account it started on is gone.
    static void toujoursLa(const std::weak_ptr<const bool>& vivant)
    {
        if (vivant.expired())
            throw TacheAnnulee();
    }
    // Reads the offer once and applies it; the error when it could not be read.
    QCoro::Task<std::optional<PVError>> relireLOffre(std::stop_token arret);
    // anglais and francais always, the others when the known offer lists them.
    [[nodiscard]] bool estAnnoncee(MetadataLanguage langue) const;
    QCoro::Task<Resultat<QUrl, PVError>> ouvrirLaSurface(
        FournisseurDeConnexion fournisseur, QUrl depart, std::stop_token arret);

    UserDefaults& defaults;
    RangementDeSecrets& trousseau;
    std::function<QUrl()> adresseDuService;
    std::shared_ptr<SurfaceDeConnexion> surfaceGoogle;
    std::shared_ptr<SurfaceDeConnexion> surfaceApple;
    LotsRetenus lotsRetenus;
    // Lives as long as the account: its tasks look at it when they resume.
    std::shared_ptr<const bool> vie = std::make_shared<const bool>(true);

    QString email_;
    qint64 credits_ = 0;
    qint64 reserved_ = 0;
    bool isSignedIn_ = false;
    bool isWorking_ = false;
    std::optional<QString> lastError_;
    std::optional<qint64> creditsOfferts_;
    bool googleDisponible_ = false;
    bool appleDisponible_ = false;
    std::optional<QList<MetadataLanguage>> languesAnnoncees_;
    QList<Avertissement> avertissements_;
    bool awaitingCode_ = false;
    QString pendingEmail_;
    QString pendingParrainage_;
    std::optional<Parrainage> parrainage_;
    std::optional<Bilan> bilanParrainage_;
    std::optional<QString> token_;
    bool trousseauVerrouille_ = false;
    bool attenteDuTrousseau_ = false;
    // The session tokens on their way to the keychain.
    int jetonsEnRoute = 0;
    ChampsObserves<Champ> champs{Champ::bilanParrainage};
};
