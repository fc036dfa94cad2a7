// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/ValeursParDefaut.h"
#include "Sending/ErreurDEnvoi.h"
#include "Service/MachineDeTest.h"
#include "Service/PVAccount.h"
#include "Service/StandInDeTest.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "support/FinDeTache.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Computers of one user, each with its own settings, against the stand-in service.
class ASettingsSynchronisation : public AClientOfTheStandIn {
protected:
    void SetUp() override
    {
        AClientOfTheStandIn::SetUp();
        compte = ouvrirUnCompte();
        oublierLesRequetes();
    }

    // All the machines made here carry the same token, which is what makes them computers of one
    // account.
    [[nodiscard]] std::unique_ptr<MachineDeTest> machine() const
    {
        return std::make_unique<MachineDeTest>(QUrl(standIn->adresse()), compte.jeton);
    }

    // The settings exchanges since the last `oublierLesRequetes`: "GET", or "PUT" and the keys sent.
    [[nodiscard]] static QStringList echanges()
    {
        QStringList lignes;
        for (const QJsonValue& r : requetes()) {
            if (r[u"path"] != u"v1/account/settings"_s)
                continue;
            QString ligne = r[u"method"].toString();
            // A GET carries no items, so its line is the bare method; a push of two keys gives
            // "PUT analyse defauts".
            for (const QJsonValue& item : elementsEnvoyes(r.toObject()))
                ligne += u' ' + item[u"key"].toString();
            lignes.append(ligne);
        }
        return lignes;
    }
    [[nodiscard]] static QJsonArray elementsEnvoyes(const QJsonObject& requete)
    {
        return QJsonDocument::fromJson(requete[u"body"].toString().toUtf8())[u"items"].toArray();
    }

    // The value the account holds for a key, read by a client of its own.
    [[nodiscard]] QJsonValue auCompte(const QString& cle) const
    {
        // This read goes to the same path as the synchronisation and is logged as one more "GET",
        // so check echanges() before calling it.
        const auto items = client(compte.jeton).fetchSettings();
        EXPECT_TRUE(items.aUneValeur());
        // Three results are possible: the value, Null for a key whose deletion the account keeps,
        // and Undefined for a key it does not hold.
        for (const ReglageRecu& item : *items) {
            if (item.cle == cle)
                return item.valeur ? QJsonValue(*item.valeur) : QJsonValue(QJsonValue::Null);
        }
        return QJsonValue(QJsonValue::Undefined);
    }

    static ServeurDEnvoi serveurDuStudio()
    {
        ServeurDEnvoi s;
        s.nom = u"Studio"_s;
        s.adresse = u"studio.exemple.fr"_s;
        s.utilisateur = u"zoé"_s;
        s.empreinteDeLHote = u"SHA256:studio"_s;
        // Whole seconds leave no fraction to lose on the way through JSON, so the server another
        // computer receives can be compared for equality with this one.
        s.creeLe = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 3600, QTimeZone::utc());
        return s;
    }

    Compte compte;
};

TEST_F(ASettingsSynchronisation, bringsAChangeMadeOnOneComputerToTheOther)
{
    const auto a = machine(), b = machine();
    // The order matters: the first to run fills the empty account, and the second then has values
    // to take.
    finDe(a->synchro->synchroniser());
    finDe(b->synchro->synchroniser());
    // The first computer found the account empty and uploaded its keys; the second took them.
    EXPECT_EQ(echanges(), (QStringList{u"GET"_s, u"PUT analyse defauts"_s, u"GET"_s}));
    oublierLesRequetes();

    a->settings.setDefaultCredit(u"Agence Zoé"_s);
    a->avancer(900ms);
    a->settings.setTargetTagCount(30);
    // The second change restarts the delay of 1500 ms. 1499 ms after it, and 2399 ms after the
    // first one, nothing has left; one more millisecond sends both keys together.
    a->avancer(1499ms);
    EXPECT_TRUE(echanges().isEmpty());
    a->avancer(1ms);
    ASSERT_EQ(echanges(), (QStringList{u"PUT analyse defauts"_s}));
    const QJsonArray items = elementsEnvoyes(requetes().first().toObject());
    for (const QJsonValue& item : items) {
        const QDateTime stamp = a->synchro->etat().modifieLe.value(item[u"key"].toString());
        // The date sent is that of the change, not of the push. Otherwise a push delayed for long
        // could beat a later change made on another computer.
        EXPECT_EQ(item[u"updatedAt"].toString(), stamp.toString(Qt::ISODateWithMs));
    }
    EXPECT_TRUE(a->synchro->etat().aPousser.isEmpty());
    EXPECT_TRUE(a->synchro->derniereSynchro().has_value());

    // Attached after the changes on the first computer, so that the count covers the receiving run
    // alone: one announcement for one applied item.
    QSignalSpy annonces(&ValeursParDefautChangees::centre(), &ValeursParDefautChangees::recue);
    finDe(b->synchro->synchroniser());
    EXPECT_EQ(b->settings.defaultCredit(), u"Agence Zoé"_s);
    EXPECT_EQ(b->settings.targetTagCount(), 30);
    EXPECT_EQ(annonces.count(), 1);
    // Received values are not queued again, so the second computer has nothing to send back and no
    // alarm armed.
    EXPECT_TRUE(b->synchro->etat().aPousser.isEmpty());
    EXPECT_EQ(b->horloge.alarmesArmees(), 0);
}

TEST_F(ASettingsSynchronisation, sendsAServerRecordWithoutItsSecretsAndItsDeletionAfterIt)
{
    const auto a = machine(), b = machine();
    const ServeurDEnvoi studio = serveurDuStudio();
    (void)a->serveurs.remplacer({studio}, {{studio.id, {u"mot-de-passe-du-studio"_s, {}, {}}}});
    a->avancer(1500ms);
    QString corps;
    // Goes through all the logged requests, not just the push, to make sure the password is in
    // none of them.
    for (const QJsonValue& r : requetes()) {
        EXPECT_FALSE(r[u"body"].toString().contains(u"mot-de-passe-du-studio"_s));
        if (r[u"method"] == u"PUT"_s && r[u"body"].toString().contains(studio.cleDeSynchronisation()))
            corps = r[u"body"].toString();
    }
    // The item's and the record's members go in their written order, not sorted by name.
    qsizetype avant = -1;
    // Each search starts just after the previous find, so a member that comes too early is not
    // found, gives -1 and fails the comparison.
    for (const char16_t* membre : {u"\"key\"", u"\"value\"", u"\"id\"", u"\"nom\"", u"\"protocole\"", u"\"adresse\"",
             u"\"port\"", u"\"utilisateur\"", u"\"cheminDistant\"", u"\"modePassif\"", u"\"tls\"", u"\"region\"",
             u"\"authentificationParCle\"", u"\"nomDeLaCle\"", u"\"empreinteDeLHote\"", u"\"creeLe\"",
             u"\"updatedAt\""}) {
        const qsizetype ici = corps.indexOf(QStringView(membre), avant + 1);
        EXPECT_GT(ici, avant) << QStringView(membre).toString().toStdString() << " in " << corps.toStdString();
        avant = ici;
    }

    finDe(b->synchro->synchroniser());
    EXPECT_EQ(b->serveurs.liste(), QList<ServeurDEnvoi>{studio});
    // The second computer gets the record but not the password, and says that it lacks it.
    EXPECT_FALSE(b->coffre.lire(studio.id).has_value());
    EXPECT_TRUE(b->serveurs.secretManquant(studio));

    (void)a->serveurs.remplacer({}, {});
    a->avancer(1500ms);
    // A deletion is kept by the account as a null value. If the key just vanished, the other
    // computer could not tell a deleted server from one that was not yet sent.
    EXPECT_EQ(auCompte(studio.cleDeSynchronisation()), QJsonValue(QJsonValue::Null));
    finDe(b->synchro->synchroniser());
    EXPECT_TRUE(b->serveurs.liste().isEmpty());
}

TEST_F(ASettingsSynchronisation, holdsTheSecretsBackWhenAReceivedServerPointsElsewhere)
{
    const auto a = machine(), b = machine();
    const ServeurDEnvoi studio = serveurDuStudio();
    (void)a->serveurs.remplacer({studio}, {});
    a->avancer(1500ms);
    finDe(b->synchro->synchroniser());
    // The second computer gets a secret of its own, stored with its list unchanged, so that there
    // is something to hold back.
    const SecretsDuServeur secrets{u"secret de b"_s, {}, {}};
    (void)b->serveurs.remplacer(b->serveurs.liste(), {{studio.id, secrets}});

    // The same identifier with another address and another host fingerprint: to the second
    // computer this is an update of a server it knows.
    ServeurDEnvoi ailleurs = studio;
    ailleurs.adresse = u"pirate.exemple"_s;
    ailleurs.empreinteDeLHote = u"SHA256:pirate"_s;
    (void)a->serveurs.remplacer({ailleurs}, {});
    a->avancer(1500ms);
    finDe(b->synchro->synchroniser());

    const auto recu = b->serveurs.serveur(studio.id);
    ASSERT_TRUE(recu.has_value());
    EXPECT_EQ(recu->adresse, u"pirate.exemple"_s);
    // The new address is taken over but the fingerprint that came with it is not, so the record
    // does not vouch for its own host.
    EXPECT_EQ(recu->empreinteDeLHote, QString());
    EXPECT_TRUE(b->serveurs.secretsAConfirmer(studio.id));
    // The secrets stay in the vault untouched, but asking for them in order to connect throws
    // while they wait to be confirmed.
    EXPECT_THROW((void)b->serveurs.secretsPourSeConnecter(*recu), ErreurDEnvoi);
    EXPECT_EQ(b->coffre.lire(studio.id), secrets);
}

TEST_F(ASettingsSynchronisation, sendsAChangeMadeDuringAPushWithTheNextPush)
{
    const auto a = machine();
    // A first run gets the initial upload out of the way, so that the pushes below concern
    // "defauts" alone.
    finDe(a->synchro->synchroniser());
    a->settings.setDefaultCredit(u"premier"_s);
    programmerPanne({{u"method"_s, u"PUT"_s}, {u"path"_s, u"v1/account/settings"_s}, {u"delayMs"_s, 400}});
    // Moves the clock without waiting for the run it sets off. The reply takes 400 ms, which
    // leaves time to change the value while the push is under way.
    a->horloge.avancer(1500ms);
    ASSERT_TRUE(a->synchro->enCours());
    a->settings.setDefaultCredit(u"second"_s);
    a->attendreLaFinDeLaCourse();

    EXPECT_EQ(auCompte(u"defauts"_s)[u"credit"], u"premier"_s);
    // The push that ends must not clear a key changed since it left, or "second" would stay on
    // this computer alone.
    EXPECT_EQ(a->synchro->etat().clesAPousser(), QStringList{u"defauts"_s});
    EXPECT_EQ(a->settings.defaultCredit(), u"second"_s);

    a->avancer(1500ms);
    EXPECT_EQ(auCompte(u"defauts"_s)[u"credit"], u"second"_s);
    EXPECT_TRUE(a->synchro->etat().aPousser.isEmpty());
}

TEST_F(ASettingsSynchronisation, runsARunAskedForDuringAnotherOneAfterIt)
{
    const auto a = machine();
    programmerPanne({{u"method"_s, u"GET"_s}, {u"path"_s, u"v1/account/settings"_s}, {u"delayMs"_s, 300}});
    auto premiere = a->synchro->synchroniser();
    ASSERT_TRUE(a->synchro->enCours());
    // The request is neither dropped nor run in parallel: it waits for the current run, and the
    // first task ends after both, as enCours shows.
    a->synchro->auPremierPlan();
    finDe(std::move(premiere));
    EXPECT_FALSE(a->synchro->enCours());
    // The second run finds nothing to upload and only reads.
    EXPECT_EQ(echanges(), (QStringList{u"GET"_s, u"PUT analyse defauts"_s, u"GET"_s}));
}

TEST_F(ASettingsSynchronisation, runsOnAReturnToTheForegroundAtMostOnceInFiveMinutes)
{
    const auto a = machine();
    // Waits for any run to end before it returns, so that the next step does not land in the
    // middle of one.
    const auto revenir = [&](Horloge::Duree apres) {
        a->horloge.avancer(apres);
        a->synchro->auPremierPlan();
        a->attendreLaFinDeLaCourse();
    };
    revenir(0ms);
    revenir(200s);
    revenir(100s); // exactly 300 s after the first: not yet
    EXPECT_EQ(echanges(), (QStringList{u"GET"_s, u"PUT analyse defauts"_s}));
    // Now 400 s after the run. The returns refused at 200 s and 300 s did not restart the wait, or
    // this one would be refused too.
    revenir(100s);
    EXPECT_EQ(echanges(), (QStringList{u"GET"_s, u"PUT analyse defauts"_s, u"GET"_s}));
}

TEST_F(ASettingsSynchronisation, keepsTheKeysOfAFailedRunAndClearsItsMessageAtTheNextSuccess)
{
    const auto a = machine();
    a->settings.setDefaultSource(u"Archives"_s);
    programmerPanne(
        {{u"method"_s, u"PUT"_s}, {u"path"_s, u"v1/account/settings"_s}, {u"error"_s, u"trop_de_demandes"_s}});
    a->avancer(1500ms);
    // The service's error code is turned into the message an account would show for the same
    // error, not kept as raw text.
    EXPECT_EQ(a->synchro->derniereErreur(),
        PVAccount::messagePour(PVError::http(429, u"trop_de_demandes"_s, u"Trop de demandes."_s)));
    EXPECT_FALSE(a->synchro->derniereSynchro().has_value());
    // A failed push leaves the key queued, in memory and in the store, so a restart does not lose
    // the change either.
    EXPECT_EQ(a->synchro->etat().clesAPousser(), QStringList{u"defauts"_s});
    EXPECT_EQ(EtatDeSynchronisation::lire(a->defaults).aPousser, a->synchro->etat().aPousser);

    finDe(a->synchro->synchroniser());
    EXPECT_EQ(a->synchro->derniereErreur(), std::nullopt);
    EXPECT_TRUE(a->synchro->derniereSynchro().has_value());
    EXPECT_EQ(auCompte(u"defauts"_s)[u"source"], u"Archives"_s);
}

TEST_F(ASettingsSynchronisation, doesNothingWhileSignedOut)
{
    // Built without a token, which is the signed-out state.
    MachineDeTest a(QUrl(standIn->adresse()));
    a.settings.setDefaultSource(u"Archives"_s);
    a.avancer(1500ms);
    // An explicit request must still finish, without an exchange and without an error to show.
    finDe(a.synchro->synchroniser());
    EXPECT_TRUE(echanges().isEmpty());
    EXPECT_EQ(a.synchro->derniereErreur(), std::nullopt);
    // The change stays queued, ready for the day a session opens.
    EXPECT_EQ(a.synchro->etat().clesAPousser(), QStringList{u"defauts"_s});
}

TEST_F(ASettingsSynchronisation, uploadsOnlyTheKeysTheAccountDoesNotHoldUnderOneStamp)
{
    const auto a = machine(), b = machine();
    a->settings.setDefaultCredit(u"Agence"_s);
    finDe(a->synchro->synchroniser()); // sends "defauts", then "analyse" never held
    const ServeurDEnvoi studio = serveurDuStudio();
    (void)b->serveurs.remplacer({studio}, {});
    oublierLesRequetes();

    // b has a stamp for its server only: the run carries it, takes the account's keys and sends
    // nothing else.
    finDe(b->synchro->synchroniser());
    EXPECT_EQ(b->settings.defaultCredit(), u"Agence"_s);
    // There is no GET: the account's values came back in the reply to the push.
    EXPECT_EQ(echanges(), (QStringList{u"PUT "_s + studio.cleDeSynchronisation()}));

    // A computer that lost its stamps uploads what the account lacks, all under one date.
    MachineDeTest c(QUrl(standIn->adresse()), compte.jeton);
    const ServeurDEnvoi atelier = serveurDuStudio();
    (void)c.serveurs.remplacer({atelier}, {});
    // Both entries go, then the machine is started again so that the state is read from the store;
    // the old one in memory would still have its stamps.
    c.defaults.remove(u"synchro.modifieLe"_s);
    c.defaults.remove(u"synchro.aPousser"_s);
    c.relancer();
    oublierLesRequetes();
    finDe(c.synchro->synchroniser());
    // With nothing queued the run starts by reading, and only then sends the one key missing from
    // the account.
    ASSERT_EQ(echanges(), (QStringList{u"GET"_s, u"PUT "_s + atelier.cleDeSynchronisation()}));
    EXPECT_EQ(c.settings.defaultCredit(), u"Agence"_s);
    // The local server keeps its place and the received one is added after it.
    EXPECT_EQ(c.serveurs.liste(), (QList<ServeurDEnvoi>{atelier, studio}));
}

TEST_F(ASettingsSynchronisation, runsWhenASessionOpens)
{
    QTemporaryDir dossier;
    UserDefaults defaults(dossier.filePath(u"d.json"_s));
    RangementEnMemoire trousseau;
    // The computer is put together by hand because this test needs a real account object that
    // starts signed out. The synchronisation is declared last and so destroyed first, while the
    // objects it was given still exist.
    PVAccount utilisateur(defaults, trousseau, [] { return QUrl(standIn->adresse()); });
    AppSettings settings(defaults);
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs(defaults, coffre);
    SynchronisationDesReglages synchro(defaults, settings, serveurs,
        SynchronisationDesReglages::clientDuCompte(utilisateur, [] { return QUrl(standIn->adresse()); }), &utilisateur);
    synchro.demarrer();
    // The second call must have no effect: two subscriptions to the account could start two runs,
    // and the list at the end allows one.
    synchro.demarrer();

    finDe(synchro.synchroniser());
    EXPECT_TRUE(echanges().isEmpty());
    finDe(utilisateur.ouvrirSession({compte.jeton, compte.email, 25, std::nullopt}));
    // The run starts by itself when the session opens, so there is no task to wait for; the test
    // lets events run, for 60 s at most, until a run has succeeded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return synchro.derniereSynchro().has_value(); }, 60000));
    EXPECT_EQ(echanges(), (QStringList{u"GET"_s, u"PUT analyse defauts"_s}));
}
