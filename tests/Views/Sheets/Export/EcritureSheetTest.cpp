// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/EcritureSheet.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/LangueEcrite.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/EnvoiCoordinator.h"
#include "Sending/FabriquesDeDestination.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/ServeursDEnvoi.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Sheets/Export/BoiteDuRapport.h"
#include "Views/Sheets/Export/CarteDeDestination.h"
#include "Views/Sheets/Export/EnvoiEnCours.h"
#include "Views/Sheets/Export/ReglesDEcriture.h"
#include "Views/Sheets/Export/ServeursSheet.h"
#include "Views/Sheets/Export/TravailDEcriture.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/AffichageQt.h"
#include "support/BibliothequeTemporaire.h"
#include "support/ImagesDeTest.h"
#include "support/ServeurSSHDeTest.h"
#include "support/SousLInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the export sheet the way a user does, with clicks and keys, then checks its labels, the
// files on disk, the statuses in the store and the banners handed to the main window. The fixture
// owns what the sheet works on and replaces the folder chooser, the notices and the close request
// with recorders. A test prepares photos, servers or settings, opens the sheet, picks a
// destination and presses the action button. Writing runs end with a banner, which the tests wait
// for; sends are followed through the coordinator, which outlives the sheet and lets a later one
// show the same send.
const QByteArray& jpeg()
{
    // Built on the first call and shared afterwards, as the test photos can start from the same
    // bytes.
    static const QByteArray octets = ImagesDeTest::image(u"jpg"_s);
    return octets;
}

// Creates the missing parent folders and replaces the content of a file already there.
void poser(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly)) << chemin.toStdString();
    fichier.write(octets);
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the test.
QByteArray contenu(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// The export sheet over a library of its own, with the send queue, server list and settings of the
// test; the banners, notices and close requests it hands out are kept.
class TheExportSheet : public ::testing::Test, public BibliothequeTemporaire {
protected:
    // The pointer is null when the sheet has already gone, and deleting null does nothing. This
    // runs before the members are destroyed, so a sheet still open goes while the settings,
    // servers and coordinator it points to exist.
    ~TheExportSheet() override { delete feuille.data(); }

    // Writes the file, then stores a record for it with an English caption and keywords and a
    // title ending in the base name: r.CR2 gives "Port au crépuscule r". With a jumeau, a JPEG is
    // laid beside it as companion and the record is marked RAW.
    std::shared_ptr<Photo> photo(
        const QString& nom, const QByteArray& octets, const QString& jumeau = {}, const QString& statut = u"pret"_s)
    {
        const QString chemin = dossier.filePath(u"originaux/"_s + nom);
        poser(chemin, octets);
        const QFileInfo info(chemin);
        auto p = std::make_shared<Photo>(info.fileName(), chemin, info.suffix());
        p->setTitre(u"Port au crépuscule "_s + info.completeBaseName());
        p->setCaptionEN(u"Boats in the harbour"_s);
        p->setTagsEN({u"harbour"_s, u"boats"_s});
        p->setStatusRaw(statut);
        if (!jumeau.isEmpty()) {
            const QString cheminDuJumeau = dossier.filePath(u"originaux/"_s + jumeau);
            poser(cheminDuJumeau, jpeg());
            p->setCompanionPath(cheminDuJumeau);
            p->setIsRaw(true);
        }
        contexte().insert(p);
        // Saved at once because statutStocke reads through another context, which would not find
        // an unsaved photo.
        contexte().save();
        return p;
    }

    // The names are p0.jpg, p1.jpg and so on; tests rely on them to prepare copies that collide.
    QList<std::shared_ptr<Photo>> jpegs(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < nombre; ++i)
            liste.append(photo(u"p%1.jpg"_s.arg(i), jpeg()));
        return liste;
    }

    // With surLEnvoi the sheet is opened on the last send, as from the main window's strip. The
    // pointer to the previous sheet is overwritten, so that one must have been closed before.
    EcritureSheet& ouvrir(const QList<std::shared_ptr<Photo>>& photos, bool surLEnvoi = false)
    {
        EcritureSheet::Environnement env;
        env.surLEnvoi = surLEnvoi;
        env.context = &contexte();
        env.settings = &reglages;
        env.serveurs = &serveurs;
        env.registre = &registre;
        env.defaults = &defauts;
        // The answer is read at the time of the click, so a test may set it after opening the
        // sheet. An empty value means that no folder was chosen.
        env.choisirUnDossier = [this](QWidget*, const QString&) { return dossierChoisi; };
        env.notifier = [this](const QString& t, const QString& m) { notifications.append({t, m}); };
        // The test's own directory stands for the home folder, which is why a folder inside it is
        // shown with a leading "~".
        env.maison = dossier.path();
        feuille = new EcritureSheet(
            photos, envoi,
            [this] {
                // Does what the main window would: note the request, then close the sheet. A
                // direct call to fermer does not pass here, so the count covers just the closings
                // the sheet itself asked for.
                ++fermetures;
                if (feuille)
                    feuille->fermer();
            },
            [this](const Banner& b) { bannieres.append(b); }, env);
        feuille->show();
        QCoreApplication::processEvents();
        return *feuille;
    }

    // The status stored for the photo, read through a context of its own.
    QString statutStocke(const Photo& p)
    {
        // A new context reads what was saved, not the object the sheet works on, so a status
        // changed but never saved would still show its old value.
        auto lecteur = conteneur->nouveauContexte();
        const auto trouvees = lecteur->fetch<Photo>(QSet<QUuid>{p.identifier()});
        return trouvees.isEmpty() ? QString() : trouvees.first()->statusRaw();
    }

    // The banner marks the end of a writing run and comes even when the sheet is closed. A banner
    // already kept ends the wait at once, so this serves one run per test. The last round of
    // events lets what follows the banner take place.
    void attendreLaFin()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !bannieres.isEmpty(); }, 60000));
        QCoreApplication::processEvents();
    }

    // Where the desktop trash keeps a file under its own name, in the user's data folder.
    static QString corbeille(const QString& nom)
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash/files/"_s + nom;
    }

    // Declared in order of dependence: the settings and the vault come before the server list, and
    // the list and the registry before the coordinator, which is built on both.
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    CoffreEnMemoire coffre;
    ServeursDEnvoi serveurs{defauts, coffre};
    // Starts without any protocol. A test that really sends must register one first; otherwise the
    // send is refused.
    RegistreDeDestinations registre;
    std::shared_ptr<EnvoiCoordinator> envoi
        = std::make_shared<EnvoiCoordinator>(registre, serveurs, Horloge::systeme());
    SousLInterface langue{LangueInterface::francais};
    // Turns null by itself when the sheet is deleted, which the tests use to wait for its end.
    QPointer<EcritureSheet> feuille;
    std::optional<QString> dossierChoisi;
    QList<Banner> bannieres;
    QList<std::pair<QString, QString>> notifications;
    int fermetures = 0;
};

TEST_F(TheExportSheet, writesTheOriginalsAndStaysOpenOnAReportWithErrors)
{
    // One run over five cases: a JPEG and a TIFF written in place, a RAW file with its companion,
    // a JPEG cut to a third of its bytes that cannot be written, and a photo whose status is not
    // yet ready.
    const auto jpg = photo(u"a.jpg"_s, jpeg());
    const auto tif = photo(u"b.tif"_s, ImagesDeTest::image(u"tif"_s));
    const auto paire = photo(u"r.CR2"_s, "raw sensor data", u"r.jpg"_s);
    const auto tronquee = photo(u"t.jpg"_s, jpeg().left(jpeg().size() / 3));
    const auto aTraiter = photo(u"u.jpg"_s, jpeg(), {}, u"aTraiter"_s);
    EcritureSheet& sheet = ouvrir({jpg, tif, paire, tronquee, aTraiter});
    EXPECT_EQ(sheet.titre()->text(), u"Exporter les métadonnées"_s);
    EXPECT_EQ(sheet.sousTitre()->text(), u"5 photos dans la sélection."_s);
    EXPECT_FALSE(sheet.noteRAW()->isHidden()) << "a RAW file in the selection shows the note";
    ASSERT_EQ(sheet.boutonDAction()->text(), u"Écrire dans 5 photos"_s);
    enregistrerInstantanes(sheet, u"EcritureSheet-originaux"_s);

    QTest::mouseClick(sheet.boutonDAction(), Qt::LeftButton);
    // Checked right after the click, before events are handled: the action is already disabled, so
    // a second click cannot start another run, while closing stays possible.
    EXPECT_TRUE(sheet.isWorking());
    EXPECT_FALSE(sheet.boutonDAction()->isEnabled());
    EXPECT_TRUE(sheet.boutonFermer()->isEnabled());
    EXPECT_EQ(sheet.texteDeProgression()->text(), u"Écriture en cours…"_s);
    attendreLaFin();

    EXPECT_FALSE(sheet.isWorking());
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(contenu(jpg->filePath()), u"jpg"_s, u"XMP-dc:Title"_s),
        u"Port au crépuscule a"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(contenu(tif->filePath()), u"tif"_s, u"XMP-dc:Title"_s),
        u"Port au crépuscule b"_s);
    // The RAW file's metadata goes to a sidecar named after its base name, r.CR2 giving r.xmp.
    EXPECT_TRUE(QFileInfo::exists(dossier.filePath(u"originaux/r.xmp"_s)));
    ASSERT_FALSE(sheet.rapport()->isHidden());
    EXPECT_TRUE(sheet.rapport()->enErreur());
    EXPECT_TRUE(sheet.rapport()->texte()->text().contains(u"1 échec (t.jpg)"_s));
    ASSERT_EQ(sheet.rapport()->details().size(), 1);
    EXPECT_TRUE(sheet.rapport()->details()[0]->text().startsWith(u"• t.jpg — "_s));
    ASSERT_EQ(bannieres.size(), 1);
    EXPECT_TRUE(bannieres[0].isError);
    EXPECT_EQ(bannieres[0].title, u"Écriture terminée avec des erreurs"_s);
    EXPECT_EQ(bannieres[0].message, sheet.rapport()->texte()->text());
    // A run with errors is told by the banner and the report; the notice is kept for runs that
    // succeed.
    EXPECT_TRUE(notifications.isEmpty());
    EXPECT_EQ(fermetures, 0) << "a run with errors leaves the sheet open";
    // The status moves from "pret" to "exporte" photo by photo: the failure of t.jpg leaves that
    // one ready to be exported again and does not hold back the others.
    EXPECT_EQ(statutStocke(*jpg), u"exporte"_s);
    EXPECT_EQ(statutStocke(*tif), u"exporte"_s);
    EXPECT_EQ(statutStocke(*paire), u"exporte"_s);
    EXPECT_EQ(statutStocke(*tronquee), u"pret"_s);
    EXPECT_EQ(statutStocke(*aTraiter), u"aTraiter"_s) << "a photo still to process keeps its status";
    enregistrerInstantanes(sheet, u"EcritureSheet-rapport"_s);
}

TEST_F(TheExportSheet, replacesSameNameCopiesIntoTheTrashThenClosesAndNotifies)
{
    const QString copies = dossier.filePath(u"copies"_s);
    // The old copies hold plain text, so what lands in the trash can be told from the new images.
    poser(copies + u"/p0.jpg"_s, "ancienne copie 0");
    poser(copies + u"/p1.jpg"_s, "ancienne copie 1");
    EcritureSheet& sheet = ouvrir(jpegs(2));
    sheet.choisirLaDestination(EcritureSheet::Destination::copies);
    EXPECT_FALSE(sheet.boutonDAction()->isEnabled()) << "no folder yet";
    EXPECT_EQ(sheet.boutonDAction()->text(), u"Copier et écrire 2 photos"_s);
    EXPECT_EQ(sheet.dossierMontre()->toolTip(), u"Aucun dossier choisi"_s);
    dossierChoisi = copies;
    QTest::mouseClick(sheet.boutonChoisir(), Qt::LeftButton);
    // The tooltip shortens the path against the home folder, while the settings keep it in full.
    EXPECT_EQ(sheet.dossierMontre()->toolTip(), u"~/copies"_s);
    EXPECT_EQ(defauts.string(u"dossierDesCopies"_s), copies);
    enregistrerInstantanes(sheet, u"EcritureSheet-copies"_s);

    QTest::mouseClick(sheet.boutonDAction(), Qt::LeftButton);
    // The dialog does not block the click, so it can be read and answered from here.
    QMessageBox* conflits = sheet.dialogueDesConflits();
    ASSERT_NE(conflits, nullptr);
    EXPECT_EQ(conflits->text(), u"2 fichiers du même nom existent déjà dans le dossier choisi."_s);
    EXPECT_FALSE(sheet.isWorking()) << "nothing starts before the choice";
    QAbstractButton* remplacer = nullptr;
    // Found by role, not by position, since the platform style decides the order of the buttons.
    // The destructive role replaces, the accept role adds under new names and the reject role
    // cancels.
    for (QAbstractButton* b : conflits->buttons())
        if (conflits->buttonRole(b) == QMessageBox::DestructiveRole)
            remplacer = b;
    ASSERT_NE(remplacer, nullptr);
    EXPECT_EQ(remplacer->text(), u"Remplacer"_s);
    remplacer->click();
    attendreLaFin();

    ASSERT_EQ(bannieres.size(), 1);
    EXPECT_FALSE(bannieres[0].isError);
    EXPECT_EQ(bannieres[0].title, u"Export terminé"_s);
    EXPECT_EQ(bannieres[0].message, u"2 photos exportées, 2 anciennes copies mises à la Corbeille."_s);
    // The old copy must be recoverable from the trash with its content intact, not merely gone
    // from the folder.
    EXPECT_EQ(contenu(corbeille(u"p0.jpg"_s)), "ancienne copie 0");
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(contenu(copies + u"/p1.jpg"_s), u"jpg"_s, u"XMP-dc:Title"_s),
        u"Port au crépuscule p1"_s);
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0].first, u"Export terminé"_s);
    EXPECT_EQ(fermetures, 1) << "a run without errors closes the sheet";
}

TEST_F(TheExportSheet, addsCopiesUnderNewNamesOrStartsNothingWhenCancelled)
{
    const QString copies = dossier.filePath(u"copies"_s);
    poser(copies + u"/p0.jpg"_s, "ancienne copie 0");
    poser(copies + u"/p1.jpg"_s, "ancienne copie 1");
    // Set before the sheet opens: the folder remembered from an earlier export is taken up, so the
    // action works without the chooser.
    defauts.set(u"dossierDesCopies"_s, copies);
    const auto photos = jpegs(2);
    EcritureSheet& sheet = ouvrir(photos);
    sheet.choisirLaDestination(EcritureSheet::Destination::copies);

    // Presses the action button again for each answer, because the conflict dialog belongs to one
    // attempt.
    const auto repondre = [&](QMessageBox::ButtonRole role) {
        QTest::mouseClick(sheet.boutonDAction(), Qt::LeftButton);
        QMessageBox* conflits = sheet.dialogueDesConflits();
        ASSERT_NE(conflits, nullptr);
        for (QAbstractButton* b : conflits->buttons())
            if (conflits->buttonRole(b) == role)
                b->click();
    };
    // Cancelling drops the attempt but keeps the destination and the folder, so the next click can
    // ask again.
    repondre(QMessageBox::RejectRole);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.isWorking());
    EXPECT_EQ(sheet.destination(), EcritureSheet::Destination::copies);
    EXPECT_TRUE(bannieres.isEmpty());

    repondre(QMessageBox::AcceptRole);
    attendreLaFin();
    EXPECT_EQ(bannieres[0].message, u"2 photos exportées, 2 copies renommées, leur nom était déjà pris."_s);
    // The old file is untouched and the new copy takes a suffix: with p0.jpg taken, it becomes
    // p0-2.jpg.
    EXPECT_EQ(contenu(copies + u"/p0.jpg"_s), "ancienne copie 0");
    EXPECT_TRUE(QFileInfo::exists(copies + u"/p0-2.jpg"_s));
}

// Closing the sheet mid-run: the writer stops before its next photo, the photos written keep
// their new status, and the main window gets a banner that reports the photos left, without a
// notice and without a call into the closed sheet.
TEST_F(TheExportSheet, closedMidRunReportsThePhotosLeftAndNeverCallsTheClosedSheet)
{
    const auto photos = jpegs(9);
    EcritureSheet& sheet = ouvrir(photos);
    QTest::mouseClick(sheet.boutonDAction(), Qt::LeftButton);
    // The label gives the moment to close: at "4 / 9" four photos are done, which leaves 9 - 4 = 5
    // for the banner to report as not processed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.texteDeProgression()->text() == u"4 / 9"_s; }, 60000));
    // Taken before closing, as the sheet will be gone. Being weak, it does not keep the run alive
    // and can show at the end that nothing else does either.
    const std::weak_ptr<TravailDEcriture> travail = sheet.travail();
    sheet.fermer();
    // The sheet may go before the run has finished; the banner is therefore waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([this] { return feuille.isNull(); }, 60000)) << "the sheet is deleted";
    attendreLaFin();

    ASSERT_EQ(bannieres.size(), 1);
    EXPECT_TRUE(bannieres[0].isError);
    EXPECT_EQ(bannieres[0].title, u"Écriture terminée avec des erreurs"_s);
    EXPECT_EQ(bannieres[0].message, u"4 fichiers mis à jour, 5 photos non traitées : écriture interrompue."_s);
    EXPECT_TRUE(notifications.isEmpty()) << "a run cut short is not announced as done";
    EXPECT_EQ(fermetures, 0) << "the run never asks the closed sheet to close";
    // The first four photos in selection order are exported and the rest keep their status, so a
    // new export can take up what is left.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(statutStocke(*photos[i]), i < 4 ? u"exporte"_s : u"pret"_s) << i;
    ASSERT_TRUE(QTest::qWaitFor([&] { return travail.expired(); }, 60000)) << "the run lets itself go at its end";
}

TEST_F(TheExportSheet, bringsTheFieldSetBackToTheSettingsLanguageAndStoresEachChoice)
{
    // Set before opening, because it is on opening that the sheet brings the field set to this
    // language.
    reglages.setMetadataLanguage(MetadataLanguage::allemand);
    const auto sansAllemand = photo(u"a.jpg"_s, jpeg());
    const auto avecAllemand = photo(u"b.jpg"_s, jpeg());
    avecAllemand->setLegendeAllemand(u"Boote im Hafen"_s);
    avecAllemand->setMotsClesAllemand({u"Hafen"_s});
    EcritureSheet& sheet = ouvrir({sansAllemand, avecAllemand});

    EXPECT_EQ(reglages.jeuCourant().langue, LangueEcrite::allemand);
    // Decodes the bytes held in the settings store instead of asking reglages, so the check covers
    // what was persisted. An absent value decodes as an empty list.
    const auto stockes
        = [this] { return lireJeuxDeChamps(defauts.data(u"jeuxDeChamps"_s).value_or(QByteArray())).jeux; };
    ASSERT_FALSE(stockes().isEmpty());
    EXPECT_EQ(stockes().first().langue, LangueEcrite::allemand) << "stored at once";
    EXPECT_EQ(sheet.menuDeLangue()->etiquette()->texte(), u"Allemand"_s);
    // The first photo has English texts alone, so it is the one counted for German. Both have
    // English ones, which brings the count to 0 after the switch below.
    EXPECT_EQ(sheet.sansLaLangue(), 1);
    EXPECT_FALSE(sheet.avertissement()->isHidden());
    EXPECT_TRUE(sheet.avertissement()->text().startsWith(u"1 photo n'a pas de légende"_s));

    // Sends the menu's signal directly, without opening its popup; the choice travels as the
    // integer value of the language.
    Q_EMIT sheet.menuDeLangue()->selectionModifiee(int(LangueEcrite::anglais));
    QCoreApplication::processEvents();
    EXPECT_EQ(stockes().first().langue, LangueEcrite::anglais);
    EXPECT_EQ(sheet.sansLaLangue(), 0);
    EXPECT_TRUE(sheet.avertissement()->isHidden());
}

TEST_F(TheExportSheet, choosesTheFirstServerForTheServerCardAndKeepsAnEarlierChoice)
{
    EcritureSheet& sheet = ouvrir(jpegs(2));
    sheet.choisirLaDestination(EcritureSheet::Destination::serveur);
    EXPECT_EQ(sheet.serveurChoisi(), std::nullopt);
    EXPECT_EQ(sheet.boutonDAction()->text(), u"Envoyer 2 photos"_s);
    EXPECT_FALSE(sheet.boutonDAction()->isEnabled());

    ServeurDEnvoi a;
    a.nom = u"Studio"_s;
    ServeurDEnvoi b;
    b.nom = u"Agence"_s;
    serveurs.setListe({a, b});
    // Leaving the server card and coming back makes the sheet look at the list again. Nothing was
    // chosen before, so it takes the first server, Studio.
    sheet.choisirLaDestination(EcritureSheet::Destination::originaux);
    sheet.choisirLaDestination(EcritureSheet::Destination::serveur);
    EXPECT_EQ(sheet.serveurChoisi(), a.id);
    sheet.choisirLeServeur(b.id);
    // Choosing the card again must not fall back on the first server while the earlier choice is
    // still in the list.
    sheet.choisirLaDestination(EcritureSheet::Destination::serveur);
    EXPECT_EQ(sheet.serveurChoisi(), b.id);
    EXPECT_EQ(sheet.boutonDAction()->text(), u"Envoyer 2 photos vers « Agence »"_s);
    // The chosen server is removed while the card is shown: the sheet follows the change of the
    // list and moves to the one left, without a click.
    serveurs.setListe({a});
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.boutonDAction()->text(), u"Envoyer 2 photos vers « Studio »"_s) << "the only server left";
    enregistrerInstantanes(sheet, u"EcritureSheet-serveur"_s);

    sheet.montrerLesServeurs();
    ASSERT_NE(sheet.serveursSheet(), nullptr);
    EXPECT_EQ(sheet.page(), EcritureSheet::Page::serveurs);
    sheet.serveursSheet()->annuler();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.page(), EcritureSheet::Page::export_);
    EXPECT_EQ(sheet.destination(), EcritureSheet::Destination::serveur) << "the export page keeps its state";

    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(fermetures, 1) << "Escape asks the main window to close the sheet";
}

// Each page answers Return and Escape with its own buttons: on the servers page Return saves the
// drafts and Escape goes back to the export page; neither writes nor closes the sheet.
TEST_F(TheExportSheet, answersReturnAndEscapeWithTheButtonsOfThePageShown)
{
    EcritureSheet& sheet = ouvrir(jpegs(1));
    sheet.activateWindow();
    // Keyboard focus needs an active window, so the keys are not sent before the sheet has become
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // Sends the key where a real one would arrive, to the focused widget, or to the sheet itself
    // when the focus is elsewhere. A key aimed at the sheet every time would miss a field or
    // button that handles it first.
    const auto touche = [&sheet](Qt::Key cle) {
        QWidget* cible = QApplication::focusWidget();
        QTest::keyClick(cible != nullptr && sheet.isAncestorOf(cible) ? cible : &sheet, cle);
        QCoreApplication::processEvents();
    };

    sheet.montrerLesServeurs();
    ASSERT_NE(sheet.serveursSheet(), nullptr);
    sheet.serveursSheet()->ajouter(); // a draft without host or user
    QCoreApplication::processEvents();
    touche(Qt::Key_Return);
    ASSERT_EQ(sheet.page(), EcritureSheet::Page::serveurs) << "the incomplete draft keeps the page open";
    EXPECT_FALSE(sheet.serveursSheet()->probleme()->text().isEmpty());
    EXPECT_FALSE(sheet.isWorking()) << "Return pressed the servers page's button, not the export's";

    touche(Qt::Key_Escape);
    EXPECT_EQ(sheet.page(), EcritureSheet::Page::export_);
    EXPECT_EQ(fermetures, 0) << "Escape on the servers page leaves the sheet open";
    EXPECT_TRUE(serveurs.liste().isEmpty()) << "the draft was dropped";

    sheet.montrerLesServeurs();
    QCoreApplication::processEvents();
    touche(Qt::Key_Return); // nothing to validate: saved, back to the export page
    EXPECT_EQ(sheet.page(), EcritureSheet::Page::export_);
    EXPECT_FALSE(sheet.isWorking());
    EXPECT_EQ(fermetures, 0);
    EXPECT_TRUE(bannieres.isEmpty());
}

TEST_F(TheExportSheet, offersToSendAgainThePhotosASendLeftAndOpensOnThemFromTheStrip)
{
    // No protocol has an implementation here: the send is refused, its photos are not sent.
    ServeurDEnvoi nas;
    nas.nom = u"NAS"_s;
    nas.protocole = ProtocoleDEnvoi::webdav;
    nas.adresse = u"nas.example"_s;
    serveurs.setListe({nas});
    const auto photos = jpegs(3);
    EcritureSheet& sheet = ouvrir(photos);
    sheet.choisirLaDestination(EcritureSheet::Destination::serveur);
    QTest::mouseClick(sheet.boutonDAction(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(sheet.modeDEnvoi());
    ASSERT_FALSE(envoi->isRunning());
    // The refusal settles within one round of events: the send is over, yet its three photos still
    // count as not sent, which is what the retry is built on.
    EXPECT_EQ(envoi->nonEnvoyes(), 3);
    // The detail names this send's server and counts nothing sent; the retry takes all three.
    EXPECT_EQ(sheet.envoiEnCours()->nomDuServeur()->text(), u"NAS"_s);
    EXPECT_EQ(sheet.envoiEnCours()->nombres()->text(), u"0 photo envoyée, 3 non envoyées."_s);
    EXPECT_FALSE(sheet.boutonReessayer()->isHidden()) << "nothing offers to send them again";
    EXPECT_EQ(sheet.boutonReessayer()->text(), u"Réessayer 3 photos"_s);
    enregistrerInstantanes(sheet, u"EcritureSheet-envoiRefuse"_s);
    // Closing the sheet does not clear the coordinator, which keeps the refused send and its
    // photos for the next opening.
    sheet.fermer();
    QCoreApplication::processEvents();

    // The strip's "Détails" opens the sheet on that send, with its retry; another opening is a
    // new export.
    EcritureSheet& depuisLaBarre = ouvrir(photos, true);
    EXPECT_TRUE(depuisLaBarre.modeDEnvoi());
    EXPECT_FALSE(depuisLaBarre.boutonReessayer()->isHidden());
    EXPECT_EQ(depuisLaBarre.boutonReessayer()->text(), u"Réessayer 3 photos"_s);
    depuisLaBarre.fermer();
    QCoreApplication::processEvents();
    // Same photos and same unfinished send, but without surLEnvoi the sheet starts on a new
    // export.
    EXPECT_FALSE(ouvrir(photos).modeDEnvoi());
}

TEST_F(TheExportSheet, sendsToAnSSHServerAndOffersToRetryTheFailures)
{
    ServeurSSHDeTest sshd;
    ASSERT_TRUE(sshd.pret()) << sshd.erreur().toStdString();
    SFTP::enregistrer(registre);
    ServeurDEnvoi serveur = sshd.serveur();
    serveur.nom = u"Studio"_s;
    serveur.cheminDistant = sshd.depot() + u"/envois"_s;
    // The host's fingerprint is known in advance, so the key check passes and the log-in is the
    // step that fails.
    serveur.empreinteDeLHote = sshd.empreinteSelonSshKeygen();
    serveurs.setListe({serveur});
    // A wrong password: every item fails.
    ASSERT_EQ(coffre.enregistrer(SecretsDuServeur{u"pas le bon"_s, {}, {}}, serveur.id, u"test"_s), std::nullopt);

    const auto photos = jpegs(3);
    EcritureSheet& sheet = ouvrir(photos);
    sheet.choisirLaDestination(EcritureSheet::Destination::serveur);
    ASSERT_EQ(sheet.boutonDAction()->text(), u"Envoyer 3 photos vers « Studio »"_s);
    QTest::mouseClick(sheet.boutonDAction(), Qt::LeftButton);
    EXPECT_TRUE(sheet.modeDEnvoi());
    EXPECT_EQ(sheet.titre()->text(), u"Envoi en cours"_s);
    EXPECT_FALSE(sheet.boutonArreter()->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 120000));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.titre()->text(), u"Envoi terminé"_s);
    EXPECT_TRUE(sheet.boutonArreter()->isHidden());
    // At least one, not exactly three: after a refused log-in the other photos may be stopped
    // without being tried. The total not sent is the exact figure.
    ASSERT_GE(envoi->echecs(), 1);
    EXPECT_FALSE(sheet.boutonReessayer()->isHidden());
    // The refused log-in failed some photos and stopped the others: all of them are offered again.
    EXPECT_EQ(envoi->nonEnvoyes(), 3);
    EXPECT_EQ(sheet.boutonReessayer()->text(), u"Réessayer 3 photos"_s);
    enregistrerInstantanes(sheet, u"EcritureSheet-envoi"_s);

    // The right password this time: the retry sends the photos not sent to the same server.
    if (sshd.motDePasse().isEmpty())
        GTEST_SKIP() << "sshd offers no password log-in here";
    ASSERT_EQ(coffre.enregistrer(SecretsDuServeur{sshd.motDePasse(), {}, {}}, serveur.id, u"test"_s), std::nullopt);
    // Read before the click, because the retry changes this count.
    const qint64 enEchec = envoi->nonEnvoyes();
    QTest::mouseClick(sheet.boutonReessayer(), Qt::LeftButton);
    ASSERT_TRUE(envoi->isRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.titre()->text(), u"Envoi en cours"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 120000));
    EXPECT_EQ(envoi->termines(), enEchec) << "the photos not sent, sent again";
    // The server's folder is on this machine, so the files received can be counted directly: as
    // many as were retried.
    EXPECT_EQ(QDir(serveur.cheminDistant).entryList(QDir::Files).size(), enEchec);

    // Opened again while a send runs: sending mode, the field set's language untouched; a stop is
    // taken once.
    sheet.fermer();
    // The old sheet must be gone before another is opened, since the fixture follows one at a
    // time.
    ASSERT_TRUE(QTest::qWaitFor([this] { return feuille.isNull(); }, 60000));
    // Started on the coordinator without a sheet, so the one opened next finds a send it did not
    // launch.
    envoi->start(photos, serveur, reglages, ReglesDEcriture::jeu(reglages));
    ASSERT_TRUE(envoi->isRunning());
    // Opening normally brings the field set to this language. During a send it must not, and
    // Chinese makes a change visible.
    reglages.setMetadataLanguage(MetadataLanguage::chinois);
    EcritureSheet& pendant = ouvrir(photos);
    EXPECT_TRUE(pendant.modeDEnvoi());
    EXPECT_EQ(pendant.titre()->text(), u"Envoi en cours"_s);
    EXPECT_NE(reglages.jeuCourant().langue, LangueEcrite::chinois);
    QTest::mouseClick(pendant.boutonArreter(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The stop is a request: the button says so and is disabled until the send has wound down, so
    // it cannot be pressed twice.
    EXPECT_EQ(pendant.boutonArreter()->text(), u"Arrêt en cours…"_s);
    EXPECT_FALSE(pendant.boutonArreter()->isEnabled());
    // Waits for the send to end before the SSH server, local to this test, is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 120000));
}

} // namespace
