// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/MisesAJour.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Settings/BoutonMisesAJour.h"
#include "Views/Settings/DialogueDeMiseAJour.h"
#include "Views/Settings/FluxDeTest.h"
#include "Views/Settings/ReglagesMisesAJour.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Network/SessionURL.h"
#include "support/HorlogeFactice.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The group at the width of the settings window's column, its wrapped note whole.
void disposerALaLargeur(QWidget& groupe)
{
    // Wrapped text needs more height as the width shrinks, so the height is asked for at 520
    // pixels. The size hint serves as a floor, and as the answer for a widget whose height does
    // not depend on its width.
    const int hauteur = groupe.hasHeightForWidth() ? groupe.heightForWidth(520) : groupe.sizeHint().height();
    groupe.resize(520, std::max(hauteur, groupe.sizeHint().height()));
    disposer(groupe);
}

// Gives each test its own signed feed, temporary folder, preferences and hand-driven clock. Tests
// build a MisesAJour from configuration() and advance the clock or ask for a check themselves;
// network answers still arrive in real time, hence the waits through attendre().
class TheUpdates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loopback server's certificate comes from a test authority, so HTTPS requests need it
        // to be accepted. The setting is static and outlives the fixture, which is why TearDown
        // clears it.
        SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
        // Records the path instead of opening a file manager, so tests can check which file would
        // be shown.
        MisesAJour::montrerLeFichier = [this](const QString& chemin) { montres << chemin; };
    }
    void TearDown() override
    {
        SessionURL::faireConfianceEnTest({});
        // Some tests switch the current language; the French texts expected elsewhere rely on this
        // reset.
        definirLangueCourante(LangueInterface::francais);
    }

    Actualiseur::Configuration configuration(const QString& appImage = {})
    {
        Actualiseur::Configuration c;
        c.flux = flux.serveur.adresse(QStringLiteral("flux.xml"));
        c.clePublique = flux.cle.publique();
        // Lower than the build 42 that the feed announces, so that build counts as an update.
        c.buildActuel = 10;
        // The preferences and the clock are passed by address. They belong to the fixture, which
        // outlives the objects that the tests create locally.
        c.defaults = &defaults;
        c.horloge = &horloge;
        c.dossierDeTravail = dossier.filePath(QStringLiteral("travail"));
        // The default names a file that is not there, which stands for a program unable to replace
        // itself.
        c.appImage = appImage.isEmpty() ? dossier.filePath(QStringLiteral("pas-d-appimage")) : appImage;
        c.telechargements = dossier.filePath(QStringLiteral("Téléchargements"));
        return c;
    }

    // The check 3.0 s after the start, then its end.
    static void premiereVerification(HorlogeFactice& horloge, MisesAJour& misesAJour)
    {
        horloge.avancer(3000ms);
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(attendre([&] { return misesAJour.peutVerifier(); }));
    }

    FluxDeTest flux;
    // Declared before defaults, whose initializer asks it for the path of the preferences file.
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(QStringLiteral("preferences.json"))};
    HorlogeFactice horloge;
    QStringList montres;
};

TEST_F(TheUpdates, checkOnce3SecondsAfterTheStartOnlyWhenAutomaticChecksAreOn)
{
    flux.annoncerRien();
    for (const bool automatiques : {false, true}) {
        SCOPED_TRACE(automatiques);
        defaults.set(Actualiseur::cleVerificationsAutomatiques, automatiques);
        // The server keeps counting across both passes, so each pass compares with the count at
        // its start.
        const std::size_t avant = flux.serveur.requetes().size();
        MisesAJour misesAJour(configuration());
        horloge.avancer(2999ms);
        // The fake clock stands 1 ms short of the 3000. The real wait gives a request sent too
        // early time to reach the server and be counted.
        QTest::qWait(50);
        EXPECT_EQ(flux.serveur.requetes().size(), avant);
        horloge.avancer(1ms);
        if (automatiques) {
            EXPECT_TRUE(flux.serveur.attendreDesRequetes(avant + 1));
        }
        // Leaves time for a second request to show up, since the check must happen exactly once,
        // or not at all when automatic checks are off.
        QTest::qWait(100);
        EXPECT_EQ(flux.serveur.requetes().size(), avant + (automatiques ? 1 : 0));
        EXPECT_TRUE(attendre([&] { return misesAJour.peutVerifier(); }));
    }
}

TEST_F(TheUpdates, showTheVersionFoundUntilACheckFindsNoneAndKeepItThroughAFailure)
{
    flux.annoncer("2.4", "nouvelle", "nouvelle");
    MisesAJour misesAJour(configuration());
    // Created before the first check, so the same panel is followed from "never checked" through
    // each later state.
    ReglagesMisesAJour reglages(misesAJour);
    disposerALaLargeur(reglages);
    EXPECT_TRUE(reglages.rangeeDisponible()->isHidden());
    EXPECT_EQ(reglages.derniereVerification()->text(), u"Jamais vérifié");
    EXPECT_EQ(reglages.texteDeLaVersion()->text(), u"Version " + texteDeVersion());

    premiereVerification(horloge, misesAJour);
    EXPECT_EQ(misesAJour.versionDisponible(), u"2.4");
    // The row is waited for on its own, as the panel may refresh after the version is already set.
    ASSERT_TRUE(attendre([&] { return !reglages.rangeeDisponible()->isHidden(); }));
    EXPECT_EQ(reglages.texteDisponible()->text(), u"La version 2.4 est disponible.");
    EXPECT_TRUE(reglages.derniereVerification()->text().startsWith(u"Dernière vérification : "));
    enregistrerInstantanes(reglages, QStringLiteral("ReglagesMisesAJour-disponible"));

    // A feed that does not read leaves the version found as it was.
    flux.serveur.repondre("GET", "/flux.xml", {200, "<rss><channel>"});
    misesAJour.actualiseur().verifier(false);
    ASSERT_TRUE(attendre([&] { return misesAJour.peutVerifier(); }));
    // Nothing is expected to change here, so there is no condition to wait for; the pause gives a
    // wrong refresh time to appear.
    QTest::qWait(20);
    EXPECT_EQ(misesAJour.versionDisponible(), u"2.4");
    EXPECT_FALSE(reglages.rangeeDisponible()->isHidden());

    // A feed that reads well but has no item does clear the version, unlike the unreadable one
    // above.
    flux.annoncerRien();
    misesAJour.actualiseur().verifier(false);
    ASSERT_TRUE(attendre([&] { return !misesAJour.versionDisponible().has_value(); }));
    EXPECT_TRUE(attendre([&] { return reglages.rangeeDisponible()->isHidden(); }));
}

TEST_F(TheUpdates, disableEveryCheckButtonWhileACheckRuns)
{
    // The answer is held until liberer(), so the check stays in progress while the buttons are
    // examined.
    flux.serveur.repondre("GET", "/flux.xml", {200, "", ServeurHTTPSDeTest::Maniere::retenue});
    MisesAJour misesAJour(configuration());
    ReglagesMisesAJour reglages(misesAJour);
    BoutonMisesAJour bouton(misesAJour, LangueInterface::francais);
    disposer(reglages);
    EXPECT_TRUE(bouton.isEnabled());
    EXPECT_TRUE(reglages.boutonRechercher()->isEnabled());
    misesAJour.actualiseur().verifier(false);
    ASSERT_TRUE(attendre([&] { return !bouton.isEnabled(); }));
    EXPECT_FALSE(reglages.boutonRechercher()->isEnabled());
    EXPECT_FALSE(reglages.boutonInstaller()->isEnabled());
    flux.serveur.liberer();
    EXPECT_TRUE(attendre([&] { return bouton.isEnabled() && reglages.boutonRechercher()->isEnabled(); }));
}

TEST_F(TheUpdates, offerAutomaticInstallOnlyWhereTheProgramCanReplaceItself)
{
    const QString appImage = dossier.filePath(QStringLiteral("Pictavo.AppImage"));
    // An empty file at this path is enough for the install switch to be offered.
    QFile fichier(appImage);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    {
        MisesAJour misesAJour(configuration(appImage));
        ReglagesMisesAJour reglages(misesAJour);
        disposerALaLargeur(reglages);
        EXPECT_TRUE(reglages.verificationsAutomatiques()->isChecked());
        EXPECT_TRUE(reglages.installationAutomatique()->isEnabled());
        EXPECT_TRUE(reglages.note()->text().startsWith(u"Téléchargée en arrière-plan"));
        reglages.installationAutomatique()->click();
        EXPECT_TRUE(misesAJour.telechargementsAutomatiques());
        // Turning automatic checks off disables the second switch at once; it keeps its value.
        reglages.verificationsAutomatiques()->click();
        ASSERT_TRUE(attendre([&] { return !reglages.installationAutomatique()->isEnabled(); }));
        EXPECT_TRUE(reglages.installationAutomatique()->isChecked());
        EXPECT_EQ(defaults.boolean(Actualiseur::cleVerificationsAutomatiques), false);
        enregistrerInstantanes(reglages, QStringLiteral("ReglagesMisesAJour-appimage"));
    }
    // The block above left automatic checks off, which disables the install switch by itself.
    // Turning them on again leaves the missing AppImage as the reason.
    defaults.set(Actualiseur::cleVerificationsAutomatiques, true);
    MisesAJour misesAJour(configuration());
    ReglagesMisesAJour reglages(misesAJour);
    disposerALaLargeur(reglages);
    EXPECT_FALSE(reglages.installationAutomatique()->isEnabled());
    // The preferences are those of the block above, where this switch was turned on, yet it shows
    // as off here.
    EXPECT_FALSE(reglages.installationAutomatique()->isChecked());
    EXPECT_TRUE(reglages.note()->text().contains(u"« Installer… »"));
    enregistrerInstantanes(reglages, QStringLiteral("ReglagesMisesAJour-paquet"));
}

TEST_F(TheUpdates, installAVerifiedDownloadFromTheDownloadFolderWhenNotAnAppImage)
{
    const QByteArray contenu = QByteArray("programme signé ").repeated(500);
    flux.annoncer("2.4", contenu, contenu);
    MisesAJour misesAJour(configuration());
    misesAJour.verifierPourLUtilisateur();
    // The window exists as soon as the user's check starts, before the feed has answered.
    DialogueDeMiseAJour* dialogue = misesAJour.dialogue();
    ASSERT_NE(dialogue, nullptr);
    ASSERT_TRUE(attendre([&] { return dialogue->etat() == DialogueDeMiseAJour::Etat::trouvee; }));
    EXPECT_EQ(dialogue->titre(), u"La version 2.4 est disponible.");
    EXPECT_TRUE(dialogue->boutonInstaller()->isVisible());
    enregistrerInstantanes(*dialogue, QStringLiteral("DialogueDeMiseAJour-trouvee"));
    dialogue->boutonInstaller()->click();
    ASSERT_TRUE(attendre([&] { return dialogue->etat() == DialogueDeMiseAJour::Etat::terminee; }));
    // The file keeps the name that ends the feed's download address.
    const QString depose = dossier.filePath(QStringLiteral("Téléchargements/Pictavo-2.4.AppImage"));
    // Comparing the whole list also proves that the file was shown once.
    EXPECT_EQ(montres, QStringList{depose});
    EXPECT_TRUE(dialogue->message().endsWith(depose));
    QFile fichier(depose);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), contenu);
    enregistrerInstantanes(*dialogue, QStringLiteral("DialogueDeMiseAJour-terminee"));
}

TEST_F(TheUpdates, tellWhyADownloadWasRefusedAndKeepNothing)
{
    const QByteArray contenu("programme altéré");
    // The signature covers the build number, the size and the SHA-256 hash of another content. The
    // feed's length attribute is that of the served bytes, so the signature is what fails to
    // match.
    flux.annoncer("2.4", contenu, "programme d'origine");
    // Set before the window is created, so that its title and message come in English.
    definirLangueCourante(LangueInterface::anglais);
    MisesAJour misesAJour(configuration());
    misesAJour.verifierPourLUtilisateur();
    DialogueDeMiseAJour* dialogue = misesAJour.dialogue();
    ASSERT_TRUE(attendre([&] { return dialogue->etat() == DialogueDeMiseAJour::Etat::trouvee; }));
    dialogue->boutonInstaller()->click();
    ASSERT_TRUE(attendre([&] { return dialogue->etat() == DialogueDeMiseAJour::Etat::echec; }));
    EXPECT_EQ(dialogue->titre(), u"The download failed.");
    EXPECT_EQ(dialogue->message(), u"The downloaded file does not carry Pictavo's signature: it was discarded.");
    EXPECT_TRUE(montres.isEmpty());
    // The download folder is not even created when the file is refused.
    EXPECT_FALSE(QDir(dossier.filePath(QStringLiteral("Téléchargements"))).exists());
    EXPECT_TRUE(QDir(dossier.filePath(QStringLiteral("travail"))).entryList(QDir::Files).isEmpty());
    enregistrerInstantanes(*dialogue, QStringLiteral("DialogueDeMiseAJour-echec"));
}

TEST_F(TheUpdates, cancelTheDownloadWhenItsWindowIsClosedOrEscaped)
{
    const QByteArray contenu = QByteArray("programme signé ").repeated(500);
    const std::pair<const char*, std::function<void(DialogueDeMiseAJour&)>> fermetures[] = {
        {"Escape", [](DialogueDeMiseAJour& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"the window's close button", [](DialogueDeMiseAJour& d) { d.close(); }},
    };
    for (const auto& [nom, fermer] : fermetures) {
        SCOPED_TRACE(nom);
        // A server of its own: the build's download is held until the server lets it go.
        FluxDeTest lent;
        lent.annoncer("2.4", contenu, contenu);
        auto c = configuration();
        // The address and the public key must change together: each FluxDeTest signs with its own
        // key, so the fixture's key would reject this build.
        c.flux = lent.serveur.adresse(QStringLiteral("flux.xml"));
        c.clePublique = lent.cle.publique();
        MisesAJour misesAJour(c);
        misesAJour.verifierPourLUtilisateur();
        // Closing destroys the window. QPointer then becomes null, where a plain pointer would
        // dangle.
        const QPointer<DialogueDeMiseAJour> dialogue = misesAJour.dialogue();
        ASSERT_TRUE(attendre([&] { return dialogue->etat() == DialogueDeMiseAJour::Etat::trouvee; }));
        // Replaced after the update has been found, so the feed answered normally and the build's
        // download alone is held.
        lent.serveur.repondre(
            "GET", "/Pictavo-2.4.AppImage", {200, contenu.toStdString(), ServeurHTTPSDeTest::Maniere::retenue});
        dialogue->boutonInstaller()->click();
        // The first request was the feed and the second is the build, so the window is closed
        // while the download is really under way.
        ASSERT_TRUE(lent.serveur.attendreDesRequetes(2));
        EXPECT_FALSE(misesAJour.peutVerifier());

        fermer(*dialogue);
        // The server still holds its answer, so the download can end in this time by being
        // cancelled and not by completing. The limit is 3 seconds instead of the usual 60.
        EXPECT_TRUE(attendre([&] { return misesAJour.peutVerifier(); }, 3000)) << "the download still runs";
        EXPECT_TRUE(dialogue.isNull());
        // The held answer is let go after the cancellation; updates must still be available
        // afterwards.
        lent.serveur.liberer();
        ASSERT_TRUE(attendre([&] { return misesAJour.peutVerifier(); }));
    }
    // Neither way of closing leaves a partial file in the work folder.
    EXPECT_TRUE(QDir(dossier.filePath(QStringLiteral("travail"))).entryList(QDir::Files).isEmpty());
}

TEST_F(TheUpdates, answerTheUsersCheckWhenNoneIsFound)
{
    flux.annoncerRien();
    MisesAJour misesAJour(configuration());
    BoutonMisesAJour bouton(misesAJour, LangueInterface::francais);
    EXPECT_EQ(bouton.text(), u"Rechercher les mises à jour…");
    // Goes through the menu action, as a user would, so this also covers the link from the button
    // to the window.
    bouton.trigger();
    ASSERT_NE(misesAJour.dialogue(), nullptr);
    ASSERT_TRUE(attendre([&] { return misesAJour.dialogue()->etat() == DialogueDeMiseAJour::Etat::aucune; }));
    EXPECT_EQ(misesAJour.dialogue()->titre(), u"Pictavo est à jour.");
    definirLangueCourante(LangueInterface::allemand);
    // Both the current language and the button's own argument are German here; TearDown puts
    // French back.
    BoutonMisesAJour traduit(misesAJour, LangueInterface::allemand);
    EXPECT_EQ(traduit.text(), u"Nach Updates suchen…");
}

} // namespace
