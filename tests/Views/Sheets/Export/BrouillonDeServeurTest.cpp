// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/BrouillonDeServeur.h"
#include "Views/Sheets/Export/EditeurDeBrouillons.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/ServeursDEnvoi.h"
#include "platform/Defaults/UserDefaults.h"
#include "support/SousLInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Exercises the editing of upload servers as drafts: a change of protocol on one draft, the
// sentence naming what a server lacks, and the editor that holds the drafts until they are saved.
// The editor tests start from three stored servers loaded into the editor; those that edit a draft
// copy it, change the copy and hand it back through modifier. Results are then read from the
// editor, or from the stored list to see what a save let through. The server made here has a name,
// a host and a user, enough to pass validation with its initial port.
ServeurDEnvoi complet(const QString& nom)
{
    ServeurDEnvoi s;
    s.nom = nom;
    s.adresse = u"depot.example"_s;
    s.utilisateur = u"moi"_s;
    return s;
}

// The port moves when it equals the old protocol's default: sftp on 22 becomes ftp on 21, while
// sftp on 2222 stays on 2222. In the last row 22 is not ftp's default, so it is kept as a custom
// port, although it is also the default of the protocol chosen next.
TEST(AServerDraft, takesTheNewProtocolsDefaultPortOnlyWhenItsPortWasTheDefault)
{
    const struct {
        ProtocoleDEnvoi de;
        qint64 port;
        ProtocoleDEnvoi vers;
        qint64 attendu;
    } cas[]{
        {ProtocoleDEnvoi::sftp, 22, ProtocoleDEnvoi::ftp, 21},
        {ProtocoleDEnvoi::ftp, 21, ProtocoleDEnvoi::s3, 443},
        {ProtocoleDEnvoi::s3, 443, ProtocoleDEnvoi::webdav, 443},
        {ProtocoleDEnvoi::sftp, 2222, ProtocoleDEnvoi::ftp, 2222},
        {ProtocoleDEnvoi::ftp, 22, ProtocoleDEnvoi::sftp, 22},
    };
    for (const auto& c : cas) {
        BrouillonDeServeur b;
        b.serveur.protocole = c.de;
        b.serveur.port = c.port;
        // Key log-in and a key text are set beforehand so the checks below can tell that the
        // change leaves them alone.
        b.serveur.authentificationParCle = true;
        b.secrets.clePrivee = u"cle"_s;
        b.changerDeProtocole(c.vers);
        EXPECT_EQ(b.serveur.port, c.attendu) << rawValue(c.de).toStdString() << " " << c.port;
        EXPECT_EQ(b.serveur.protocole, c.vers);
        EXPECT_TRUE(b.serveur.authentificationParCle) << "nothing else is reset";
        EXPECT_EQ(b.secrets.clePrivee, u"cle"_s);
    }
}

TEST(AServerDraft, isValidatedWithTheMissingItemsInOneMessage)
{
    // Without a name the message falls back on « Nouveau serveur ». No port item is expected for
    // it, so the initial port must already be valid.
    ServeurDEnvoi vierge;
    // The four ports sit on both sides of each bound: 0 and 65536 are refused, 1 and 65535
    // accepted.
    ServeurDEnvoi port0 = complet(u"Studio"_s);
    port0.port = 0;
    ServeurDEnvoi port1 = complet(u"Studio"_s);
    port1.port = 1;
    ServeurDEnvoi port65535 = complet(u"Studio"_s);
    port65535.port = 65535;
    ServeurDEnvoi port65536 = complet(u"Studio"_s);
    port65536.port = 65536;
    const struct {
        LangueInterface langue;
        ServeurDEnvoi serveur;
        std::optional<QString> attendu;
    } cas[]{
        {LangueInterface::francais, vierge,
            u"Il manque, pour « Nouveau serveur » : l'adresse du serveur, le nom d'utilisateur."_s},
        {LangueInterface::francais, port0, u"Il manque, pour « Studio » : un port entre 1 et 65535."_s},
        {LangueInterface::francais, port1, std::nullopt},
        {LangueInterface::francais, port65535, std::nullopt},
        {LangueInterface::francais, port65536, u"Il manque, pour « Studio » : un port entre 1 et 65535."_s},
    };
    for (const auto& c : cas) {
        // Must exist before the message is built, as the text follows the interface language.
        const SousLInterface langue(c.langue);
        EXPECT_EQ(messageDeValidation(c.serveur), c.attendu);
    }
    const SousLInterface chinois(LangueInterface::chinois);
    const std::optional<QString> message = messageDeValidation(vierge);
    ASSERT_TRUE(message.has_value());
    // In Chinese the items are joined by the ideographic comma. The items themselves go through
    // traduire, so a reworded translation does not break the check.
    EXPECT_TRUE(message->contains(traduire(u"l'adresse du serveur"_s) + u"、"_s + traduire(u"le nom d'utilisateur"_s)))
        << message->toStdString();
    EXPECT_FALSE(message->contains(u", "_s));
}

// The drafts of a server list with an in-memory vault.
class TheDraftsEditor : public ::testing::Test {
protected:
    // The order of these members matters: the settings need the directory, and the server list
    // needs the settings and the vault. Destruction runs backwards, so the directory goes last.
    QTemporaryDir dossier;
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{defauts, coffre};
    EditeurDeBrouillons editeur;

    // A alone gets a secret, the password "a", which makes clearing it later a real change. The
    // empty result of remplacer means that the whole list was stored.
    void enregistrerTrois()
    {
        const QList<ServeurDEnvoi> liste{complet(u"A"_s), complet(u"B"_s), complet(u"C"_s)};
        ASSERT_TRUE(serveurs.remplacer(liste, {{liste[0].id, {u"a"_s, {}, {}}}}).isEmpty());
        editeur.charger(serveurs);
    }
};

TEST_F(TheDraftsEditor, selectsTheFollowingThenTheLastDraftWhenOneIsDeleted)
{
    enregistrerTrois();
    const auto ids = [this] {
        QList<QUuid> l;
        for (const auto& b : editeur.brouillons())
            l.append(b.id());
        return l;
    };
    // A copy of the ids taken before any deletion, to name A, B and C once they are gone.
    const QList<QUuid> depart = ids();
    EXPECT_EQ(editeur.selection(), std::nullopt);
    // From A, B, C, deleting B selects C, the draft that followed it. C is now last, so deleting
    // it falls back on A; after A nothing is selected and a further deletion returns false.
    editeur.choisir(depart[1]);
    editeur.supprimer();
    EXPECT_EQ(editeur.selection(), depart[2]);
    editeur.supprimer();
    EXPECT_EQ(editeur.selection(), depart[0]);
    editeur.supprimer();
    EXPECT_EQ(editeur.selection(), std::nullopt);
    EXPECT_FALSE(editeur.supprimer());
}

TEST_F(TheDraftsEditor, addsAnSftpDraftOnPort22AndSelectsIt)
{
    enregistrerTrois();
    editeur.ajouter();
    ASSERT_EQ(editeur.brouillons().size(), 4);
    const BrouillonDeServeur& nouveau = editeur.brouillons().last();
    EXPECT_EQ(editeur.selection(), nouveau.id());
    EXPECT_EQ(nouveau.serveur.protocole, ProtocoleDEnvoi::sftp);
    EXPECT_EQ(nouveau.serveur.port, 22);
    EXPECT_TRUE(nouveau.serveur.modePassif);
    EXPECT_TRUE(nouveau.secrets.estVide());
}

TEST_F(TheDraftsEditor, savesNothingAndSelectsTheFirstIncompleteDraft)
{
    enregistrerTrois();
    // C loses its host while A gets a valid new name. The incomplete draft blocks the save as a
    // whole, so A's new name must not reach the stored list.
    BrouillonDeServeur troisieme = editeur.brouillons()[2];
    troisieme.serveur.adresse.clear();
    editeur.modifier(troisieme);
    BrouillonDeServeur premier = editeur.brouillons()[0];
    premier.serveur.nom = u"A modifié"_s;
    editeur.modifier(premier);

    EXPECT_EQ(editeur.enregistrer(serveurs), EditeurDeBrouillons::Issue::incomplet);
    EXPECT_EQ(editeur.selection(), troisieme.id());
    EXPECT_EQ(editeur.probleme(), u"Il manque, pour « C » : l'adresse du serveur."_s);
    EXPECT_EQ(serveurs.liste()[0].nom, u"A"_s);
}

// Only what the user typed or changed goes to the vault: a server left alone keeps what the
// vault holds, whatever the draft could read of it.
TEST_F(TheDraftsEditor, passesOnlyTheSecretsTheUserTypedOrChanged)
{
    enregistrerTrois();
    BrouillonDeServeur b = editeur.brouillons()[1];
    b.secrets.motDePasse = u"tapé"_s;
    editeur.modifier(b);
    BrouillonDeServeur a = editeur.brouillons()[0];
    a.secrets.motDePasse.clear(); // the user clears the password on purpose
    editeur.modifier(a);

    // B gained a password, A lost one and C was not touched, hence two entries. A's entry is
    // present but empty, which is what tells a cleared password from one left alone.
    const QHash<QUuid, SecretsDuServeur> secrets = editeur.secretsAEnregistrer();
    EXPECT_EQ(secrets.keys().size(), 2);
    EXPECT_EQ(secrets.value(b.id()).motDePasse, u"tapé"_s);
    EXPECT_TRUE(secrets.contains(a.id()) && secrets.value(a.id()).estVide());
    EXPECT_FALSE(secrets.contains(editeur.brouillons()[2].id()));
}

TEST_F(TheDraftsEditor, recordsAHostKeyOnlyOnceTheUserAcceptsIt)
{
    enregistrerTrois();
    const QUuid id = editeur.brouillons()[0].id();
    // The test applies to the selected draft, so the selection has to come first.
    editeur.choisir(id);
    ASSERT_TRUE(editeur.commencerLeTest().has_value());
    editeur.recevoirLeTest(id, {{}, std::nullopt, u"SHA256:abc"_s, true});
    EXPECT_EQ(editeur.brouillons()[0].serveur.empreinteDeLHote, QString()) << "not before acceptance";
    EXPECT_TRUE(editeur.accepterLEmpreinte());
    EXPECT_EQ(editeur.brouillons()[0].serveur.empreinteDeLHote, u"SHA256:abc"_s);

    // A failed test that still reports a key records nothing and offers nothing to accept.
    const QUuid autre = editeur.brouillons()[1].id();
    editeur.choisir(autre);
    ASSERT_TRUE(editeur.commencerLeTest().has_value());
    editeur.recevoirLeTest(autre, {{}, u"Refusé."_s, u"SHA256:def"_s, true});
    EXPECT_FALSE(editeur.accepterLEmpreinte());
    EXPECT_EQ(editeur.brouillons()[1].serveur.empreinteDeLHote, QString());
}

TEST_F(TheDraftsEditor, dropsTheLateResultOfATestStoppedByAnotherSelection)
{
    enregistrerTrois();
    const QUuid premier = editeur.brouillons()[0].id();
    editeur.choisir(premier);
    ASSERT_TRUE(editeur.commencerLeTest().has_value());
    EXPECT_TRUE(editeur.testEnCours());
    editeur.choisir(editeur.brouillons()[1].id());
    EXPECT_FALSE(editeur.testEnCours());
    // The result still bears the id of the first draft, but its test ended with the change of
    // selection, so nothing is shown for it.
    editeur.recevoirLeTest(premier, {{u"Connexion établie."_s}, std::nullopt, std::nullopt, false});
    EXPECT_EQ(editeur.test(), std::nullopt);
}

} // namespace
