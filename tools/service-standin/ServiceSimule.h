// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service-standin/DemandeHttp.h"
#include "service-standin/PannesProgrammees.h"
#include "service-standin/ReponseHttp.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <variant>

// The stand-in of the remote service: its accounts, sessions, sign-in codes, settings items,
// purchases, support messages and batches, all in memory, behind the requests of its API. The
// HTTPS glue hands every request to `traiter`. In test mode it also serves the controls under
// "test/" (last e-mail code, accounts, provider outcome, programmed failures, request journal);
// otherwise those paths do not exist.
class ServiceSimule {
public:
    struct Options {
        bool modeTest = false;
        QString adresse; // "https://127.0.0.1:port": base of the payment pages
        std::function<QDateTime()> horloge = [] { return QDateTime::currentDateTimeUtc(); };
        // Delivers a sign-in code in place of an e-mail; called under the service's lock.
        std::function<void(const QString& email, const QString& code)> courrier;
    };

    static constexpr qint64 creditsDeBienvenue = 10;
    static constexpr int pourcentageDeParrainage = 20;
    static constexpr qint64 dureeDUnCode = 600;            // s, e-mail codes
    static constexpr qint64 dureeDUnCodeFournisseur = 300; // s, Google and Apple codes
    static constexpr int essaisParCode = 5;
    static constexpr int codesParQuartDHeure = 5; // e-mail codes asked for one address
    static constexpr qint64 photosParLot = 10'000;
    static constexpr qint64 tailleMaximaleDePiece = 4 * 1024 * 1024;

    explicit ServiceSimule(Options options);
    ServiceSimule(const ServiceSimule&) = delete;
    ServiceSimule& operator=(const ServiceSimule&) = delete;

    // Answers one request. Several threads may call it at once.
    [[nodiscard]] ReponseHttp traiter(const DemandeHttp& demande);

private:
    struct Reglage {
        QJsonValue valeur; // object or null
        QDateTime modifieLe;
    };
    struct Achat {
        QString id;
        QString pack;
        qint64 credits = 0;
        qint64 montant = 0;
        QDateTime creeLe;
        std::optional<QDateTime> payeLe;
    };
    struct Compte {
        QString email;
        qint64 solde = 0;
        bool suspendu = false;
        QString codeDeParrainage;
        qint64 filleuls = 0;
        bool parraine = false;
        QMap<QString, Reglage> reglages;
        QList<Achat> achats;
    };
    struct Session {
        QString email;
        QString appareil;
    };
    struct CodeEnvoye {
        QString code;
        QDateTime expire;
        int essais = 0;
    };
    struct CodeDeFournisseur {
        QString fournisseur;
        QByteArray defi;
        QString appareil;
        QString parrainage;
        QString email;
        QDateTime expire;
    };
    struct IssueDeFournisseur {
        QString email;  // the provider's default user when empty
        QString erreur; // sent back instead of a code when not empty
    };
    struct Lot {
        QString email;
        qint64 reste = 0; // credits still reserved
        bool ferme = false;
        QHash<QString, QJsonObject> analyses; // fields kept by idempotency key
        QHash<QString, QJsonObject> traductions;
    };

    enum class Jeton { jamais, requis, facultatif };
    // One request on its way through a route: its body read as an object, the "*" segments of
    // the route, and the signed-in account when there is one.
    struct Appel {
        const DemandeHttp& demande;
        QJsonObject corps;
        QStringList parties;
        QString jeton;
        Compte* compte = nullptr;
    };
    using Traitement = ReponseHttp (ServiceSimule::*)(Appel&);
    struct Route {
        QString methode;
        QString motif;
        Jeton jeton;
        Traitement traitement;
    };

    [[nodiscard]] static const QList<Route>& routes();
    [[nodiscard]] static const QList<Route>& routesDeTest();
    [[nodiscard]] ReponseHttp router(const DemandeHttp& demande, const QList<Route>& table);
    void noterAuJournal(const DemandeHttp& demande);
    [[nodiscard]] QDateTime maintenant() const;

    // Sign-in.
    ReponseHttp envoyerCode(Appel& appel);
    ReponseHttp verifierCode(Appel& appel);
    ReponseHttp pageDeFournisseur(Appel& appel);
    ReponseHttp echanger(Appel& appel);
    ReponseHttp deconnecter(Appel& appel);
    [[nodiscard]] ReponseHttp ouvrirSession(const QString& email, const QString& appareil, const QString& parrainage);

    // Account, offer and support.
    ReponseHttp lireCompte(Appel& appel);
    ReponseHttp revoquerLesAutres(Appel& appel);
    ReponseHttp lireParrainage(Appel& appel);
    ReponseHttp lireReglages(Appel& appel);
    ReponseHttp ecrireReglages(Appel& appel);
    ReponseHttp lirePacks(Appel& appel);
    ReponseHttp commander(Appel& appel);
    ReponseHttp pageDePaiement(Appel& appel);
    ReponseHttp payer(Appel& appel);
    ReponseHttp lireAchats(Appel& appel);
    ReponseHttp ecrireAuSupport(Appel& appel);
    [[nodiscard]] QJsonObject reglagesEnJson(const Compte& compte) const;
    [[nodiscard]] bool aDroitALaRemise(const Compte& compte) const;
    [[nodiscard]] Achat* achatAPayer(const QString& id);

    // Batches.
    ReponseHttp ouvrirLot(Appel& appel);
    ReponseHttp fermerLot(Appel& appel);
    ReponseHttp analyser(Appel& appel);
    ReponseHttp traduire(Appel& appel);
    // The common way of an analysis and a translation; `rediger` checks the body and writes the
    // fields, or refuses.
    ReponseHttp travailDuLot(Appel& appel, QHash<QString, QJsonObject> Lot::*resultats,
        std::variant<ReponseHttp, QJsonObject> (*rediger)(const QJsonObject& corps));
    [[nodiscard]] Lot* lotDe(const Appel& appel);
    [[nodiscard]] qint64 creditsReserves(const Compte& compte) const;

    // Test controls.
    ReponseHttp lireDernierCode(Appel& appel);
    ReponseHttp preparerCompte(Appel& appel);
    ReponseHttp preparerFournisseur(Appel& appel);
    ReponseHttp programmerPanne(Appel& appel);
    ReponseHttp effacerPannes(Appel& appel);
    ReponseHttp lireJournal(Appel& appel);
    ReponseHttp effacerJournal(Appel& appel);

    Compte& compteDe(const QString& email);
    [[nodiscard]] QString nouveauJeton(const QString& email, const QString& appareil);

    const Options options;
    std::mutex verrou;
    QMap<QString, Compte> comptes; // by lower-cased address
    QHash<QString, Session> sessions;
    QHash<QString, CodeEnvoye> codes;
    QHash<QString, QList<QDateTime>> demandesDeCode;
    QHash<QString, QString> derniersCodes;
    QString dernierCourriel;
    QHash<QString, CodeDeFournisseur> codesDeFournisseur;
    QHash<QString, IssueDeFournisseur> issuesDeFournisseur;
    QHash<QString, QString> paiements; // payment id -> account address
    QMap<QString, Lot> lots;
    PannesProgrammees pannes;
    QJsonArray journal;
};
