// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/ValeursParDefaut.h"
#include "Service/EtatDeSynchronisation.h"
#include "Service/MachineDeTest.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Drives the settings synchronisation on a computer with no account: items like those of a service
// reply go straight to appliquer, and the tests then read the settings, the server list, the vault
// of secrets and the synchronisation state. That state holds two things, a stamp per key
// (modifieLe) and the set of keys waiting to be sent (aPousser). An item must have a known key, a
// value that reads and a date later than the stamp held for its key; it then sets the stamp and
// takes the key off the waiting set. Local changes go the other way: they stamp the key, queue it
// and arm one alarm. The last test leaves the computer out and checks how the state is stored and
// read back.
QJsonObject objet(const char* texte)
{
    return QJsonDocument::fromJson(texte).object();
}

// The address follows from the name, so "Garde" gives "garde.exemple.fr", while the identifier
// stays the one the constructor gave. The fixed creation date in whole UTC seconds makes its JSON
// text predictable.
ServeurDEnvoi serveurNomme(const QString& nom)
{
    ServeurDEnvoi s;
    s.nom = nom;
    s.adresse = nom.toLower() + u".exemple.fr"_s;
    s.utilisateur = u"zoé"_s;
    s.creeLe = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    return s;
}

} // namespace

// A computer without an account: the items are applied by hand, as a run applies a reply.
class ReceivedSettings : public ::testing::Test {
protected:
    // Sixty seconds ahead, so that an item with this date is later than the stamp of a local
    // change made just before it in the same test.
    const QDateTime bientot = QDateTime::currentDateTimeUtc().addSecs(60);
    MachineDeTest machine;
    // Members are initialised in the order of their declaration, so this reference and the next
    // must stay below the machine they point into.
    SynchronisationDesReglages& synchro = *machine.synchro;
    AppSettings& settings = machine.settings;
};

TEST_F(ReceivedSettings, bringTheAnalysisNumbersWithinTheirBoundsAndIgnoreWhatDoesNotRead)
{
    // A number outside the range is brought to the nearest bound: 3 keywords become 5 and 41
    // become 40, a caption of 800 becomes 500 and one of 10 becomes 60. Even 1e300 is bounded, not
    // refused. A value of the wrong kind leaves the setting at its default of 20, 200 or English:
    // 12.5 is not rounded, "300" is text, and "Allemand" fails on its capital letter.
    const struct {
        const char* recu;
        qint64 motsCles;
        qint64 legende;
        MetadataLanguage langue;
    } cas[] = {
        {R"({"motsCles":3,"legende":800})", 5, 500, MetadataLanguage::anglais},
        {R"({"motsCles":41,"legende":10})", 40, 60, MetadataLanguage::anglais},
        {R"({"motsCles":12,"legende":250,"langue":"allemand"})", 12, 250, MetadataLanguage::allemand},
        {R"({"motsCles":1e300,"legende":-1e300})", 40, 60, MetadataLanguage::anglais},
        {R"({"motsCles":12.5,"legende":"300"})", 20, 200, MetadataLanguage::anglais},
        {R"({"langue":"klingon","motsCles":7})", 7, 200, MetadataLanguage::anglais},
        {R"({"langue":"Allemand","legende":null})", 20, 200, MetadataLanguage::anglais},
    };
    for (const auto& c : cas) {
        // Each case needs a new machine: all the items carry the same date, and an item whose date
        // equals the stamp already held is refused. It also brings the defaults back.
        MachineDeTest autre;
        autre.synchro->appliquer({{u"analyse"_s, objet(c.recu), bientot}});
        EXPECT_EQ(autre.settings.targetTagCount(), c.motsCles) << c.recu;
        EXPECT_EQ(autre.settings.captionMaxChars(), c.legende) << c.recu;
        EXPECT_EQ(autre.settings.metadataLanguage(), c.langue) << c.recu;
        // The key is stamped even when some of its members were ignored, because the item as a
        // whole was applied.
        EXPECT_EQ(autre.synchro->etat().modifieLe.value(u"analyse"_s), bientot) << c.recu;
    }
}

TEST_F(ReceivedSettings, applyEveryAnalysisMemberOfTheRightTypeAndCutTheInstructions)
{
    // "majuscules" holds text where a boolean is expected, so that one member is skipped and its
    // neighbours still apply.
    QJsonObject recu = objet(R"({"ascii":true,"interdits":"#%","majuscules":"oui"})");
    // The limit counts characters, not bytes: 2500 are cut to 2000, although each é takes two
    // bytes in UTF-8.
    recu.insert(u"consignes"_s, QString(2500, u'é'));
    synchro.appliquer({{u"analyse"_s, recu, bientot}});

    EXPECT_EQ(settings.extraInstructions(), QString(2000, u'é'));
    EXPECT_TRUE(settings.asciiOnly());
    EXPECT_EQ(settings.forbiddenCharacters(), u"#%"_s);
    EXPECT_FALSE(settings.uppercaseMetadata());
    // What was applied is the account's value, not a change to push back.
    EXPECT_TRUE(synchro.etat().aPousser.isEmpty());
    // Applying an item changes the same settings a user would change, yet it must not arm the push
    // alarm, or two computers could send the same values back and forth.
    EXPECT_EQ(machine.horloge.alarmesArmees(), 0);
}

TEST_F(ReceivedSettings, setTheDefaultTextsThatArePresentAndAnnounceThem)
{
    // The spy is in place before the local change below, so the count of 1 further down also shows
    // that setDefaultSource announces nothing by itself.
    QSignalSpy annonces(&ValeursParDefautChangees::centre(), &ValeursParDefautChangees::recue);
    settings.setDefaultSource(u"Archives"_s);
    // The source is a number here, so the local "Archives" must outlive the item.
    synchro.appliquer({{u"defauts"_s, objet(R"({"auteur":"Zoé","credit":"Agence","source":7})"), bientot}});

    EXPECT_EQ(settings.defaultPseudonym(), u"Zoé"_s);
    EXPECT_EQ(settings.defaultCredit(), u"Agence"_s);
    EXPECT_EQ(settings.defaultSource(), u"Archives"_s);
    EXPECT_EQ(annonces.count(), 1);

    // An empty object still counts; no value at all does not.
    synchro.appliquer({{u"defauts"_s, QJsonObject{}, bientot.addSecs(1)}});
    EXPECT_EQ(annonces.count(), 2);
    EXPECT_EQ(synchro.etat().modifieLe.value(u"defauts"_s), bientot.addSecs(1));
    // The date is one second past the stamp held, so the first item is refused for its missing
    // value and not for its age. Neither it nor the unknown key may leave a stamp.
    synchro.appliquer({{u"defauts"_s, std::nullopt, bientot.addSecs(2)}, {u"inconnue"_s, QJsonObject{}, bientot}});
    EXPECT_EQ(annonces.count(), 2);
    EXPECT_EQ(synchro.etat().modifieLe.value(u"defauts"_s), bientot.addSecs(1));
    EXPECT_FALSE(synchro.etat().modifieLe.contains(u"inconnue"_s));
}

TEST_F(ReceivedSettings, winOnlyWhenNewerThanTheLocalStamp)
{
    settings.setDefaultCredit(u"local"_s);
    // The stamp is read back and not worked out, so that the items below can be placed exactly on
    // it, 1 ms before it or some seconds after it.
    const QDateTime local = synchro.etat().modifieLe.value(u"defauts"_s);
    ASSERT_TRUE(synchro.etat().aPousser.contains(u"defauts"_s));

    // A tie goes to the local value: the item with the very same date loses, just like the one
    // dated 1 ms earlier, and the key stays queued for sending.
    synchro.appliquer({{u"defauts"_s, objet(R"({"credit":"egal"})"), local},
        {u"defauts"_s, objet(R"({"credit":"ancien"})"), local.addMSecs(-1)}});
    EXPECT_EQ(settings.defaultCredit(), u"local"_s);
    EXPECT_TRUE(synchro.etat().aPousser.contains(u"defauts"_s));

    // The second occurrence of a key is compared with the stamp the first one left.
    synchro.appliquer({{u"defauts"_s, objet(R"({"credit":"plus tard"})"), local.addSecs(10)},
        {u"defauts"_s, objet(R"({"credit":"entre les deux"})"), local.addSecs(5)}});
    EXPECT_EQ(settings.defaultCredit(), u"plus tard"_s);
    // Once a later value has replaced the local change there is nothing left to send, so the key
    // leaves the waiting set.
    EXPECT_FALSE(synchro.etat().aPousser.contains(u"defauts"_s));
    EXPECT_EQ(synchro.etat().modifieLe.value(u"defauts"_s), local.addSecs(10));
}

TEST_F(ReceivedSettings, replaceAddAndRemoveServersWithoutTouchingOrSendingTheirSecrets)
{
    const ServeurDEnvoi garde = serveurNomme(u"Garde"_s), parti = serveurNomme(u"Parti"_s);
    (void)machine.serveurs.remplacer({garde, parti}, {{garde.id, {u"mdp"_s, {}, {}}}, {parti.id, {u"mdp"_s, {}, {}}}});
    // The two fixed keys come first, then one key per server in the order of the list.
    ASSERT_EQ(synchro.clesLocales(),
        (QStringList{u"defauts"_s, u"analyse"_s, garde.cleDeSynchronisation(), parti.cleDeSynchronisation()}));
    const QJsonObject envoye = synchro.valeur(garde.cleDeSynchronisation())->versObjet();
    EXPECT_EQ(envoye.value(u"creeLe"), u"2024-01-02T03:04:05Z"_s);
    // The vault does hold "mdp" for this server at this point; the record that leaves the computer
    // has no member for it.
    EXPECT_FALSE(envoye.contains(u"motDePasse"));

    // The copy keeps the identifier and the address. Only the name differs, so the secret already
    // in the vault stays usable.
    ServeurDEnvoi renomme = garde;
    renomme.nom = u"Renommé"_s;
    // Dates in items must be ISO 8601. The default form of versJson is the one of the stored list,
    // and an item written that way is refused.
    QJsonObject recu = versJson(renomme, FormeDeDate::iso8601);
    recu.insert(u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)); // the key's identifier wins
    const ServeurDEnvoi nouveau = serveurNomme(u"Nouveau"_s);
    // An identifier that is in no list but has secrets in the vault: its deletion must still clear
    // them.
    const QUuid inconnu = QUuid::createUuid();
    (void)machine.coffre.enregistrer({u"vieux"_s, {}, {}}, inconnu, {});
    synchro.appliquer({
        {garde.cleDeSynchronisation(), recu, bientot},
        {parti.cleDeSynchronisation(), std::nullopt, bientot},
        // An identifier in upper case reads too.
        {u"serveur:"_s + nouveau.id.toString(QUuid::WithoutBraces).toUpper(), versJson(nouveau, FormeDeDate::iso8601),
            bientot},
        {u"serveur:"_s + inconnu.toString(QUuid::WithoutBraces), std::nullopt, bientot},
    });

    const QList<ServeurDEnvoi> liste = machine.serveurs.liste();
    ASSERT_EQ(liste.size(), 2);
    // A received server replaces the one with its identifier in place, and a new one goes to the
    // end.
    EXPECT_EQ(liste[0], renomme);
    EXPECT_EQ(liste[1], nouveau);
    EXPECT_EQ(machine.coffre.lire(garde.id)->motDePasse, u"mdp"_s);
    EXPECT_FALSE(machine.coffre.lire(parti.id).has_value());
    EXPECT_FALSE(machine.coffre.lire(inconnu).has_value());
    // Secrets do not travel, so the new server has none here and is reported as lacking them.
    EXPECT_FALSE(machine.coffre.lire(nouveau.id).has_value());
    EXPECT_TRUE(machine.serveurs.secretManquant(nouveau));
    EXPECT_EQ(synchro.valeur(parti.cleDeSynchronisation()), std::nullopt);
    // Even the deletion of a server this computer did not list is stamped, so an item with the
    // same or an earlier date cannot bring that server back.
    EXPECT_TRUE(synchro.etat().modifieLe.contains(u"serveur:"_s + inconnu.toString(QUuid::WithoutBraces)));
    // The applied items also clear the two keys that the first call to remplacer had queued.
    EXPECT_TRUE(synchro.etat().aPousser.isEmpty());
}

TEST_F(ReceivedSettings, skipServerItemsThatDoNotReadAndLeaveThemUnstamped)
{
    const ServeurDEnvoi s = serveurNomme(u"S"_s);
    const QString bonneCle = s.cleDeSynchronisation();
    // Each case has a single flaw: an identifier that is no UUID, one inside braces, a prefix with
    // a capital letter, an unknown protocol, a port given as text, a date in the wrong form.
    const struct {
        QString cle;
        QJsonObject valeur;
    } cas[] = {
        {u"serveur:pas-un-uuid"_s, versJson(s, FormeDeDate::iso8601)},
        {u"serveur:{"_s + s.id.toString(QUuid::WithoutBraces) + u"}"_s, versJson(s, FormeDeDate::iso8601)},
        {u"Serveur:"_s + s.id.toString(QUuid::WithoutBraces), versJson(s, FormeDeDate::iso8601)},
        {bonneCle, objet(R"({"protocole":"gopher"})")}, {bonneCle, objet(R"({"port":"22"})")},
        {bonneCle, versJson(s)}, // a date in the stored list's form, not ISO 8601
    };
    // One machine serves all the cases. This works because a refused item leaves no stamp, so the
    // next case with the same key and date is not turned away for its age.
    for (const auto& c : cas) {
        synchro.appliquer({{c.cle, c.valeur, bientot}});
        EXPECT_FALSE(synchro.etat().modifieLe.contains(c.cle)) << c.cle.toStdString();
    }
    EXPECT_TRUE(machine.serveurs.liste().isEmpty());
    EXPECT_EQ(synchro.clesLocales(), (QStringList{u"defauts"_s, u"analyse"_s}));
}

TEST_F(ReceivedSettings, localChangesAreStampedKeptAndPushedOnceAfterTheLastOne)
{
    settings.setDefaultCredit(u"Agence"_s);
    machine.horloge.avancer(1000ms);
    settings.setTargetTagCount(30);
    settings.setTargetTagCount(30); // the same value: no change
    settings.setJpegQuality(0.5);   // not synchronised

    // The keys come out sorted by name: "analyse" is first although "defauts" changed a second
    // earlier.
    EXPECT_EQ(synchro.etat().clesAPousser(), (QStringList{u"analyse"_s, u"defauts"_s}));
    // The second change moves the alarm instead of adding one, so both keys leave in a single
    // push.
    EXPECT_EQ(machine.horloge.alarmesArmees(), 1);
    // Read straight from the store with no explicit save before it: each change must write the
    // state, or closing the application before the push would lose it.
    const EtatDeSynchronisation relu = EtatDeSynchronisation::lire(machine.defaults);
    EXPECT_EQ(relu.aPousser, synchro.etat().aPousser);
    EXPECT_EQ(relu.modifieLe, synchro.etat().modifieLe);
}

TEST(SynchronisationState, isReadBackFromUserDefaultsAndDroppedWholeWhenAStampIsNotANumber)
{
    QTemporaryDir dossier;
    UserDefaults defaults(dossier.filePath(u"d.json"_s));
    // Stamps are stored as seconds since the epoch, whole or with a fraction. One that does not
    // read drops the others too: the good stamp beside "hier" is lost, giving 0 and not 1. 1e300
    // is a number but lies beyond any date.
    const struct {
        QVariantMap stockes;
        qsizetype tampons;
    } cas[] = {
        {{{u"defauts"_s, 1709647629.25}, {u"analyse"_s, qint64(1709647629)}}, 2},
        {{{u"defauts"_s, 1709647629.25}, {u"analyse"_s, u"hier"_s}}, 0},
        {{{u"defauts"_s, 1e300}}, 0},
        {{}, 0},
    };
    for (const auto& c : cas) {
        defaults.set(u"synchro.modifieLe"_s, c.stockes);
        EXPECT_EQ(EtatDeSynchronisation::lire(defaults).modifieLe.size(), c.tampons);
    }
    defaults.set(u"synchro.modifieLe"_s, u"pas un dictionnaire"_s);
    EXPECT_TRUE(EtatDeSynchronisation::lire(defaults).modifieLe.isEmpty());

    EtatDeSynchronisation etat;
    etat.modifieLe.insert(u"defauts"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250), QTimeZone::utc()));
    // The keys are given out of order, to check that the stored list is sorted.
    etat.aPousser = {u"serveur:b"_s, u"defauts"_s, u"analyse"_s};
    etat.enregistrer(defaults);
    EXPECT_EQ(defaults.stringList(u"synchro.aPousser"_s), (QStringList{u"analyse"_s, u"defauts"_s, u"serveur:b"_s}));
    // 14:07:09.250 UTC on 5 March 2024 is 1709647629.25. A quarter has an exact binary form, so
    // comparing doubles for equality holds here.
    EXPECT_EQ(defaults.dictionary(u"synchro.modifieLe"_s)->value(u"defauts"_s).toDouble(), 1709647629.25);
    const EtatDeSynchronisation relu = EtatDeSynchronisation::lire(defaults);
    EXPECT_EQ(relu.modifieLe, etat.modifieLe);
    EXPECT_EQ(relu.aPousser, etat.aPousser);
}
