// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/SectionDesinstallation.h"

#include "Library/Vignettes/Vignettes.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Runs/TravauxEnCours.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/ServeursDEnvoi.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Views/Settings/FluxDeTest.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Network/SessionURL.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Finds a button by its exact label, so callers must pass the text in the interface language of
// the moment. It gives nullptr when no button carries that text.
QPushButton* boutonDeLaBoite(QMessageBox* boite, const QString& texte)
{
    for (QAbstractButton* b : boite->buttons()) {
        if (b->text() == texte)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

// A failed ASSERT leaves only this helper, not the test that called it, and it requires a function
// that returns void.
void ecrire(const QString& chemin, const QByteArray& octets = "x")
{
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
}

// An application's data laid out as on a user's computer, in folders of its own: the library
// folder "Pictavo" with its store and thumbnails, the preferences, a cache and the program.
class AnUninstall : public ::testing::Test, public BibliothequeTemporaire {
protected:
    // The records live in a library in memory. The default.store written in SetUp is only a file
    // to be moved, not the store behind contexte().
    AnUninstall() : BibliothequeTemporaire(BibliothequeTemporaire::enMemoire) {}

    void SetUp() override
    {
        // The trust given to the test server's authority outlasts the fixture, so TearDown takes
        // it back.
        SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
        ASSERT_TRUE(racine.isValid());
        ecrire(racine.filePath(QStringLiteral("data/Pictavo/default.store")));
        ecrire(racine.filePath(QStringLiteral("data/Pictavo/Vignettes Pictavo/A.jpg")));
        ecrire(racine.filePath(QStringLiteral("cache/Pictavo/web/cache.bin")));
        ecrire(racine.filePath(QStringLiteral("bin/pictavo")), "#!/bin/sh\n");
        // The program gets the owner's execute right, as an installed one would have.
        QFile::setPermissions(
            racine.filePath(QStringLiteral("bin/pictavo")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        preferences.set(QStringLiteral("appearance"), QStringLiteral("dark"));
        ServeurDEnvoi serveur;
        serveur.nom = QStringLiteral("Agence");
        serveur.adresse = QStringLiteral("depot.example");
        idDuServeur = serveur.id;
        // The server and its secret are handed over together, tied by the server's id. The
        // assertions below confirm that the list reached the preferences and the secret the vault,
        // otherwise their absence after an uninstall would prove nothing.
        ASSERT_TRUE(serveurs.remplacer({serveur}, {{serveur.id, SecretsDuServeur{QStringLiteral("secret"), {}, {}}}})
                        .isEmpty());
        serveurs.sauvegarder();
        ASSERT_TRUE(preferences.contains(QStringLiteral("serveursDEnvoi")));
        ASSERT_TRUE(coffre.lire(idDuServeur));
        // The job counter is shared by the whole process, so a value left by another test would
        // make the section refuse to start.
        TravauxEnCours::compteurDeTravaux() = 0;
    }
    void TearDown() override
    {
        SessionURL::faireConfianceEnTest({});
        // One of the tests ends with Chinese as the current language, and the others expect French
        // labels.
        definirLangueCourante(LangueInterface::francais);
        TravauxEnCours::compteurDeTravaux() = 0;
    }

    // Everything points into the fixture or its temporary folder, and the two callbacks capture
    // the fixture, so a section built from these inputs must not outlive it.
    SectionDesinstallation::Entrees entrees()
    {
        return {.compte = compte,
            .trousseauDuJeton = trousseau,
            .contexte = contexte(),
            .serveurs = serveurs,
            .preferences = preferences,
            .emplacementDeLaBibliotheque = racine.filePath(QStringLiteral("data/Pictavo/default.store")),
            .identifiant = QStringLiteral("com.pictavo.Pictavo"),
            .dossiers = {racine.filePath(QStringLiteral("data")), racine.filePath(QStringLiteral("config")),
                racine.filePath(QStringLiteral("cache")), racine.filePath(QStringLiteral("state"))},
            .application = racine.filePath(QStringLiteral("bin/pictavo")),
            .mettreALaCorbeille =
                [this](const QString& chemin) {
                    // The refused path is compared at the moment of the call, so a test may set it
                    // after building its section.
                    if (chemin == refuse)
                        return Trash::MiseALaCorbeille{{}, QStringLiteral("refusé")};
                    // Any other path goes through the real move to the Trash, and only successful
                    // moves are recorded.
                    auto mise = Trash::mettre(chemin);
                    if (mise.reussie())
                        dansLaCorbeille << mise.dansLaCorbeille;
                    return mise;
                },
            .quitter = [this](int statut) { statuts << statut; }};
    }

    // Photos add up from one call to the next, since nothing removes them. The parameter hides the
    // member of the same name, which holds exit statuses.
    void ajouterDesPhotos(const QStringList& statuts)
    {
        for (const QString& statut : statuts) {
            auto photo = std::make_shared<Photo>(
                QStringLiteral("a.jpg"), QStringLiteral("/photos/a.jpg"), QStringLiteral("jpg"));
            photo->setStatusRaw(statut);
            contexte().insert(photo);
        }
    }

    // Declaration order matters from here down: the preferences need the folder's path, the
    // servers need the preferences and the vault, and the account needs the preferences and the
    // keychain. Members are built in this order and destroyed in reverse.
    QTemporaryDir racine;
    FluxDeTest service;
    UserDefaults preferences{racine.filePath(QStringLiteral("config/Pictavo/preferences.json"))};
    RangementEnMemoire trousseau;
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{preferences, coffre};
    // The address is asked for through a function rather than fixed when the account is built.
    PVAccount compte{preferences, trousseau, [this] { return service.serveur.adresse(); }};
    QUuid idDuServeur;
    QString refuse;
    QStringList dansLaCorbeille;
    // Exit statuses received by the quit callback, which records them instead of ending the test
    // program.
    QList<int> statuts;
};

// Goes through the two reasons for refusal one at a time, then removes them and checks that the
// confirmation comes back. Each box is closed before the next click, so that every click starts
// from a section with no open question.
TEST_F(AnUninstall, isRefusedWhileAJobRunsOrTheMainWindowShowsASheet)
{
    SectionDesinstallation section(entrees());
    disposer(section);
    TravauxEnCours::compteurDeTravaux() = 1;
    section.bouton()->click();
    ASSERT_NE(section.alerteOccupe(), nullptr);
    EXPECT_EQ(section.alerteOccupe()->text(), u"Un travail est en cours");
    EXPECT_EQ(section.confirmation(), nullptr);
    boutonDeLaBoite(section.alerteOccupe(), QStringLiteral("Fermer"))->click();
    TravauxEnCours::compteurDeTravaux() = 0;

    QMainWindow principale;
    // The toolbar is what makes this window count as the main one.
    principale.addToolBar(QStringLiteral("barre"));
    principale.show();
    QDialog feuille(&principale);
    // A visible window-modal dialog whose parent is the main window plays the sheet. The job
    // counter is back at 0 by now, so this dialog alone causes the refusal.
    feuille.setWindowModality(Qt::WindowModal);
    feuille.show();
    section.bouton()->click();
    EXPECT_NE(section.alerteOccupe(), nullptr);
    EXPECT_EQ(section.confirmation(), nullptr);
    boutonDeLaBoite(section.alerteOccupe(), QStringLiteral("Fermer"))->click();
    // Without a sheet, or without a window with a toolbar at all, only the counters decide.
    feuille.hide();
    section.bouton()->click();
    ASSERT_NE(section.confirmation(), nullptr);
    boutonDeLaBoite(section.confirmation(), QStringLiteral("Annuler"))->click();
    principale.hide();
    section.bouton()->click();
    ASSERT_NE(section.confirmation(), nullptr);
    enregistrerInstantanes(*section.confirmation(), QStringLiteral("SectionDesinstallation-confirmation"));
    boutonDeLaBoite(section.confirmation(), QStringLiteral("Annuler"))->click();
    // "Annuler" leaves everything as it was.
    EXPECT_TRUE(QFile::exists(racine.filePath(QStringLiteral("data/Pictavo/default.store"))));
    EXPECT_TRUE(QFile::exists(preferences.chemin()));
    EXPECT_TRUE(statuts.isEmpty());
}

// Photos marked "pret" or "exportPartiel" count as analysed but not written, while "aTraiter",
// "exporte" and "erreur" do not.
TEST_F(AnUninstall, warnsOfTheAnalysedPhotosNotYetWritten)
{
    // With a count of 0 the message has no warning, which makes it the common beginning of the
    // expected texts.
    const QString message = SectionDesinstallation::messageDeConfirmation(0);
    struct Cas {
        QStringList statuts;
        qsizetype nonEcrites;
        QString avertissement;
    };
    // Counts are cumulative because the photos of earlier rows stay: the second row adds one
    // "pret" for a total of 1, and the third adds two more for 3. The singular and the plural have
    // sentences of their own.
    const Cas cas[] = {
        {{QStringLiteral("aTraiter"), QStringLiteral("exporte"), QStringLiteral("erreur")}, 0, {}},
        {{QStringLiteral("pret"), QStringLiteral("exporte")}, 1,
            QStringLiteral(" 1 photo analysée n'est pas encore écrite dans son fichier : son analyse serait perdue.")},
        {{QStringLiteral("exportPartiel"), QStringLiteral("pret")}, 3,
            QStringLiteral(" 3 photos analysées ne sont pas encore écrites dans leurs fichiers : leurs analyses "
                           "seraient perdues.")},
    };
    // A single section serves all the rows, so the count has to be taken again at each click and
    // not kept from the first.
    SectionDesinstallation section(entrees());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nonEcrites);
        ajouterDesPhotos(c.statuts);
        section.bouton()->click();
        ASSERT_NE(section.confirmation(), nullptr);
        EXPECT_EQ(section.nonEcrites(), c.nonEcrites);
        EXPECT_EQ(section.confirmation()->informativeText(), message + c.avertissement);
        boutonDeLaBoite(section.confirmation(), QStringLiteral("Annuler"))->click();
    }
    for (const LangueInterface langue : {LangueInterface::anglais, LangueInterface::chinois}) {
        definirLangueCourante(langue);
        const QString traduit = SectionDesinstallation::messageDeConfirmation(0);
        const QString avecAvertissement = SectionDesinstallation::messageDeConfirmation(3);
        ASSERT_TRUE(avecAvertissement.startsWith(traduit));
        // The warning follows the message after a space, except in Chinese, where it follows
        // directly.
        EXPECT_EQ(avecAvertissement.at(traduit.size()) == u' ', langue != LangueInterface::chinois);
        EXPECT_TRUE(avecAvertissement.contains(u'3'));
    }
}

// Follows a complete uninstall in which one folder cannot be moved, and checks that this neither
// stops the rest nor goes unreported.
TEST_F(AnUninstall, movesTheDataToTheTrashErasesTheRestAndEnds)
{
    saveSessionToken(QStringLiteral("jeton"), trousseau);
    // The fixture's account was built before the token was stored, so a second one is built now
    // that the keychain holds it, and its signed-in state is checked.
    PVAccount connecte{preferences, trousseau, [this] { return service.serveur.adresse(); }};
    ASSERT_TRUE(connecte.isSignedIn());
    auto e = entrees();
    // Same inputs as the fixture's, except for the signed-in account.
    SectionDesinstallation section(SectionDesinstallation::Entrees{.compte = connecte,
        .trousseauDuJeton = e.trousseauDuJeton,
        .contexte = e.contexte,
        .serveurs = e.serveurs,
        .preferences = e.preferences,
        .emplacementDeLaBibliotheque = e.emplacementDeLaBibliotheque,
        .identifiant = e.identifiant,
        .dossiers = e.dossiers,
        .application = e.application,
        .mettreALaCorbeille = e.mettreALaCorbeille,
        .quitter = e.quitter});
    refuse = racine.filePath(QStringLiteral("cache/Pictavo"));
    section.bouton()->click();
    ASSERT_NE(section.confirmation(), nullptr);
    boutonDeLaBoite(section.confirmation(), QStringLiteral("Désinstaller"))->click();
    // The result box does not appear within the click, so the test waits for it before looking at
    // what was done.
    ASSERT_TRUE(attendre([&] { return section.resultat() != nullptr; }));

    // The library folder, the preferences' folder and the program went to the Trash, with their records.
    ASSERT_EQ(dansLaCorbeille.size(), 3);
    // The freedesktop.org layout is expected: the element under files, and its record under info
    // with the same name plus ".trashinfo".
    const QString corbeille
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    for (const QString& element : dansLaCorbeille) {
        EXPECT_TRUE(element.startsWith(corbeille + QStringLiteral("/files/"))) << element.toStdString();
        EXPECT_TRUE(QFile::exists(element));
        EXPECT_TRUE(QFile::exists(
            corbeille + QStringLiteral("/info/") + QFileInfo(element).fileName() + QStringLiteral(".trashinfo")));
    }
    EXPECT_FALSE(QFile::exists(racine.filePath(QStringLiteral("data/Pictavo"))));
    EXPECT_FALSE(QFile::exists(racine.filePath(QStringLiteral("bin/pictavo"))));
    // A refused element stays where it was rather than being deleted.
    EXPECT_TRUE(QFile::exists(refuse));
    // Signed out at the service, the token gone; servers and secrets erased.
    EXPECT_FALSE(readSessionToken(trousseau));
    EXPECT_FALSE(connecte.isSignedIn());
    const auto requetes = service.serveur.requetes();
    // Erasing the local token is not enough: the service must have received the sign-out request
    // too.
    EXPECT_TRUE(std::any_of(requetes.begin(), requetes.end(),
        [](const auto& r) { return r.methode == "POST" && r.chemin.ends_with("/auth/signout"); }));
    EXPECT_TRUE(serveurs.liste().isEmpty());
    EXPECT_FALSE(coffre.lire(idDuServeur));
    EXPECT_FALSE(preferences.contains(QStringLiteral("serveursDEnvoi")));
    // Thumbnails now go to the in-memory location, so that a late one does not recreate the
    // library folder just moved.
    EXPECT_EQ(dossierDesVignettes(), dossierDesVignettesEnMemoire());
    // The preferences are gone and stay gone.
    EXPECT_FALSE(QFile::exists(preferences.chemin()));
    // A setting changed after the uninstall, while the result is still on screen, must not bring
    // the file back.
    preferences.set(QStringLiteral("appearance"), QStringLiteral("light"));
    EXPECT_FALSE(QFile::exists(preferences.chemin()));

    QMessageBox* resultat = section.resultat();
    EXPECT_EQ(resultat->text(), u"Pictavo est désinstallée");
    // The refused path is listed at the end, so the user knows what is left to move by hand.
    EXPECT_EQ(resultat->informativeText(),
        QStringLiteral("Ce qu'elle avait enregistré est dans la Corbeille. Vos photos n'ont pas bougé.\n\n"
                       "Ces éléments n'ont pas pu aller à la Corbeille ; vous pouvez les y mettre vous-même :\n")
            + refuse);
    enregistrerInstantanes(*resultat, QStringLiteral("SectionDesinstallation-resultat"));
    // The program keeps running until the user has closed the result. Only "Terminer" asks it to
    // quit, once and with status 0.
    EXPECT_TRUE(statuts.isEmpty());
    boutonDeLaBoite(resultat, QStringLiteral("Terminer"))->click();
    EXPECT_EQ(statuts, QList<int>{0});
    // The thumbnails' folder is a setting outside the fixture, so it is put back here for the
    // tests that follow.
    definirLeDossierDesVignettes({});
}

// The advice depends on where the program lies: under /usr/bin it belongs to the package manager,
// while a path inside an AppImage's temporary mount leads to advice to drag the application to the
// Trash.
TEST_F(AnUninstall, tellsTheUserToRemoveAProgramItCannotMove)
{
    EXPECT_EQ(SectionDesinstallation::texteDuResultat(QStringLiteral("/usr/bin/pictavo"), {}),
        QStringLiteral("Ce qu'elle avait enregistré est dans la Corbeille. Vos photos n'ont pas bougé.\n\n"
                       "Il reste l'application elle-même : retirez-la avec votre gestionnaire de logiciels."));
    EXPECT_TRUE(SectionDesinstallation::texteDuResultat(QStringLiteral("/tmp/.mount_PictavX/usr/bin/pictavo"), {})
                    .endsWith(u"faites-la glisser dans la Corbeille."));
}

TEST_F(AnUninstall, changesNothingWithoutAPlan)
{
    auto e = entrees();
    // An identifier other than the application's own yields no plan, and then even a confirmed
    // uninstall must leave files, servers and preferences alone.
    e.identifiant = QStringLiteral("org.autre.Programme");
    SectionDesinstallation section(e);
    section.bouton()->click();
    boutonDeLaBoite(section.confirmation(), QStringLiteral("Désinstaller"))->click();
    // Since a successful run shows its result only after the click, the loop is given 50 ms before
    // concluding that nothing happened.
    QTest::qWait(50);
    EXPECT_EQ(section.resultat(), nullptr);
    EXPECT_TRUE(dansLaCorbeille.isEmpty());
    EXPECT_TRUE(QFile::exists(preferences.chemin()));
    EXPECT_FALSE(serveurs.liste().isEmpty());
    EXPECT_TRUE(statuts.isEmpty());
}

} // namespace
