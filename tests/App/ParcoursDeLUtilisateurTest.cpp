// SPDX-License-Identifier: GPL-3.0-or-later
// The user's everyday paths through the program's own main window, made with the mouse and the
// keys only: import a folder through the import panel, pick photos in the grid, edit them in the
// inspector, tag, rename, trash and take back, open the settings' tabs, analyse with the local
// stand-in of the service, write the metadata into the files and send them to an SSH server.
#include "FenetreDuProgramme.h"

#include "App/PictavoApp.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Sending/EnvoiCoordinator.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/ServeursDEnvoi.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/Inspector/DescriptionDeLaPhoto.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/LignesDeLangue.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Indicateurs/SoldeDeCredits.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "platform/Threads/FilPrincipal.h"
#include "support/ExiftoolOuvert.h"
#include "support/ImagesDeTest.h"
#include "support/ServeurSSHDeTest.h"
#include "support/ServiceDeSecretsDeTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

// Walks the real main window through a table of user paths. Each row of the table has three
// functions, which prepare the library, act with mouse and keys, then check the result, and one
// parameterised test runs them in that order on a fixture of its own. The functions of a row share
// state only through this fixture: lesPhotos gives the identifiers the helpers click on and look
// up, and sshd and dossierDEnvoi are set by the rows that send. Most helpers wait for the window
// to catch up before they return, and the checks compare the store, the files and the window.
struct UnParcours : FenetreDuProgramme {
    // The photos of the path, in the order they came into the library.
    QList<std::shared_ptr<Photo>> lesPhotos;
    // The title the store held between the undo and the redo of the editing row. The path goes on
    // past that moment, so it is kept here for the check that runs afterwards.
    QString titreAvant;

    // Runs after a failure or a skip too, so each cleanup depends on what the preparation really
    // reached. The saved servers and the connection factories are shared by the process and would
    // otherwise reach the next test.
    void TearDown() override
    {
        // sshd is set before the server is asked whether it is ready, so this also runs when the
        // server did not come up. Two empty arguments leave no saved server.
        if (sshd)
            (void)ServeursDEnvoi::shared().remplacer({}, {});
        // Registers SFTP again under its usual factory, in place of the one carrying the test's
        // connection limit.
        if (delaisRemplaces)
            SFTP::enregistrer();
        // An override replaces the base's TearDown, so it has to be called by hand. The sshd
        // member still exists here; it is destroyed later, with the fixture.
        FenetreDuProgramme::TearDown();
    }

    // Indexes count from 0 while the file names count from 1: id(1) is IMG_2.jpg. The index must
    // be one that avecDesPhotos has filled; the import row never fills the list and reads the
    // library instead.
    [[nodiscard]] QUuid id(qsizetype i = 0) const { return lesPhotos.at(i)->identifier(); }
    [[nodiscard]] QUndoStack& pile() const { return contenu().annulations(); }
    [[nodiscard]] QMenu* fichier() const { return fenetre().menus().fichier(); }
    [[nodiscard]] QMenu* edition() const { return fenetre().menus().edition(); }
    [[nodiscard]] PhotoGridView& grille() const { return contenu().panneauDeLaGrille().grille(); }

    // `nombre` photos in the library, as an import leaves them.
    void avecDesPhotos(int nombre, const QString& titre = {})
    {
        // With nombre at 2 this makes IMG_1.jpg and IMG_2.jpg, at indexes 0 and 1 of lesPhotos.
        for (int i = 1; i <= nombre; ++i)
            lesPhotos << ajouterPhoto(u"IMG_%1.jpg"_s.arg(i), titre);
        // The next step usually clicks in the grid, so the photos must be there first. The count
        // is compared exactly, so this expects a library that was empty before the call.
        ASSERT_TRUE(attendre([&] { return grille().photos().size() == nombre; })) << "the grid does not show them";
    }

    // The titles the store holds for the first photo in the languages other than its own (English).
    QStringList titresTraduits()
    {
        // An empty list means that none of the four languages has a title, or that the photo is
        // not in the store. The languages are read in a fixed order, so two results can be
        // compared with ==, as the translation row does before the undo and after the redo.
        QStringList titres;
        const auto photo = enBase(id());
        for (MetadataLanguage langue : {MetadataLanguage::francais, MetadataLanguage::allemand,
                 MetadataLanguage::espagnol, MetadataLanguage::chinois})
            if (photo && !photo->fiche(langue).titre.isEmpty())
                titres << photo->fiche(langue).titre;
        return titres;
    }

    // The inspector of one photo once it shows `photo`, and its title field.
    ChampDeSaisie* champDuTitre(const QUuid& photo)
    {
        SinglePhotoInspector* inspecteur = nullptr;
        // After a click the inspector may still show the previous photo, so the identifier is
        // compared as well. The blocks are waited for because the title field belongs to the first
        // of them.
        EXPECT_TRUE(attendre([&] {
            inspecteur = contenu().inspecteur().inspecteurDUnePhoto();
            return inspecteur != nullptr && inspecteur->photo() && inspecteur->photo()->identifier() == photo
                && !inspecteur->description()->blocs().isEmpty();
        })) << "the inspector does not show the photo";
        return inspecteur ? inspecteur->description()->blocs().front()->titre() : nullptr;
    }
    // The title the store holds in the inspector's first language.
    QString titreEnBase(const QUuid& photo)
    {
        // The field itself is not read here: asking for it waits until the inspector shows this
        // photo, so that the language taken below is that of the right photo's first block.
        ChampDeSaisie* champ = champDuTitre(photo);
        if (champ == nullptr)
            return u"(no inspector)"_s;
        const auto enregistree = enBase(photo);
        const MetadataLanguage langue
            = contenu().inspecteur().inspecteurDUnePhoto()->description()->blocs().front()->langue();
        // A missing record gives a visible word rather than an empty string. The undo row expects
        // an empty title, and would otherwise pass when the photo was not found at all.
        return enregistree ? enregistree->fiche(langue).titre : u"(absente)"_s;
    }
    // Clicks the title field of the photo shown, types `texte` at its end and leaves with Tab.
    void taperLeTitre(const QUuid& photo, const QString& texte)
    {
        ChampDeSaisie* champ = champDuTitre(photo);
        ASSERT_NE(champ, nullptr);
        cliquer(champ->editeur());
        taper(texte);
        touche(Qt::Key_Tab);
    }

    // Fichier > Importer…, then the folder typed into the panel's name field and "Ouvrir".
    void importerLeDossier(const QString& dossier)
    {
        donnerLeDossierAuPanneau(dossier, [this] { choisir(fichier(), u"Importer…"_s); });
    }
    // The settings window once it is on screen and active.
    SettingsView* reglages()
    {
        SettingsView* vue = nullptr;
        EXPECT_TRUE(attendre([&] {
            // The settings view may be the active window itself or sit inside it. findChild looks
            // only at descendants, hence the cast of the window as a second try. While the main
            // window is the active one, the wait goes on.
            QWidget* active = QApplication::activeWindow();
            vue = active ? active->findChild<SettingsView*>() : nullptr;
            if (vue == nullptr && active != nullptr)
                vue = qobject_cast<SettingsView*>(active);
            return vue != nullptr && vue->isVisible();
        })) << "the settings window did not come";
        // The expectation above does not stop the caller, so after a timeout this can be null and
        // callers must test it.
        return vue;
    }
    // Édition > Réglages…, then a click on the tab of `tag`.
    void ouvrirLOnglet(int tag)
    {
        choisir(edition(), u"Réglages…"_s);
        SettingsView* vue = reglages();
        ASSERT_NE(vue, nullptr);
        QTabBar* barre = vue->onglets()->tabBar();
        // A tag is not a position: indexDeLOnglet turns it into the tab's place in the bar.
        // tabRect is in the bar's own coordinates, which is why the click goes to the bar and not
        // to the window.
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(indexDeLOnglet(tag)).center());
        tourner();
        ASSERT_EQ(vue->onglet(), tag);
    }
    // The second photo picked in the grid, then the settings' Interface tab; none when it does
    // not show.
    AppearanceSettings* interfaceApresUnChoix()
    {
        // Needs at least two photos. The inspector is waited for before the settings open, so that
        // a later check of the choice starts from a photo that was really picked and shown.
        cliquerSurLaPhoto(id(1));
        if (champDuTitre(id(1)) == nullptr)
            return nullptr;
        ouvrirLOnglet(5);
        SettingsView* vue = reglages();
        return vue != nullptr ? vue->findChild<AppearanceSettings*>() : nullptr;
    }
    // The second photo is still the one picked, and the inspector shows it.
    void constaterLeChoix()
    {
        // Looks at once, without waiting: the choice must have survived what the path did, not
        // come back later. The whole set is compared, so an extra selected photo fails as well.
        EXPECT_EQ(contenu().etat().selection(), QSet<QUuid>{id(1)});
        SinglePhotoInspector* inspecteur = contenu().inspecteur().inspecteurDUnePhoto();
        ASSERT_NE(inspecteur, nullptr) << "the inspector lost the photo";
        ASSERT_TRUE(inspecteur->photo());
        EXPECT_EQ(inspecteur->photo()->identifier(), id(1));
    }
    // The window system's close of a window.
    void fermerParLeSysteme(QWidget* fenetre)
    {
        ASSERT_NE(fenetre, nullptr);
        // What the window system sends to the window: its close, as from its title bar.
        QCloseEvent fermeture;
        // The event goes to the QWindow rather than through QWidget::close(), which is the way a
        // close from the title bar arrives. window() climbs from an inner widget to its top-level
        // one, whose handle exists only once the window has been created on screen.
        QCoreApplication::sendEvent(fenetre->window()->windowHandle(), &fermeture);
        tourner();
    }

    // The export sheet once it is open over the window.
    EcritureSheet* feuilleDExport()
    {
        EcritureSheet* feuille = nullptr;
        EXPECT_TRUE(attendre([&] {
            // The sheet is looked for first as the modal widget, then as the active window, so it
            // is found whichever of the two it has become.
            feuille = qobject_cast<EcritureSheet*>(QApplication::activeModalWidget());
            if (feuille == nullptr)
                feuille = qobject_cast<EcritureSheet*>(QApplication::activeWindow());
            return feuille != nullptr && feuille->isVisible();
        })) << "the export sheet did not open";
        return feuille;
    }

    // sshd on loopback as a saved server "Studio" of the program, its password in the keyring.
    void avecLeServeurSSH()
    {
        // demarrer gives back an error text, so an empty string means that the keyring service has
        // started.
        const QString bus = ServiceDeSecretsDeTest::demarrer();
        ASSERT_TRUE(bus.isEmpty()) << bus.toStdString();
        sshd = std::make_unique<ServeurSSHDeTest>();
        ASSERT_TRUE(sshd->pret()) << sshd->erreur().toStdString();
        // The skip only leaves this helper. The row's preparation goes on to its next line, and
        // the test body asks IsSkipped() before it starts the path.
        if (sshd->motDePasse().isEmpty())
            GTEST_SKIP() << "sshd offers no password log-in here";
        ServeurDEnvoi serveur = sshd->serveur();
        serveur.nom = u"Studio"_s;
        serveur.cheminDistant = sshd->depot() + u"/envois"_s;
        serveur.empreinteDeLHote = sshd->empreinteSelonSshKeygen();
        ASSERT_TRUE(sshd->deposer(u"envois"_s));
        // The list given replaces the whole set, so "Studio" is the only server the export sheet
        // can offer. The secrets are keyed by the server's id, and an empty result means that none
        // failed to be saved.
        const auto echecs = ServeursDEnvoi::shared().remplacer(
            {serveur}, {{serveur.id, SecretsDuServeur{sshd->motDePasse(), {}, {}}}});
        ASSERT_TRUE(echecs.isEmpty());
        dossierDEnvoi = serveur.cheminDistant;
    }
    // The program's SFTP connections give a mute server `connexion` before they give up on it.
    void avecUneLimiteDeConnexion(std::chrono::milliseconds connexion)
    {
        // Set before the factory is replaced, so that TearDown puts the usual one back whatever
        // happens next.
        delaisRemplaces = true;
        fabriquesDeDestination().enregistrer(
            ProtocoleDEnvoi::sftp, [connexion](const ServeurDEnvoi& serveur, const SecretsDuServeur& secrets) {
                // Only the connection limit changes; the other delays keep their defaults. The
                // limit is captured by value because the factory is called long after this method
                // has returned.
                DelaisSFTP delais;
                delais.connexion = connexion;
                return std::make_unique<SFTP>(serveur, secrets, delais);
            });
    }
    [[nodiscard]] EnvoiCoordinator& envoi() const { return *contenu().etat().envoi(); }
    // The server runs on this machine, so its folder is read straight from the disk, sorted by
    // name. avecLeServeurSSH must have run first: QDir takes an empty path for the current
    // directory.
    [[nodiscard]] QStringList envoyes() const { return QDir(dossierDEnvoi).entryList(QDir::Files); }

    // Selects the photos, opens Fichier > Exporter… and picks the card whose title is `carte`.
    EcritureSheet* exporter(const QString& carte)
    {
        // Exports what is selected at the time of the call, so the caller clicks its photos in the
        // grid beforehand.
        choisir(fichier(), u"Exporter…"_s);
        EcritureSheet* feuille = feuilleDExport();
        if (feuille == nullptr)
            return nullptr;
        // The cards are recognised by their class name and their accessible name, so the test
        // needs no header for them. Hidden cards are passed over, as a user could not click them.
        for (QAbstractButton* c : feuille->findChildren<QAbstractButton*>())
            if (c->inherits("CarteDeDestination") && c->isVisible() && c->accessibleName() == carte) {
                cliquer(c);
                return feuille;
            }
        // This failure is not fatal: the sheet is returned all the same and the caller goes on,
        // but the test is marked as failed.
        ADD_FAILURE() << "no destination " << carte.toStdString();
        return feuille;
    }

    std::unique_ptr<ServeurSSHDeTest> sshd;
    bool delaisRemplaces = false;
    QString dossierDEnvoi;
    QTemporaryDir aImporter;
};

// The connections of this machine to `port` on 127.0.0.1 that are established, from the side
// that opened them, as the system lists them.
int connexionsEtabliesVers(int port)
{
    // The -1 returned when the table cannot be opened equals neither 0 nor 1, the two counts the
    // stop row waits for. An unreadable table therefore fails that row instead of looking like a
    // closed connection.
    QFile table(u"/proc/net/tcp"_s);
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int nombre = 0;
    const QByteArray distante = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& ligne : table.readAll().split('\n')) {
        // "sl local_address rem_address st ...": 01 is ESTABLISHED.
        const QList<QByteArray> champs = ligne.simplified().split(' ');
        // A loopback connection has a row for each of its ends. Comparing the remote column keeps
        // only the row of the side that opened it, so one connection counts once. The heading does
        // not match, and the size test drops the empty last line.
        if (champs.size() > 3 && champs.at(2) == distante && champs.at(3) == "01")
            ++nombre;
    }
    return nombre;
}

// One path of the user: what the library holds before it, the path as the user goes it, and what
// the store, the files and the window show after it.
struct Parcours {
    // Also the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* nom;
    std::function<void(UnParcours&)> preparer;
    std::function<void(UnParcours&)> parcourir;
    // Runs only when the path ended without a fatal failure, so it may rely on what the path
    // asserted.
    std::function<void(UnParcours&)> constater;
};

// GoogleTest finds this by its argument's namespace and prints the row's name in its messages,
// instead of the raw bytes of a struct full of functions.
void PrintTo(const Parcours& parcours, std::ostream* sortie)
{
    *sortie << parcours.nom;
}

// A settings tab reached by its own opener, and the page it must show.
Parcours ongletDesReglages(const char* nom, int tag, const char* typeDeLaPage)
{
    // The lambdas run long after this function has returned, so they copy tag and the pointer. The
    // pointer must therefore be to text that lasts as long as the program, such as a literal.
    return {nom, [](UnParcours&) {}, [tag](UnParcours& u) { u.ouvrirLOnglet(tag); },
        [tag, typeDeLaPage](UnParcours& u) {
            SettingsView* vue = u.reglages();
            ASSERT_NE(vue, nullptr);
            EXPECT_EQ(vue->onglet(), tag);
            QWidget* page = vue->page(tag);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->isVisible());
            // The page may be of the wanted type itself or only hold it, for example inside a
            // scrolling area. A descendant counts only if it is visible.
            bool bonnePage = page->inherits(typeDeLaPage);
            for (QWidget* w : page->findChildren<QWidget*>())
                bonnePage = bonnePage || (w->inherits(typeDeLaPage) && w->isVisible());
            EXPECT_TRUE(bonnePage) << "the tab shows no " << typeDeLaPage;
            u.fermerParLeSysteme(vue);
            EXPECT_FALSE(vue->window()->isVisible()) << "the window system's close closes it";
        }};
}

// The table is built before main, when there is no application yet. Whatever touches a widget or
// the library must therefore stay inside the lambdas, which run during the test.
const Parcours parcours[] = {
    {"importAFolder",
        [](UnParcours& u) {
            QDir(u.aImporter.path()).mkdir(u"Voyage"_s);
            // Both files get the same bytes and differ only by name, so the row also shows that
            // two identical pictures are imported as two photos.
            const QByteArray jpeg = ImagesDeTest::image(u"jpg"_s);
            for (const QString& nom : {u"Voyage/a.jpg"_s, u"Voyage/b.jpg"_s}) {
                QFile fichier(u.aImporter.filePath(nom));
                ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
                fichier.write(jpeg);
            }
        },
        [](UnParcours& u) { u.importerLeDossier(u.aImporter.filePath(u"Voyage"_s)); },
        [](UnParcours& u) {
            ASSERT_TRUE(u.attendre([&] { return u.grille().photos().size() == 2; })) << "the grid does not show them";
            QStringList chemins;
            for (const auto& p : u.app().bibliotheque().photos())
                chemins << u.enBase(p->identifier())->filePath();
            // The order in which the files were imported is not part of what is checked, so the
            // paths are sorted before they are compared.
            chemins.sort();
            EXPECT_EQ(chemins,
                (QStringList{u.aImporter.filePath(u"Voyage/a.jpg"_s), u.aImporter.filePath(u"Voyage/b.jpg"_s)}));
        }},

    {"selectByClicks", [](UnParcours& u) { u.avecDesPhotos(3); },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id(1));
            // Lets the first click take effect before Ctrl adds the second photo. The photo at
            // index 0 is never clicked, so a selection that took in everything would be noticed.
            ASSERT_NE(u.champDuTitre(u.id(1)), nullptr);
            u.cliquerSurLaPhoto(u.id(2), Qt::ControlModifier);
        },
        [](UnParcours& u) {
            EXPECT_EQ(u.contenu().etat().selection(), (QSet<QUuid>{u.id(1), u.id(2)}));
            MultiPhotoInspector* lot = nullptr;
            EXPECT_TRUE(u.attendre([&] {
                lot = u.contenu().inspecteur().findChild<MultiPhotoInspector*>();
                return lot != nullptr && lot->isVisible() && lot->photos().size() == 2;
            })) << "the inspector does not show the two photos";
        }},

    {"editAFieldThenUndoAndRedo", [](UnParcours& u) { u.avecDesPhotos(1); },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            u.taperLeTitre(u.id(), u"Phare"_s);
            // Without this check, an edit that never reached the store would leave the title
            // empty, and the undo would seem to have worked.
            ASSERT_EQ(u.titreEnBase(u.id()), u"Phare"_s);
            u.touche(QKeySequence::Undo);
            u.titreAvant = u.titreEnBase(u.id());
            u.touche(QKeySequence::Redo);
        },
        [](UnParcours& u) {
            EXPECT_EQ(u.titreAvant, QString()) << "Ctrl+Z took the title back";
            EXPECT_EQ(u.titreEnBase(u.id()), u"Phare"_s) << "Ctrl+Shift+Z made it again";
            // The whole title is one command, not one for each of its five letters. Redoing moves
            // along the stack without adding to it, so the count stays at 1.
            EXPECT_EQ(u.pile().count(), 1);
        }},

    {"batchEdit", [](UnParcours& u) { u.avecDesPhotos(2); },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id(0));
            u.cliquerSurLaPhoto(u.id(1), Qt::ControlModifier);
            u.accorderAuLotLaPremiereAutorisation(2);
        },
        [](UnParcours& u) {
            EXPECT_TRUE(u.enBase(u.id(0))->modelRelease());
            EXPECT_TRUE(u.enBase(u.id(1))->modelRelease());
        }},

    {"tagFromThePhotosMenu", [](UnParcours& u) { u.avecDesPhotos(1); },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            u.choisirDansLeMenuDeLaPhoto(u.id(), {u"Associer à un tag"_s, u"Nouveau tag…"_s});
            // Typed keys go to whichever widget has the focus, so the name's line must have it
            // before anything is typed.
            ASSERT_NE(u.ligneFocalisee(), nullptr);
            u.taper(u"Voyage"_s);
            u.cliquer(u"Créer"_s);
        },
        [](UnParcours& u) { EXPECT_EQ(u.enBase(u.id())->etiquettes(), QStringList{u"Voyage"_s}); }},

    {"renameFromTheMenu", [](UnParcours& u) { u.avecDesPhotos(1); },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            u.choisir(u.edition(), u"Renommer…"_s);
            ASSERT_NE(u.ligneFocalisee(), nullptr);
            u.touche(QKeySequence::SelectAll);
            // Typed without an extension: the file is expected to become Phare.jpg, so the rename
            // has to keep the .jpg.
            u.taper(u"Phare"_s);
            u.touche(Qt::Key_Return);
        },
        [](UnParcours& u) {
            EXPECT_EQ(u.enBase(u.id())->filePath(), u.chemin(u"Phare.jpg"_s));
            EXPECT_TRUE(QFileInfo::exists(u.chemin(u"Phare.jpg"_s)));
            EXPECT_FALSE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s)));
        }},

    {"trashThenTakeBack", [](UnParcours& u) { u.avecDesPhotos(1, u"Phare"_s); },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            u.cliquer(u.contenu().travaux().barre().bouton(BoutonDeTravail::supprimer));
            u.cliquer(u"Mettre à la Corbeille"_s);
            // Proves that the file really left its folder. Otherwise the final checks would also
            // pass on a deletion that had never happened.
            ASSERT_TRUE(u.attendre([&] { return u.dansLaCorbeille() == QStringList{u.chemin(u"IMG_1.jpg"_s)}; }))
                << "the file did not reach the Trash";
            EXPECT_EQ(u.enBase(u.id()), nullptr);
            u.touche(QKeySequence::Undo);
        },
        [](UnParcours& u) {
            // Looked up with the identifier from before the deletion: the undo must bring back the
            // same record with its title, not import the file anew.
            const auto photo = u.enBase(u.id());
            ASSERT_NE(photo, nullptr);
            EXPECT_EQ(photo->titre(), u"Phare"_s);
            EXPECT_TRUE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s))) << "the file is back in its place";
            EXPECT_EQ(u.dansLaCorbeille(), QStringList());
            EXPECT_TRUE(u.attendre([&] { return u.grille().photos().size() == 1; }));
        }},

    ongletDesReglages("settingsAccountTab", 0, "AccountSettings"),
    ongletDesReglages("settingsAnalysisTab", 1, "GenerationSettings"),
    ongletDesReglages("settingsCategoriesTab", 2, "CategorySettings"),
    ongletDesReglages("settingsCharactersTab", 3, "CharacterSettings"),
    ongletDesReglages("settingsInterfaceTab", 5, "AppearanceSettings"),

    // The interface's theme, changed in the settings, leaves the photo picked in the grid picked
    // and shown in the inspector.
    {"appearanceKeepsTheSelection", [](UnParcours& u) { u.avecDesPhotos(2); },
        [](UnParcours& u) {
            AppearanceSettings* page = u.interfaceApresUnChoix();
            ASSERT_NE(page, nullptr);
            // A click on the choice "Sombre" (its button, at the left of its label).
            QRadioButton* sombre = page->themes().at(2);
            ASSERT_TRUE(u.attendre([sombre] { return sombre->isVisible(); }));
            // The button may be wider than the part that reacts to a click, so its centre could
            // miss. Half the height on both axes lands on the round mark: for a height of 20, the
            // point (10, 10).
            QTest::mouseClick(sombre, Qt::LeftButton, {}, QPoint(sombre->height() / 2, sombre->height() / 2));
            u.tourner();
            EXPECT_EQ(AppSettings::shared().appearance(), u"dark"_s);
            u.fermerParLeSysteme(u.reglages());
            u.revenirALaFenetre();
        },
        [](UnParcours& u) {
            // The settings object is shared by the process, so the theme goes back before the
            // checks. The path has already verified that "dark" was stored.
            AppSettings::shared().setAppearance(u"system"_s);
            u.constaterLeChoix();
        }},

    // A new interface language builds the window's content again: its texts in that language, its
    // passing state (the selection among it) started over.
    {"languageRetranslatesTheWindowAndStartsItsSelectionAgain", [](UnParcours& u) { u.avecDesPhotos(2); },
        [](UnParcours& u) {
            AppearanceSettings* page = u.interfaceApresUnChoix();
            ASSERT_NE(page, nullptr);
            u.cliquer(page->menuDeLangue());
            QMenu* menu = nullptr;
            ASSERT_TRUE(u.attendre([&] {
                menu = page->menuDeLangue()->menuOuvert();
                return menu != nullptr && menu->isVisible();
            })) << "the language menu did not open";
            QAction* anglais = FenetreDuProgramme::item(menu, u"English"_s);
            ASSERT_NE(anglais, nullptr);
            // actionGeometry is in the menu's own coordinates, so the click is sent to the menu
            // itself.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(anglais).center());
            ASSERT_TRUE(u.attendre([] { return AppSettings::shared().langueInterface() == LangueInterface::anglais; }));
            u.fermerParLeSysteme(u.reglages());
            u.revenirALaFenetre();
        },
        [](UnParcours& u) {
            EXPECT_EQ(u.sansRaccourci(u.fenetre().menus().edition()->title()), u"Edit"_s);
            // interfaceApresUnChoix had picked a photo, so an empty selection here means that the
            // state was started over, and not that nothing had ever been chosen.
            EXPECT_TRUE(u.contenu().etat().selection().isEmpty());
        }},

    {"settingsFromTheBarWhileSignedOut",
        [](UnParcours& u) {
            // Leaves the settings on another tab than the account's before closing them. Tab 0 can
            // then only come from the button, not from the tab last used.
            u.ouvrirLOnglet(2);
            u.fermerParLeSysteme(u.reglages());
        },
        [](UnParcours& u) { u.cliquer(u.contenu().travaux().barre().boutonDesReglages()); },
        [](UnParcours& u) {
            SettingsView* vue = u.reglages();
            ASSERT_NE(vue, nullptr);
            EXPECT_EQ(vue->onglet(), 0) << "the account's tab, to sign in";
            u.fermerParLeSysteme(vue);
        }},

    {"settingsFromTheCreditBalanceWhileSignedIn",
        [](UnParcours& u) {
            u.connecteAuStandIn(7);
            u.ouvrirLOnglet(2);
            u.fermerParLeSysteme(u.reglages());
        },
        [](UnParcours& u) {
            QWidget* solde = u.contenu().colonne().solde();
            ASSERT_TRUE(u.attendre([solde] { return solde->isVisible(); })) << "the column shows no balance";
            u.cliquer(solde);
        },
        [](UnParcours& u) {
            SettingsView* vue = u.reglages();
            ASSERT_NE(vue, nullptr);
            EXPECT_EQ(vue->onglet(), 0) << "the account's tab, where credits are bought";
            u.fermerParLeSysteme(vue);
        }},

    {"analyseWithTheService",
        [](UnParcours& u) {
            u.connecteAuStandIn(5);
            u.avecDesPhotos(1);
        },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            u.choisir(u.fichier(), u"Analyser…"_s);
            // The button is found by its whole label, so this also checks the price announced: one
            // photo, one credit, out of the five the account was given.
            u.cliquer(u"Lancer l'analyse — 1 crédit"_s);
        },
        [](UnParcours& u) {
            // The photo was added without a title, so a title can only come from the analysis. The
            // answer arrives later, hence the wait.
            EXPECT_TRUE(u.attendre([&] {
                const auto photo = u.enBase(u.id());
                return photo && !photo->titre().isEmpty();
            })) << "the analysis wrote no title";
        }},

    {"translateThenUndoAndRedo",
        [](UnParcours& u) {
            u.connecteAuStandIn(5);
            u.avecDesPhotos(1, u"Phare du Creac'h"_s);
        },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            u.choisir(u.fichier(), u"Traduire…"_s);
            u.cliquer(u"Lancer la traduction — 1 crédit"_s);
            ASSERT_TRUE(u.attendre([&] { return !u.titresTraduits().isEmpty(); })) << "the translation wrote nothing";
            // Kept so that the redo is compared with the very same titles, not merely with some
            // translation. These states replace one another, so they are checked along the path
            // and the row's last function has nothing left to do.
            const QStringList traduits = u.titresTraduits();
            u.touche(QKeySequence::Undo);
            EXPECT_TRUE(u.attendre([&] { return u.titresTraduits().isEmpty(); })) << "Ctrl+Z left the translation";
            EXPECT_EQ(u.enBase(u.id())->titre(), u"Phare du Creac'h"_s);
            u.touche(QKeySequence::Redo);
            EXPECT_TRUE(u.attendre([&] { return u.titresTraduits() == traduits; }))
                << "Ctrl+Shift+Z did not bring it back";
        },
        [](UnParcours&) {}},

    {"exportIntoTheFileThenReadItBack", [](UnParcours& u) { u.avecDesPhotos(1, u"Phare du Creac'h"_s); },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            EcritureSheet* feuille = u.exporter(u"Fichiers d'origine"_s);
            ASSERT_NE(feuille, nullptr);
            // The sheet may be deleted when it closes. The QPointer then becomes null, and the
            // wait accepts that as well as a sheet that is only hidden.
            const QPointer<EcritureSheet> ouverte = feuille;
            u.cliquer(feuille->boutonDAction());
            ASSERT_TRUE(u.attendre([&] { return !ouverte || !ouverte->isVisible(); }))
                << "the sheet stays open after a write without errors";
            u.revenirALaFenetre();
        },
        [](UnParcours& u) {
            // -s3 makes exiftool print the bare value without the tag's name, which leaves only
            // the line end to trim.
            const auto lu = ExiftoolOuvert::executer({u"-s3"_s, u"-XMP-dc:Title"_s, u.chemin(u"IMG_1.jpg"_s)});
            ASSERT_TRUE(lu.has_value());
            EXPECT_EQ(QString::fromUtf8(lu->sortie).trimmed(), u"Phare du Creac'h"_s) << lu->erreurs.toStdString();
        }},

    {"sendToAnSSHServer",
        [](UnParcours& u) {
            u.avecLeServeurSSH();
            u.avecDesPhotos(2, u"Phare"_s);
        },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id(0));
            u.cliquerSurLaPhoto(u.id(1), Qt::ControlModifier);
            EcritureSheet* feuille = u.exporter(u"Envoyer vers un serveur"_s);
            ASSERT_NE(feuille, nullptr);
            // Checks before sending that both selected photos are counted and that the saved
            // server is the target.
            ASSERT_EQ(feuille->boutonDAction()->text(), u"Envoyer 2 photos vers « Studio »"_s);
            u.cliquer(feuille->boutonDAction());
            // The sheet closes once everything is sent; the send goes on in the main window.
            ASSERT_TRUE(u.attendre([&] { return !u.envoi().isRunning() && u.envoi().termines() == 2; }))
                << u.envoi().echecs() << " failed";
        },
        [](UnParcours& u) {
            EXPECT_EQ(u.envoyes(), (QStringList{u"IMG_1.jpg"_s, u"IMG_2.jpg"_s}));
            for (const QString& nom : u.envoyes()) {
                const auto lu
                    = ExiftoolOuvert::executer({u"-s3"_s, u"-XMP-dc:Title"_s, QDir(u.dossierDEnvoi).filePath(nom)});
                ASSERT_TRUE(lu.has_value());
                EXPECT_EQ(QString::fromUtf8(lu->sortie).trimmed(), u"Phare"_s) << nom.toStdString();
            }
        }},

    {"stopASend",
        [](UnParcours& u) {
            u.avecLeServeurSSH();
            // A limit far above the wait below: only the stop can end the connection in time.
            u.avecUneLimiteDeConnexion(std::chrono::minutes(10));
            u.avecDesPhotos(1, u"Phare"_s);
        },
        [](UnParcours& u) {
            u.cliquerSurLaPhoto(u.id());
            EcritureSheet* feuille = u.exporter(u"Envoyer vers un serveur"_s);
            ASSERT_NE(feuille, nullptr);
            // The server holds the connection without answering: the send waits on it.
            u.sshd->suspendre();
            const QPointer<EcritureSheet> ouverte = feuille;
            u.cliquer(feuille->boutonDAction());
            ASSERT_TRUE(u.attendre([&] { return ouverte && ouverte->boutonArreter()->isVisible(); }));
            // The system completes the connection for a listening socket even while its process is
            // suspended. It therefore shows as established although sshd answers nothing, and the
            // stop is clicked only once the send is really waiting.
            ASSERT_TRUE(u.attendre([&] { return connexionsEtabliesVers(u.sshd->port()) == 1; }))
                << "the send did not connect";
            u.cliquer(ouverte->boutonArreter());
            // The stop ends the send and its connection without waiting for the mute server.
            ASSERT_TRUE(u.attendre([&] { return !u.envoi().isRunning(); })) << "the stop waits for the server";
            // Checked while the server is still suspended, so only the program can have closed the
            // connection.
            EXPECT_TRUE(u.attendre([&] { return connexionsEtabliesVers(u.sshd->port()) == 0; }))
                << "the stopped send keeps its connection to the mute server";
            u.sshd->reprendre();
            // The server, running again, finds the connection closed and ends its session.
            ASSERT_TRUE(u.attendre([&] { return u.sshd->journal().contains(u"Connection closed by"_s); }))
                << u.sshd->journal().toStdString();
        },
        [](UnParcours& u) {
            EXPECT_EQ(u.envoyes(), QStringList()) << "nothing is sent once stopped";
            EXPECT_EQ(u.envoi().termines(), 0);
        }},
};

// WithParamInterface adds only GetParam(), since the fixture already brings its own GoogleTest
// base. The rows take the plain UnParcours and know nothing of the parameter.
struct UnChemin : UnParcours, ::testing::WithParamInterface<Parcours> {};

} // namespace

TEST_P(UnChemin, goesAsTheUserMeansWithTheMouseAndTheKeys)
{
    const Parcours& chemin = GetParam();
    // Comes before the preparation, because the rows' functions already use the window and its
    // library.
    demarrer();
    chemin.preparer(*this);
    // A fatal assertion or a skip inside a lambda only returns from the function it stands in, so
    // the test has to ask for it here. Failed EXPECTs do not count, and the path goes on after
    // them.
    if (HasFatalFailure() || IsSkipped())
        return;
    chemin.parcourir(*this);
    if (HasFatalFailure())
        return;
    chemin.constater(*this);
}

// With the empty prefix a row runs as UnChemin.goesAsTheUserMeansWithTheMouseAndTheKeys/stopASend,
// so a filter can pick a single path by its name.
INSTANTIATE_TEST_SUITE_P(, UnChemin, ::testing::ValuesIn(parcours),
    [](const ::testing::TestParamInfo<Parcours>& info) { return std::string(info.param.nom); });
