// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/ServeursDEnvoi.h"

#include "Sending/CoffreDuTrousseau.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/ErreurDEnvoi.h"
#include "platform/Defaults/UserDefaults.h"
#include "support/Ecoute.h"
#include "support/ServiceDeSecretsDeTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Checks the list of servers kept in the preferences, together with the vault that holds their
// secrets. Saving the form goes through remplacer, which stores the records, writes the supplied
// secrets and calls a hook for each server added, changed or removed; appliquer and retirer take
// changes received from elsewhere and stay silent towards that hook. The fixture shares one
// preferences file, one in-memory vault and the log of hook calls, which tests clear after their
// setup. Persistence is checked by building a second list on the same store. The records made by
// serveur must have distinct ids, as secrets and changes are matched by id.
ServeurDEnvoi serveur(const QString& nom, ProtocoleDEnvoi protocole = ProtocoleDEnvoi::sftp)
{
    ServeurDEnvoi s;
    s.nom = nom;
    s.protocole = protocole;
    s.adresse = nom.toLower() + u".exemple.fr"_s;
    s.utilisateur = u"zoé"_s;
    return s;
}

// A vault whose keychain refuses every store.
class CoffreRefusant : public CoffreEnMemoire {
public:
    // Returns before reaching the base class, so secrets stored earlier stay readable. A test can
    // still put some in by calling the base version explicitly.
    std::optional<ErreurDeTrousseau> enregistrer(const SecretsDuServeur&, const QUuid&, const QString&) override
    {
        return ErreurDeTrousseau{ErreurDeTrousseau::Cause::verrouille, {}};
    }
};

class AServerList : public ::testing::Test {
protected:
    QString chemin() const { return dossier.path() + u"/preferences.json"_s; }

    // The list as stored: the JSON array of "serveursDEnvoi", or an empty array when absent.
    QJsonArray stockee() const
    {
        return QJsonDocument::fromJson(defauts.data(u"serveursDEnvoi"_s).value_or(QByteArray())).array();
    }

    // A second list over the same store and vault: the servers it holds can come only from what
    // was written, not from the memory of another list. It has no hook set.
    std::unique_ptr<ServeursDEnvoi> relue() { return std::make_unique<ServeursDEnvoi>(defauts, coffre); }

    // The order of these members matters: the preferences need the folder's path, and serveurs
    // takes both the preferences and the vault, so each must be built before what uses it.
    QTemporaryDir dossier;
    UserDefaults defauts{chemin()};
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{defauts, coffre};
    QStringList crochets;
    const SecretsDuServeur secrets{u"secret"_s, {}, {}};

    void SetUp() override
    {
        // Only this list reports to crochets; lists built by relue or inside a test do not.
        serveurs.setSurChangement([this](const QString& cle) { crochets.append(cle); });
    }
};

TEST_F(AServerList, startsEmptyAndStoresNoKeyForAnEmptyList)
{
    EXPECT_TRUE(serveurs.liste().isEmpty());
    // Puts an empty array there first, so the test proves that saving removes the key, not merely
    // that nothing ever wrote it.
    defauts.set(u"serveursDEnvoi"_s, QByteArray("[]"));
    serveurs.sauvegarder();
    EXPECT_FALSE(defauts.contains(u"serveursDEnvoi"_s));
}

TEST_F(AServerList, skipsAnUnreadableStoredRecordButKeepsItStored)
{
    const ServeurDEnvoi a = serveur(u"A"_s), b = serveur(u"B"_s);
    // An unknown protocol makes this record unreadable. It stands between two good ones to show
    // that reading goes on after it.
    const QJsonObject ftps{{u"nom"_s, u"ancien"_s}, {u"protocole"_s, u"ftps"_s}};
    defauts.set(u"serveursDEnvoi"_s, QJsonDocument(QJsonArray{versJson(a), ftps, versJson(b)}).toJson());

    auto lue = relue();
    EXPECT_EQ(lue->liste(), (QList<ServeurDEnvoi>{a, b}));

    (void)lue->remplacer({b}, {});
    // The unread record is written after the readable ones, whatever its place was before.
    EXPECT_EQ(stockee(), (QJsonArray{versJson(b), ftps}));
    EXPECT_EQ(relue()->liste(), QList<ServeurDEnvoi>{b});

    (void)lue->remplacer({}, {});
    // Even with no server left the key stays, because the unread record still has to be kept.
    EXPECT_EQ(stockee(), QJsonArray{ftps});
}

TEST_F(AServerList, savingTheFormReportsEachAddedChangedOrRemovedServerOnce)
{
    const ServeurDEnvoi a = serveur(u"A"_s), b = serveur(u"B"_s), c = serveur(u"C"_s);
    (void)serveurs.remplacer({a, b, c}, {{a.id, secrets}, {c.id, secrets}});
    // Added servers are reported in list order, and b is among them although no secrets came with
    // it.
    EXPECT_EQ(crochets, (QStringList{a.cleDeSynchronisation(), b.cleDeSynchronisation(), c.cleDeSynchronisation()}));

    // Nothing changed: no hook, no notification, the supplied secrets written again.
    crochets.clear();
    // The count runs on through the next two saves: it stays at 0 for the identical list, then the
    // reordering takes it to 1.
    Ecoute ecoute([&] { (void)serveurs.liste(); });
    (void)serveurs.remplacer({a, b, c}, {{b.id, {u"nouveau"_s, {}, {}}}});
    EXPECT_TRUE(crochets.isEmpty());
    EXPECT_EQ(ecoute.changements, 0);
    EXPECT_EQ(coffre.lire(b.id)->motDePasse, u"nouveau"_s);

    // Reordered: observers told and the order stored, still no hook.
    (void)serveurs.remplacer({c, a, b}, {});
    EXPECT_TRUE(crochets.isEmpty());
    EXPECT_EQ(ecoute.changements, 1);
    EXPECT_EQ(relue()->liste(), (QList<ServeurDEnvoi>{c, a, b}));

    // One removed, one changed: the removed one's secrets go, both are reported.
    ServeurDEnvoi renomme = c;
    renomme.nom = u"C2"_s;
    (void)serveurs.remplacer({renomme, b}, {});
    // The removed server is reported before the changed one, and b, untouched, is not reported.
    EXPECT_EQ(crochets, (QStringList{a.cleDeSynchronisation(), c.cleDeSynchronisation()}));
    EXPECT_EQ(coffre.lire(a.id), std::nullopt);
    // Secrets absent from the second argument are left alone; only removing the server deletes
    // them.
    EXPECT_EQ(coffre.lire(c.id), secrets);
}

TEST_F(AServerList, tellsTheUserWhichSecretsTheKeychainRefusedAndStillSavesTheServers)
{
    CoffreRefusant refusant;
    ServeursDEnvoi liste(defauts, refusant);
    const ServeurDEnvoi a = serveur(u"Studio"_s), b = serveur(u"B"_s);
    (void)refusant.CoffreEnMemoire::enregistrer(secrets, a.id, {});

    // The refusal comes back in the result and does not interrupt the save.
    const QList<EchecDuCoffre> echecs = liste.remplacer({a, b}, {{a.id, {u"tapé"_s, {}, {}}}});

    // Only a can fail, since no secrets were supplied for b.
    ASSERT_EQ(echecs.size(), 1);
    EXPECT_EQ(echecs[0].serveur.id, a.id);
    EXPECT_EQ(echecs[0].message(),
        u"Les secrets du serveur « Studio » n'ont pas été enregistrés : Le trousseau de "
        u"clés est verrouillé : déverrouillez-le, puis recommencez."_s);
    // The refused value did not replace the earlier secrets.
    EXPECT_EQ(refusant.lire(a.id), secrets);
    EXPECT_EQ(stockee().size(), 2);
}

TEST_F(AServerList, keepsTheKeychainItemOfSecretsTheFormCouldNotReadAndTellsTheUser)
{
    ASSERT_TRUE(ServiceDeSecretsDeTest::demarrer().isEmpty());
    // The random UUID in the service name keeps the items of this run apart from those of other
    // tests and runs.
    CoffreDuTrousseau trousseau(u"com.pictavo.tests.liste."_s + QUuid::createUuid().toString(QUuid::WithoutBraces));
    ServeursDEnvoi liste(defauts, trousseau);
    const ServeurDEnvoi a = serveur(u"Studio"_s);
    ASSERT_TRUE(liste.remplacer({a}, {{a.id, secrets}}).isEmpty());

    // The form opens while the keychain is locked: it shows the secrets empty.
    SecretsDuServeur affiches;
    {
        // Lives only in this block, so the keychain is locked for the two reads below and open
        // again afterwards.
        const ServiceDeSecretsDeTest::Verrouillage verrouillage;
        ASSERT_EQ(verrouillage.echec, QString());
        EXPECT_TRUE(liste.secretManquant(a));
        // The failed read gives no value, and value_or turns that into the empty secrets a form
        // would display.
        affiches = liste.coffre().lire(a.id).value_or(SecretsDuServeur{});
    }
    // Writing these empty values would wipe the stored secrets. The keychain is open again by now,
    // yet the save is refused with the message of the locked keychain, and the item survives.
    const QList<EchecDuCoffre> echecs = liste.remplacer({a}, {{a.id, affiches}});

    ASSERT_EQ(echecs.size(), 1);
    EXPECT_EQ(echecs[0].message(),
        u"Les secrets du serveur « Studio » n'ont pas été enregistrés : Le trousseau de "
        u"clés est verrouillé : déverrouillez-le, puis recommencez."_s);
    EXPECT_EQ(trousseau.lire(a.id), secrets);
    // The server counted as lacking its secret only while the keychain was locked.
    EXPECT_FALSE(liste.secretManquant(a));
}

TEST_F(AServerList, knowsWhichServersLackTheSecretTheyNeed)
{
    // With a key, SFTP needs the private key itself: a password and a passphrase do not make up
    // for it. S3 needs a secret even without a user name, and a single space counts as one. FTP
    // and WebDAV need a password only when a user is named, and a private key does not serve for
    // WebDAV.
    const struct {
        ProtocoleDEnvoi protocole;
        bool parCle;
        QString utilisateur;
        SecretsDuServeur secrets;
        bool manquant;
    } cas[] = {
        {ProtocoleDEnvoi::sftp, false, u"u"_s, {}, true},
        {ProtocoleDEnvoi::sftp, false, u"u"_s, {u"p"_s, {}, {}}, false},
        {ProtocoleDEnvoi::sftp, true, u"u"_s, {u"p"_s, {}, u"phrase"_s}, true},
        {ProtocoleDEnvoi::sftp, true, u"u"_s, {{}, u"cle"_s, {}}, false},
        {ProtocoleDEnvoi::s3, false, u"AKIA"_s, {}, true},
        {ProtocoleDEnvoi::s3, false, {}, {u" "_s, {}, {}}, false},
        {ProtocoleDEnvoi::ftp, false, {}, {}, false},
        {ProtocoleDEnvoi::ftp, false, u"u"_s, {}, true},
        {ProtocoleDEnvoi::webdav, false, u"u"_s, {{}, u"cle"_s, {}}, true},
        {ProtocoleDEnvoi::webdav, false, {}, {}, false},
    };
    for (const auto& c : cas) {
        // Each row gets its own record, so secrets stored for one row cannot satisfy the next.
        ServeurDEnvoi s = serveur(u"S"_s, c.protocole);
        s.authentificationParCle = c.parCle;
        s.utilisateur = c.utilisateur;
        (void)coffre.enregistrer(c.secrets, s.id, {});
        SCOPED_TRACE(rawValue(c.protocole).toStdString() + " " + c.utilisateur.toStdString());
        EXPECT_EQ(serveurs.secretManquant(s), c.manquant);
    }
}

TEST_F(AServerList, appliesReceivedServersWithoutTheHookOrTheVault)
{
    const ServeurDEnvoi a = serveur(u"A"_s);
    (void)serveurs.remplacer({a}, {{a.id, secrets}});
    crochets.clear();
    // Counts the writes to the preferences, which shows whether a call stored anything at all.
    QSignalSpy ecritures(&defauts, &UserDefaults::changed);

    // Applying a record identical to the one held writes nothing.
    serveurs.appliquer(a);
    EXPECT_EQ(ecritures.count(), 0);

    ServeurDEnvoi renomme = a;
    renomme.nom = u"A2"_s;
    const ServeurDEnvoi nouveau = serveur(u"N"_s);
    // A known id is updated in place and an unknown one is added at the end.
    serveurs.appliquer(renomme);
    serveurs.appliquer(nouveau);
    EXPECT_EQ(relue()->liste(), (QList<ServeurDEnvoi>{renomme, nouveau}));
    EXPECT_TRUE(crochets.isEmpty());
    EXPECT_EQ(coffre.lire(a.id), secrets);

    ecritures.clear();
    // An id that is not in the list causes no write.
    serveurs.retirer(QUuid::createUuid());
    EXPECT_EQ(ecritures.count(), 0);
    serveurs.retirer(a.id);
    EXPECT_EQ(serveurs.liste(), QList<ServeurDEnvoi>{nouveau});
    // Removal does reach the vault: the secrets go with their server, though the hook still stays
    // silent.
    EXPECT_EQ(coffre.lire(a.id), std::nullopt);
    EXPECT_TRUE(crochets.isEmpty());
}

TEST_F(AServerList, keepsANewHostKeyFingerprintAndReportsItOnce)
{
    const ServeurDEnvoi a = serveur(u"A"_s);
    (void)serveurs.remplacer({a}, {});
    crochets.clear();
    QSignalSpy ecritures(&defauts, &UserDefaults::changed);

    // Only the first call has an effect: the second repeats the value already held and the third
    // names an unknown server. Hence one hook call and one write for three calls.
    serveurs.memoriserEmpreinte(u"SHA256:nouvelle"_s, a.id);
    serveurs.memoriserEmpreinte(u"SHA256:nouvelle"_s, a.id);
    serveurs.memoriserEmpreinte(u"SHA256:x"_s, QUuid::createUuid());

    EXPECT_EQ(crochets, QStringList{a.cleDeSynchronisation()});
    EXPECT_EQ(ecritures.count(), 1);
    EXPECT_EQ(relue()->serveur(a.id)->empreinteDeLHote, u"SHA256:nouvelle"_s);
}

TEST_F(AServerList, holdsLocalSecretsBackWhenAReceivedChangeWouldSendThemElsewhere)
{
    const ServeurDEnvoi a = serveur(u"A"_s), b = serveur(u"B"_s), sansSecret = serveur(u"C"_s);
    (void)serveurs.remplacer({a, b, sansSecret}, {{a.id, secrets}, {b.id, secrets}});

    // The address does not change and no fingerprint was pinned before, so the received one is
    // accepted and the secrets stay usable.
    ServeurDEnvoi renomme = a;
    renomme.nom = u"Autre nom"_s;
    renomme.empreinteDeLHote = u"SHA256:meme-hote"_s;
    serveurs.appliquer(renomme);
    // A new address would send the local secrets to another host, so they are held back until the
    // user confirms them.
    ServeurDEnvoi ailleurs = b;
    ailleurs.adresse = u"pirate.exemple"_s;
    ailleurs.empreinteDeLHote = u"SHA256:pirate"_s;
    serveurs.appliquer(ailleurs);
    // A changed port would also count as elsewhere, but this server has no secrets, so there is
    // nothing to hold back.
    ServeurDEnvoi autrePort = sansSecret;
    autrePort.port = 2222;
    serveurs.appliquer(autrePort);

    EXPECT_FALSE(serveurs.secretsAConfirmer(a.id));
    EXPECT_TRUE(serveurs.secretsAConfirmer(b.id));
    EXPECT_FALSE(serveurs.secretsAConfirmer(sansSecret.id));
    // The host key that came with the new address is not pinned; the one of the same host is.
    EXPECT_EQ(serveurs.serveur(a.id)->empreinteDeLHote, u"SHA256:meme-hote"_s);
    EXPECT_EQ(serveurs.serveur(b.id)->empreinteDeLHote, QString());
    EXPECT_EQ(serveurs.serveur(b.id)->adresse, u"pirate.exemple"_s);
    EXPECT_EQ(serveurs.secretsPourSeConnecter(renomme), secrets);
    // A try block instead of EXPECT_THROW, because the kind of error and its message are checked
    // as well.
    try {
        (void)serveurs.secretsPourSeConnecter(ailleurs);
        FAIL() << "the secrets were handed out";
    } catch (const ErreurDEnvoi& erreur) {
        EXPECT_EQ(erreur.cas(), ErreurDEnvoi::Cas::autre);
        EXPECT_TRUE(erreur.message().contains(u"autre appareil"_s));
    }
    // The hold is stored with the preferences; kept in memory alone, it would vanish when the list
    // is loaded again.
    EXPECT_TRUE(relue()->secretsAConfirmer(b.id));

    // Saving the server's secrets in the form confirms them.
    (void)serveurs.remplacer(serveurs.liste(), {{b.id, secrets}});
    // The list was passed back unchanged, so it is the secrets supplied for b that lift the hold,
    // here and in the store.
    EXPECT_FALSE(serveurs.secretsAConfirmer(b.id));
    EXPECT_FALSE(relue()->secretsAConfirmer(b.id));
}

TEST_F(AServerList, holdsLocalSecretsBackWhenAReceivedChangeLowersHowTheyAreProtected)
{
    // Each starting record carries the protection or destination that one of the changes below
    // alters: TLS, a pinned fingerprint, a bucket and a region.
    ServeurDEnvoi ftps = serveur(u"F"_s, ProtocoleDEnvoi::ftp);
    ftps.tls = true;
    ServeurDEnvoi sftp = serveur(u"S"_s, ProtocoleDEnvoi::sftp);
    sftp.empreinteDeLHote = u"SHA256:epinglee"_s;
    ServeurDEnvoi s3 = serveur(u"B"_s, ProtocoleDEnvoi::s3);
    s3.cheminDistant = u"photos/2024"_s;
    s3.region = u"eu-west-3"_s;
    // Every change touches a single field, so a hold can be traced to that field; quoi names the
    // case in a failure message.
    const struct {
        const char* quoi;
        ServeurDEnvoi avant;
        std::function<void(ServeurDEnvoi&)> changer;
    } cas[] = {
        {"TLS turned off", ftps, [](ServeurDEnvoi& s) { s.tls = false; }},
        {"fingerprint replaced", sftp, [](ServeurDEnvoi& s) { s.empreinteDeLHote = u"SHA256:pirate"_s; }},
        {"other bucket", s3, [](ServeurDEnvoi& s) { s.cheminDistant = u"pirate/2024"_s; }},
        {"other region", s3, [](ServeurDEnvoi& s) { s.region = u"us-west-2"_s; }},
    };
    // Saving with secrets starts each case with no hold in place. The two S3 cases need this, as
    // they share one id and the first leaves its server held.
    for (const auto& c : cas) {
        (void)serveurs.remplacer({c.avant}, {{c.avant.id, secrets}});
        ServeurDEnvoi recu = c.avant;
        c.changer(recu);
        serveurs.appliquer(recu);
        EXPECT_TRUE(serveurs.secretsAConfirmer(recu.id)) << c.quoi;
        EXPECT_THROW((void)serveurs.secretsPourSeConnecter(recu), ErreurDEnvoi) << c.quoi;
        // In the fingerprint case neither the received value nor the one pinned before remains:
        // the server is left with none.
        EXPECT_EQ(serveurs.serveur(recu.id)->empreinteDeLHote, QString()) << c.quoi;
    }

    // A received record without the fingerprint pinned here keeps it, and the secrets go on.
    (void)serveurs.remplacer({sftp}, {{sftp.id, secrets}});
    // An absent fingerprint is not a replaced one: the rename is taken, the local pin stays, and
    // no confirmation is asked for.
    ServeurDEnvoi sansEmpreinte = sftp;
    sansEmpreinte.nom = u"Renommé"_s;
    sansEmpreinte.empreinteDeLHote.clear();
    serveurs.appliquer(sansEmpreinte);
    EXPECT_FALSE(serveurs.secretsAConfirmer(sftp.id));
    EXPECT_EQ(serveurs.serveur(sftp.id)->nom, u"Renommé"_s);
    EXPECT_EQ(serveurs.serveur(sftp.id)->empreinteDeLHote, u"SHA256:epinglee"_s);
    EXPECT_EQ(relue()->serveur(sftp.id)->empreinteDeLHote, u"SHA256:epinglee"_s);
}

TEST_F(AServerList, storesEachRecordsMembersInTheRecordsOwnOrder)
{
    ServeurDEnvoi a = serveur(u"A"_s);
    // Quotes and a comma in the name test both the escaping and the pattern below, which must not
    // take the quoted B for a member.
    a.nom = u"« Studio », \"B\""_s;
    (void)serveurs.remplacer({a}, {});
    // The raw bytes are searched because parsing them into a QJsonObject would sort the keys and
    // lose the stored order.
    const QByteArray octets = defauts.data(u"serveursDEnvoi"_s).value_or(QByteArray());
    QStringList noms;
    // A quoted word counts only when a colon follows its closing quote, so text inside values is
    // passed over.
    const QRegularExpression membre(uR"re("(\w+)":)re"_s);
    for (const QRegularExpressionMatch& trouve : membre.globalMatch(QString::fromUtf8(octets)))
        noms.append(trouve.captured(1));
    EXPECT_EQ(noms,
        (QStringList{u"id"_s, u"nom"_s, u"protocole"_s, u"adresse"_s, u"port"_s, u"utilisateur"_s, u"cheminDistant"_s,
            u"modePassif"_s, u"tls"_s, u"region"_s, u"authentificationParCle"_s, u"nomDeLaCle"_s, u"empreinteDeLHote"_s,
            u"creeLe"_s}));
    EXPECT_EQ(relue()->liste(), QList<ServeurDEnvoi>{a});
}

TEST_F(AServerList, erasesEveryServerAndEveryKeychainItem)
{
    ASSERT_TRUE(ServiceDeSecretsDeTest::demarrer().isEmpty());
    CoffreDuTrousseau trousseau(u"com.pictavo.tests.liste."_s + QUuid::createUuid().toString(QUuid::WithoutBraces));
    ServeursDEnvoi liste(defauts, trousseau);
    const ServeurDEnvoi a = serveur(u"A"_s), b = serveur(u"B"_s);
    ASSERT_TRUE(liste.remplacer({a, b}, {{a.id, secrets}, {b.id, secrets}}).isEmpty());
    // Makes sure both items exist first; otherwise finding none after the erasure would prove
    // nothing.
    ASSERT_EQ(ServiceDeSecretsDeTest::items(trousseau.service()).size(), 2);

    liste.toutEffacer();

    EXPECT_TRUE(liste.liste().isEmpty());
    // The key itself is gone, not left holding an empty array.
    EXPECT_FALSE(defauts.contains(u"serveursDEnvoi"_s));
    EXPECT_TRUE(ServiceDeSecretsDeTest::items(trousseau.service()).isEmpty());
}

} // namespace
