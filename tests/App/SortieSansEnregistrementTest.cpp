// SPDX-License-Identifier: GPL-3.0-or-later
// Quitting the program while the library could not save what the user typed: the library on a
// volume of its own, full, and a title typed for every photo. The program's own loop runs, as
// main() runs it, so that a quit really ends it.
#include "FenetreDuProgramme.h"

#include "App/FinDemandee.h"
#include "App/PictavoApp.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/SettingsView.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"

#include "support/DisquePleinDeTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <csignal>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The loop's status when the user's acts are over and the program still runs.
constexpr int toujoursOuvert = 70;

struct DesTitresNonEnregistres : FenetreDuProgramme {
    static constexpr int nombreDePhotos = 12;
    const QString titre = u"Phare du Four"_s;
    std::optional<DisquePleinDeTest> disque;
    QList<std::shared_ptr<Photo>> photos;

    void SetUp() override
    {
        FenetreDuProgramme::SetUp();
        // The program's folder, its library's store, journal and thumbnails, on a small volume.
        disque.emplace(qEnvironmentVariable("XDG_DATA_HOME") + u"/Pictavo"_s, 4 * 1024 * 1024);
        if (!disque->pret())
            GTEST_SKIP() << disque->erreur().toStdString();
    }
    void TearDown() override
    {
        // The saving's state lives as long as the process: a save that works puts it back for the
        // next test.
        if (PictavoApp::enCours() != nullptr && PictavoApp::enCours()->container())
            Enregistrement::save(*PictavoApp::enCours()->container()->nouveauContexte());
        FenetreDuProgramme::TearDown();
        disque.reset();
    }

    // The photos in the library, saved, all selected, and the title typed in the batch inspector's
    // field, not yet committed; the volume full first when `plein`.
    void taperUnTitrePourLeLot(bool plein)
    {
        demarrer();
        for (int i = 0; i < nombreDePhotos; ++i)
            photos << ajouterPhoto(u"IMG_%1.jpg"_s.arg(i));
        // From a library that saves.
        ASSERT_TRUE(Enregistrement::save(contexte()));
        selectionner({photos.front()->identifier()});
        ASSERT_FALSE(HasFatalFailure());
        if (plein) {
            ASSERT_TRUE(disque->remplir());
        }
        touche(QKeySequence::SelectAll);
        MultiPhotoInspector* page = nullptr;
        ASSERT_TRUE(attendre([&] {
            page = qobject_cast<MultiPhotoInspector*>(contenu().inspecteur().lot());
            return page != nullptr && page->isVisible() && page->photos().size() == nombreDePhotos;
        })) << "the batch inspector does not show every photo";
        cliquer(page->champs()->champ(libelleTitre(MetadataLanguage::anglais))->editeur());
        taper(titre);
    }
    // The photos in the library, the volume then full, and a title typed in the batch inspector
    // for all of them: its save fails, the window holds the titles.
    void titrerSurUnDisquePlein()
    {
        taperUnTitrePourLeLot(true);
        if (HasFatalFailure())
            return;
        touche(Qt::Key_Return);
        ASSERT_TRUE(attendre([] { return Enregistrement::shared().echecsDeSuite() > 0; }))
            << "the volume took the titles";
        ASSERT_TRUE(titresDansLaFenetre());
        ASSERT_FALSE(titresEnBase());
    }
    // Those titles, then Ctrl+Q: the question, once it shows.
    QMessageBox* titrerPuisQuitter()
    {
        titrerSurUnDisquePlein();
        if (HasFatalFailure())
            return nullptr;
        touche(Qt::Key_Q, Qt::ControlModifier);
        QMessageBox* boite = question();
        EXPECT_NE(boite, nullptr) << "the program quit without asking";
        return boite;
    }
    void libererLaPlace() const { ASSERT_TRUE(QFile::remove(disque->dossier() + u"/remplissage"_s)); }

    [[nodiscard]] bool titresDansLaFenetre() const
    {
        return std::all_of(photos.cbegin(), photos.cend(),
            [this](const auto& photo) { return dansLaFenetre(photo->identifier())->titre() == titre; });
    }
    // Whether the store file holds the titles, read through a context of its own.
    [[nodiscard]] bool titresEnBase()
    {
        return std::all_of(photos.cbegin(), photos.cend(), [this](const auto& photo) {
            const auto relue = enBase(photo->identifier());
            return relue != nullptr && relue->titre() == titre;
        });
    }

    // Whether the program has asked its loop to end: a loop started now ends at once.
    static bool sortieDemandee()
    {
        QEventLoop boucle;
        QMetaObject::invokeMethod(
            &boucle, [&boucle] { boucle.exit(0); }, Qt::QueuedConnection);
        return boucle.exec() == -1;
    }
    // The program's loop, as main() runs it, with the user's acts done from it: the status it ends
    // with, the program's own when it quit, else toujoursOuvert.
    static int dansLaBoucleDuProgramme(const std::function<void()>& actes)
    {
        FilPrincipal::plusTard([&actes] {
            actes();
            if (!sortieDemandee())
                QCoreApplication::exit(toujoursOuvert);
        });
        return QCoreApplication::exec();
    }

    // The question over the window once it shows; none when the program quit without asking.
    static QMessageBox* question(const QMessageBox* autreQue = nullptr)
    {
        QMessageBox* boite = nullptr;
        attendre([&] {
            boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite != nullptr && boite != autreQue && boite->isVisible())
                return true;
            boite = nullptr;
            return sortieDemandee();
        });
        return boite;
    }
    static QAbstractButton* bouton(const QMessageBox* boite, const QString& texte)
    {
        for (QAbstractButton* b : boite->buttons())
            if (b->text().remove(u'&') == texte)
                return b;
        return nullptr;
    }
    [[nodiscard]] QString perdre() const
    {
        return u"Quitter et perdre les modifications de %1 photos"_s.arg(nombreDePhotos);
    }
};

// The three ways to ask for the end of the program.
struct Demande {
    const char* nom;
    std::function<void(DesTitresNonEnregistres&)> faire;
};
const Demande demandes[] = {
    {"Ctrl+Q", [](DesTitresNonEnregistres& f) { f.touche(Qt::Key_Q, Qt::ControlModifier); }},
    {"Fichier › Quitter", [](DesTitresNonEnregistres& f) { f.choisir(f.fenetre().menus().fichier(), u"Quitter"_s); }},
    {"the window's close",
        [](DesTitresNonEnregistres& f) {
            QCloseEvent fermeture;
            QCoreApplication::sendEvent(f.fenetre().windowHandle(), &fermeture);
        }},
};

} // namespace

// Each way to quit saves once more, then asks, the number of photos in its question; Escape keeps
// the program, its window and the titles in memory.
TEST_F(DesTitresNonEnregistres, asksBeforeQuittingAndStaysWithTheChanges)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        titrerSurUnDisquePlein();
        if (HasFatalFailure())
            return;
        for (const Demande& demande : demandes) {
            SCOPED_TRACE(demande.nom);
            const int echecs = Enregistrement::shared().echecsDeSuite();
            demande.faire(*this);
            QMessageBox* boite = question();
            ASSERT_NE(boite, nullptr) << "the program quit without asking";
            EXPECT_GT(Enregistrement::shared().echecsDeSuite(), echecs) << "no new try to save";
            EXPECT_EQ(boite->windowModality(), Qt::WindowModal);
            EXPECT_EQ(boite->parentWidget()->window(), &fenetre());
            EXPECT_EQ(boite->text(), u"Bibliothèque non enregistrée"_s);
            EXPECT_TRUE(boite->informativeText().contains(Enregistrement::shared().probleme().value_or(u"-"_s)))
                << boite->informativeText().toStdString();
            EXPECT_NE(bouton(boite, u"Réessayer"_s), nullptr);
            EXPECT_NE(bouton(boite, perdre()), nullptr);
            EXPECT_NE(bouton(boite, u"Ne pas quitter"_s), nullptr);
            const QPointer<QMessageBox> ouverte = boite;
            QTest::keyClick(boite, Qt::Key_Escape);
            ASSERT_TRUE(attendre([&] { return !ouverte || !ouverte->isVisible(); }));
            revenirALaFenetre();
            EXPECT_FALSE(sortieDemandee());
            EXPECT_TRUE(fenetre().isVisible());
            EXPECT_TRUE(titresDansLaFenetre());
            EXPECT_TRUE(contexte().hasChanges());
        }
    });
    EXPECT_EQ(statut, toujoursOuvert);
}

// "Réessayer" while the volume is still full asks again; with room again, it saves the titles and
// the program quits with status 0.
TEST_F(DesTitresNonEnregistres, quitsOnceATryAgainSavesTheChanges)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        QMessageBox* premiere = titrerPuisQuitter();
        ASSERT_NE(premiere, nullptr);
        const QPointer<QMessageBox> ouverte = premiere;
        cliquer(bouton(premiere, u"Réessayer"_s));
        QMessageBox* seconde = question(ouverte);
        ASSERT_NE(seconde, nullptr) << "the program quit without the titles";
        EXPECT_TRUE(titresDansLaFenetre());

        libererLaPlace();
        cliquer(bouton(seconde, u"Réessayer"_s));
        EXPECT_TRUE(attendre(sortieDemandee)) << "the program did not quit";
    });
    EXPECT_EQ(statut, 0);
    EXPECT_TRUE(titresEnBase());
    EXPECT_EQ(Enregistrement::shared().echecsDeSuite(), 0);
}

// With room again before the quit, the quit saves the titles and asks nothing.
TEST_F(DesTitresNonEnregistres, savesOnQuitWithoutAskingOnceRoomIsBack)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        titrerSurUnDisquePlein();
        if (HasFatalFailure())
            return;
        libererLaPlace();
        touche(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(question(), nullptr) << "asked though the save worked";
    });
    EXPECT_EQ(statut, 0);
    EXPECT_TRUE(titresEnBase());
}

// The user gives the titles up, from the keyboard: the program quits, the store without them.
TEST_F(DesTitresNonEnregistres, quitsLosingTheChangesWhenTheUserSaysSo)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        QMessageBox* boite = titrerPuisQuitter();
        ASSERT_NE(boite, nullptr);
        QAbstractButton* cible = bouton(boite, perdre());
        ASSERT_NE(cible, nullptr);
        for (int i = 0; i < boite->buttons().size() && QApplication::focusWidget() != cible; ++i)
            touche(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), cible) << "Tab does not reach the button";
        touche(Qt::Key_Space);
        EXPECT_TRUE(attendre(sortieDemandee)) << "the program did not quit";
    });
    EXPECT_EQ(statut, 0);
    EXPECT_FALSE(titresEnBase());
}

// The end of the desktop session: a logout sends SIGTERM (a terminal's end SIGHUP, Ctrl+C SIGINT).
// The program commits the field being typed in, tries the save once and ends, its status telling
// whether the library kept everything.
namespace {

struct UnSignalDeFin {
    const char* nom;
    int numero;
};
void PrintTo(const UnSignalDeFin& signal, std::ostream* sortie)
{
    *sortie << signal.nom;
}
const UnSignalDeFin signauxDeFin[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};

// Sends the signal to the program, then waits for its loop to end.
bool envoyerEtAttendreLaFin(int signal)
{
    if (::kill(::getpid(), signal) != 0)
        return false;
    return DesTitresNonEnregistres::attendre(DesTitresNonEnregistres::sortieDemandee);
}

} // namespace

// The titles the full volume refused, room back since: the signal saves them, status 0.
TEST_F(DesTitresNonEnregistres, aSignalToEndSavesTheChangesOnceRoomIsBack)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        titrerSurUnDisquePlein();
        if (HasFatalFailure())
            return;
        libererLaPlace();
        EXPECT_TRUE(envoyerEtAttendreLaFin(SIGTERM)) << "the program did not end";
    });
    EXPECT_EQ(statut, 0);
    EXPECT_TRUE(titresEnBase());
}

// The volume still full: the program ends all the same, with a status that says the titles are
// lost (and logs it).
TEST_F(DesTitresNonEnregistres, aSignalToEndWithoutRoomEndsWithAFailureStatus)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        titrerSurUnDisquePlein();
        if (HasFatalFailure())
            return;
        const int echecs = Enregistrement::shared().echecsDeSuite();
        EXPECT_TRUE(envoyerEtAttendreLaFin(SIGTERM)) << "the program did not end";
        EXPECT_GT(Enregistrement::shared().echecsDeSuite(), echecs) << "no new try to save";
    });
    EXPECT_EQ(statut, FinDemandee::statutSansEnregistrement);
    EXPECT_FALSE(titresEnBase());
}

// A title typed and not committed (no Return; the field still has the focus, or the window is no
// longer the active one) is committed and saved by each of the three signals.
struct UnTitreEnCoursDeSaisie : DesTitresNonEnregistres,
                                ::testing::WithParamInterface<std::tuple<UnSignalDeFin, bool>> {};

TEST_P(UnTitreEnCoursDeSaisie, isCommittedAndSavedByASignalToEnd)
{
    const auto [signal, fenetreActive] = GetParam();
    const int statut = dansLaBoucleDuProgramme([&] {
        taperUnTitrePourLeLot(false);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(titresEnBase());
        QWidget autre;
        if (!fenetreActive) {
            autre.show();
            QApplication::setActiveWindow(&autre);
            ASSERT_TRUE(attendre([&] { return QApplication::activeWindow() == &autre; }));
        }
        EXPECT_TRUE(envoyerEtAttendreLaFin(signal.numero)) << "the program did not end";
    });
    EXPECT_EQ(statut, 0);
    EXPECT_TRUE(titresEnBase());
}

INSTANTIATE_TEST_SUITE_P(TroisSignaux, UnTitreEnCoursDeSaisie,
    ::testing::Combine(::testing::ValuesIn(signauxDeFin), ::testing::Bool()), [](const auto& info) {
        return std::string(std::get<0>(info.param).nom)
            + (std::get<1>(info.param) ? "WindowActive" : "AnotherWindowActive");
    });

// The session manager asks the program to save before the logout: with room, it saves and lets the
// session end, asking nothing; a full volume and a session that lets it ask bring the quit's
// question, whose "Ne pas quitter" cancels the logout and keeps the program with the titles.
TEST_F(DesTitresNonEnregistres, theSessionsRequestToSaveAsksAsQuitDoesAndCanCancelTheLogout)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        titrerSurUnDisquePlein();
        if (HasFatalFailure())
            return;
        const int echecs = Enregistrement::shared().echecsDeSuite();
        bool repondu = false;
        FilPrincipal::plusTard([&] {
            QMessageBox* boite = question();
            ASSERT_NE(boite, nullptr) << "no question";
            EXPECT_EQ(boite->text(), u"Bibliothèque non enregistrée"_s);
            EXPECT_EQ(boite->parentWidget()->window(), &fenetre());
            EXPECT_NE(bouton(boite, u"Réessayer"_s), nullptr);
            EXPECT_NE(bouton(boite, perdre()), nullptr);
            ASSERT_NE(bouton(boite, u"Ne pas quitter"_s), nullptr);
            repondu = true;
            cliquer(bouton(boite, u"Ne pas quitter"_s));
        });
        int demandes = 0;
        EXPECT_EQ(app().finDeLaSession([&] { return ++demandes, true; }), FinDemandee::Suite::annuler);
        EXPECT_TRUE(repondu);
        EXPECT_EQ(demandes, 1);
        EXPECT_GT(Enregistrement::shared().echecsDeSuite(), echecs) << "no new try to save";
        revenirALaFenetre();
        EXPECT_FALSE(sortieDemandee());
        EXPECT_TRUE(fenetre().isVisible());
        EXPECT_TRUE(titresDansLaFenetre());

        // Without leave to ask, the session ends, nothing asked.
        EXPECT_EQ(app().finDeLaSession([] { return false; }), FinDemandee::Suite::laisserFinir);
        EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);

        // With room again, the titles are saved and the session ends, nothing asked.
        libererLaPlace();
        EXPECT_EQ(app().finDeLaSession([&] { return ++demandes, true; }), FinDemandee::Suite::laisserFinir);
        EXPECT_EQ(demandes, 1);
        EXPECT_TRUE(titresEnBase());
    });
    EXPECT_EQ(statut, toujoursOuvert);
}

// "Quitter et perdre…" in the session's question lets the session end, and the window's close
// that follows the logout asks nothing more.
TEST_F(DesTitresNonEnregistres, theSessionsQuestionAnsweredByLosingLetsTheWindowClose)
{
    const int statut = dansLaBoucleDuProgramme([this] {
        titrerSurUnDisquePlein();
        if (HasFatalFailure())
            return;
        FilPrincipal::plusTard([&] {
            QMessageBox* boite = question();
            ASSERT_NE(boite, nullptr) << "no question";
            cliquer(bouton(boite, perdre()));
        });
        EXPECT_EQ(app().finDeLaSession([] { return true; }), FinDemandee::Suite::laisserFinir);
        revenirALaFenetre();
        EXPECT_TRUE(fenetre().close()) << "asked again";
    });
    // The window's close may end the program (its last window), as a logout would.
    EXPECT_NE(statut, FinDemandee::statutSansEnregistrement);
    EXPECT_FALSE(titresEnBase());
}

// A default credit typed in the settings window, the keyboard still in its field, when the program
// is asked to end from there: the end gives it to the photos without a credit before its save.
namespace {

struct UneFinDepuisLesReglages {
    const char* nom;
    bool parLaSession; // the desktop session's request to save, else Ctrl+Q
};
void PrintTo(const UneFinDepuisLesReglages& fin, std::ostream* sortie)
{
    *sortie << fin.nom;
}

struct UnCreditParDefautEnCoursDeSaisie : FenetreDuProgramme, testing::WithParamInterface<UneFinDepuisLesReglages> {};

} // namespace

TEST_P(UnCreditParDefautEnCoursDeSaisie, isGivenToThePhotosWithoutOneBeforeTheEndsSave)
{
    QUuid sans;
    QUuid avec;
    const int statut = DesTitresNonEnregistres::dansLaBoucleDuProgramme([&] {
        demarrer();
        sans = ajouterPhoto(u"IMG_1.jpg"_s)->identifier();
        const auto donne = ajouterPhoto(u"IMG_2.jpg"_s);
        donne->setCredit(u"Studio"_s);
        avec = donne->identifier();
        ASSERT_TRUE(Enregistrement::save(contexte()));
        AppSettings::shared().setDefaultCredit({});
        AppSettings::shared().setOngletReglagesDemande(5);
        choisir(fenetre().menus().edition(), u"Réglages…"_s);
        ASSERT_TRUE(attendre([] { return fenetreDesReglages() && fenetreDesReglages()->isActiveWindow(); }));
        auto* page
            = qobject_cast<AppearanceSettings*>(qobject_cast<SettingsView*>(fenetreDesReglages().data())->page(5));
        ASSERT_NE(page, nullptr);
        ChampValeurParDefaut* credit = page->champs().value(1);
        cliquer(credit);
        taper(u"Agence"_s);
        ASSERT_TRUE(credit->hasFocus());
        if (GetParam().parLaSession) {
            EXPECT_EQ(app().finDeLaSession([] { return true; }), FinDemandee::Suite::laisserFinir);
        } else {
            touche(Qt::Key_Q, Qt::ControlModifier);
            EXPECT_TRUE(attendre(DesTitresNonEnregistres::sortieDemandee)) << "the program did not quit";
        }
    });
    EXPECT_EQ(statut, GetParam().parLaSession ? toujoursOuvert : 0);
    const auto photoSans = enBase(sans);
    const auto photoAvec = enBase(avec);
    ASSERT_NE(photoSans, nullptr);
    ASSERT_NE(photoAvec, nullptr);
    EXPECT_EQ(photoSans->credit(), u"Agence"_s);
    EXPECT_EQ(photoAvec->credit(), u"Studio"_s);
    AppSettings::shared().setDefaultCredit({});
}

INSTANTIATE_TEST_SUITE_P(DeuxFins, UnCreditParDefautEnCoursDeSaisie,
    testing::Values(UneFinDepuisLesReglages{"Ctrl+Q", false}, UneFinDepuisLesReglages{"the session's end", true}));
