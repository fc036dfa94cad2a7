// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "Runs/AnalysisCoordinator.h"
#include "Sending/DestinationScriptee.h"
#include "Sending/EnvoiCoordinator.h"
#include "Sending/ServeurDEnvoi.h"
#include "Service/Avertissement.h"
#include "Service/Offre.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Kit/Bandeaux/AnalysisProgressBar.h"
#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Bandeaux/ManualModeBanner.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Disposition/PoigneeDeColonne.h"
#include "Views/Kit/Disposition/VueDeGlissement.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"
#include "Views/MainWindow/AvisDuService.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDErreurDOuverture.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "Views/Sheets/Export/EnvoiProgressBar.h"
#include "support/HorlogeFactice.h"

#include "Views/MainWindow/Suivi/AssoupissementDeLaBoucle.h"
#include "Views/support/Encre.h"
#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The six photos of PhotosDeLaListe in a main window 1600 × 900, over its own defaults, without
// the start-up chores.
struct UneFenetre : PhotosDeLaListe, EntourageDeFenetre {
    // Passed to the window in `ouvrir` as its time source. Time moves when a test calls `avancer`,
    // so the search delay can be checked to the millisecond with no real waiting.
    HorlogeFactice horloge;
    std::unique_ptr<FenetrePrincipale> fenetre;
    // Goes up by one each time the window calls the last callback given to
    // `environnementDeLaFenetre`. A test reads it to learn that the settings were asked for, as no
    // settings window is opened here.
    int reglagesOuverts = 0;
    // Read while the fixture is being constructed, hence before `SetUp` switches the interface to
    // French. Reading it later would save the wrong language for `TearDown` to put back.
    LangueInterface langueAvant = langueCourante();

    // Sets up the library and the surroundings but opens no window. Each test calls `ouvrir`
    // itself, so that it can first change photos, defaults, the account's offer or the send
    // destinations and see how a window starts over them.
    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        preparerLEntourage();
        definirLangueCourante(LangueInterface::francais);
    }

    // Builds the window on the fixture's library, context and clock; `erreur` stands for a library
    // that failed to open, and none means a normal start. The callback captures `this`, so the
    // window must not outlive the fixture. A test must call this before `etat`, `panneau` or
    // `avis`, which dereference `fenetre` without a check.
    void ouvrir(std::optional<EchecDOuverture> erreur = std::nullopt)
    {
        fenetre = std::make_unique<FenetrePrincipale>(environnementDeLaFenetre(
            *bibliotheque, contexte(), horloge, std::move(erreur), [this](const QString&) { ++reglagesOuverts; }));
        fenetre->resize(1600, 900);
        // Photos of no file: the start-up chores would mark them missing and save while a test
        // looks (a save that succeeds takes the banner of a failed one away).
        sansCorveesDeDemarrage(*fenetre);
        disposer(*fenetre);
        tourner();
    }

    // The window goes first because it was built on the library and the context that the base
    // class then tears down. The language comes back last, once no window of this fixture is left
    // to show it.
    void TearDown() override
    {
        fenetre.reset();
        PhotosDeLaListe::TearDown();
        definirLangueCourante(langueAvant);
    }

    RootView& etat() const { return fenetre->etat(); }
    PanneauDeLaGrille& panneau() const { return fenetre->panneauDeLaGrille(); }

    // Gives the notices of one type that stand directly in the notice area, in child order.
    // `isHidden` is true for a widget that was itself hidden, whereas `isVisible` would also be
    // false when an ancestor is not shown, so the result depends on the notice's own state.
    template <class Vue>
    QList<Vue*> avis() const
    {
        QList<Vue*> resultat;
        for (auto* vue : panneau().avis()->findChildren<Vue*>(Qt::FindDirectChildrenOnly)) {
            if (!vue->isHidden())
                resultat << vue;
        }
        return resultat;
    }
};

} // namespace

// Checks the starting layout: 248 on the left and 380 on the right leave at most 972 of the 1600
// pixels for the grid, well above the 420 it must keep. The width held in the state must be the
// one the detail area really has.
TEST_F(UneFenetre, placeLesTroisColonnesAuxLargeursParDefaut)
{
    ouvrir();
    EXPECT_EQ(fenetre->colonne().width(), 248);
    EXPECT_EQ(fenetre->inspecteur().width(), 380);
    EXPECT_GE(panneau().width(), 420);
    EXPECT_EQ(fenetre->colonne().y(), 1) << "the columns start right under the divider";
    EXPECT_EQ(fenetre->panneauDErreur(), nullptr);
    EXPECT_EQ(etat().largeurDuDetail(), fenetre->detail().width());
    EXPECT_TRUE(panneau().isVisible());
    EXPECT_FALSE(fenetre->bibliothequeVide().isVisible());
    EXPECT_EQ(panneau().modele().rowCount(), 6);
    // Not signed in: the account banner is the one notice.
    const auto bandeaux = avis<ManualModeBanner>();
    // ASSERT rather than EXPECT, since `front()` on an empty list is undefined and the test must
    // stop here instead.
    ASSERT_EQ(bandeaux.size(), 1);
    EXPECT_EQ(bandeaux.front()->reason(), ManualModeBanner::Reason::notSignedIn);

    // The grid's selection reaches the inspector once the loop has drained its events.
    etat().setSelection({ids[u"A"_s]});
    laisserLaBoucleSAssoupir();
    tourner();
    ASSERT_EQ(fenetre->inspecteur().photos().size(), 1);
    EXPECT_EQ(fenetre->inspecteur().photos().front()->identifier(), ids[u"A"_s]);
    enregistrerInstantanes(*fenetre, u"FenetrePrincipale"_s);
}

// Drags the left handle 40 pixels to the right, from 248 to 288, and expects both the stored
// default and the column to follow. The second part writes the default directly, with the window
// still open, to check that the column obeys a change it did not make itself.
TEST_F(UneFenetre, gardeLaLargeurGlisseeDeLaColonneDeGauche)
{
    ouvrir();
    auto* zone = fenetre->poigneeGauche().zone();
    const QPoint milieu = zone->rect().center();
    QTest::mousePress(zone, Qt::LeftButton, {}, milieu);
    // Built by hand so that the move carries the left button as held down. Its own button is
    // `NoButton`, since a move is not caused by a press, and the global position is derived from
    // the same local point so that the two agree.
    QMouseEvent deplacement(QEvent::MouseMove, QPointF(milieu + QPoint(40, 0)),
        zone->mapToGlobal(QPointF(milieu + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &deplacement);
    QTest::mouseRelease(zone, Qt::LeftButton, {}, milieu + QPoint(40, 0));
    tourner();
    EXPECT_EQ(defauts->real(u"largeurColonneGauche"_s), 288.0);
    EXPECT_EQ(fenetre->colonne().width(), 288);

    // A stored width beyond the bound reads as 440 and stays stored.
    defauts->set(u"largeurColonneGauche"_s, 600.0);
    tourner();
    EXPECT_EQ(fenetre->colonne().width(), 440);
    EXPECT_EQ(defauts->real(u"largeurColonneGauche"_s), 600.0);
}

// Asks for removals through the notification centre. Photo A is exported in part and must stay
// out; C is in the result although this test never touches it, so its status comes from the base
// fixture. The pending removal is read straight after each signal, with no turn of the event loop
// between them.
TEST_F(UneFenetre, demandeLeRetraitDesPhotosExporteesOuDeToutes)
{
    photo(u"A"_s)->setStatusRaw(u"exportPartiel"_s);
    photo(u"D"_s)->setStatusRaw(u"exporte"_s);
    // Saved before the window opens, so that it starts with these statuses.
    contexte().save();
    ouvrir();
    Q_EMIT NotificationsPictavo::centre().pictavoRemoveExported();
    EXPECT_EQ(lettres(etat().pendingRemoval()), u"DC"_s) << "exactly `exporte`, in library order";
    Q_EMIT NotificationsPictavo::centre().pictavoRemoveAll();
    EXPECT_EQ(lettres(etat().pendingRemoval()), u"FEDCBA"_s);
    Q_EMIT NotificationsPictavo::centre().openPictavoSettings();
    tourner();
    EXPECT_EQ(reglagesOuverts, 1);
}

// Follows the strip through one analysis: hidden when idle, shown while running, still shown after
// the end because two of three photos failed, and hidden once the failures are dismissed. The
// state is set by hand, so no analysis really runs.
TEST_F(UneFenetre, garderLaBandeDAnalyseTantQueSesEchecsNeSontPasMasques)
{
    ouvrir();
    auto& analyse = *etat().analysis();
    auto* barre = panneau().barreDAnalyse();
    EXPECT_TRUE(barre->isHidden());
    analyse.setArret(std::make_shared<DrapeauDArret>());
    analyse.setTotal(3);
    analyse.setIsRunning(true);
    tourner();
    EXPECT_FALSE(barre->isHidden());
    analyse.setFailed(2);
    analyse.setIsRunning(false);
    tourner();
    EXPECT_FALSE(barre->isHidden()) << "failures left: the strip stays";
    analyse.setBarreDesEchecsMasquee(true);
    tourner();
    EXPECT_TRUE(barre->isHidden());

    analyse.setFatalMessage(u"Plus de crédits."_s);
    tourner();
    // Searched by object name each time instead of kept, because the notice comes and goes with
    // the fatal message. The last check expects no such widget at all, so merely hiding it would
    // fail.
    auto* arret = panneau().avis()->findChild<QWidget*>(u"analyseInterrompue"_s);
    ASSERT_NE(arret, nullptr);
    EXPECT_TRUE(arret->findChildren<QLabel*>().back()->text() == u"Plus de crédits."_s);
    analyse.setFatalMessage(std::nullopt);
    tourner();
    EXPECT_EQ(panneau().avis()->findChild<QWidget*>(u"analyseInterrompue"_s), nullptr);
}

// A send that ended with failures keeps its strip, except while the sending sheet is shown, and
// until its failures are hidden.
TEST_F(UneFenetre, laisseLaBandeDEnvoiHorsDeLaFeuilleDEnvoi)
{
    // A server played by a script that refuses the connection, so the send fails in a known way
    // and needs no network.
    auto distant = std::make_shared<ServeurScripte>();
    distant->refusALaConnexion = ErreurDEnvoi::identifiantsRefuses();
    // Replaces the webdav factory in a registry that this test does not own. It must be in place
    // before `envoi.start`.
    fabriquesDeDestination().enregistrer(ProtocoleDEnvoi::webdav, DestinationScriptee::fabrique(distant));
    ouvrir();
    auto& envoi = *etat().envoi();
    auto* barre = panneau().barreDEnvoi();
    EXPECT_TRUE(barre->isHidden());
    ServeurDEnvoi serveur;
    serveur.nom = u"Agence"_s;
    serveur.protocole = ProtocoleDEnvoi::webdav;
    serveur.adresse = u"depot.example"_s;
    serveur.cheminDistant = u"/photos"_s;
    envoi.start(
        {photo(u"A"_s)}, serveur, *reglages, JeuDeChamps{u"envoi"_s, {ChampXMP::titre}, LangueEcrite::anglais, u"/"_s});
    const QDeadlineTimer limite(30s);
    // Pumps the event loop until the send has stopped and at least one failure is counted. Testing
    // `isRunning` alone could end the wait before the failure is recorded; the limit of 30 seconds
    // keeps a stuck send from hanging the run.
    while ((envoi.isRunning() || envoi.echecs() == 0) && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Put back before the assertions below: a failing ASSERT leaves the test at once, and the
    // scripted destination would then stay registered for the tests that follow.
    fabriquesDeDestination().enregistrer(ProtocoleDEnvoi::webdav, {});
    ASSERT_FALSE(envoi.isRunning());
    ASSERT_GT(envoi.echecs(), 0) << envoi.fatalMessage().value_or(QString()).toStdString();
    tourner();
    EXPECT_FALSE(barre->isHidden()) << "failures left: the strip stays";

    struct Cas {
        bool feuille;
        bool echecsMasques;
        bool barre;
    };
    // The same failures remain through the three cases. The sending sheet hides the strip, closing
    // the sheet brings it back, and dismissing the failures hides it with the sheet closed. The
    // order matters for the second case, which shows that the sheet hid the strip just for a time.
    for (const Cas& c : {Cas{true, false, false}, Cas{false, false, true}, Cas{false, true, false}}) {
        etat().setShowExport(c.feuille);
        envoi.setBarreDesEchecsMasquee(c.echecsMasques);
        tourner();
        EXPECT_EQ(!barre->isHidden(), c.barre) << c.feuille << c.echecsMasques;
    }
}

// Reports a save failure directly, without breaking a real save, so that the click on the banner's
// button can succeed. The banner must then be gone and the shared problem cleared, which also
// keeps it out of later tests, since `Enregistrement::shared()` is not part of the fixture.
TEST_F(UneFenetre, montreLEchecDEnregistrementJusquAuRessaiReussi)
{
    ouvrir();
    Enregistrement::signalerEchec(u"Le disque est plein."_s);
    tourner();
    auto* bandeau = fenetre->findChild<BandeauDeProbleme*>(u"bibliothequeNonEnregistree"_s);
    ASSERT_NE(bandeau, nullptr);
    EXPECT_EQ(bandeau->titre()->text(), u"Bibliothèque non enregistrée"_s);
    // Compared with the shared problem instead of the literal passed above, so the test holds
    // whatever wording is built around the reported cause.
    EXPECT_EQ(bandeau->detail()->text(), *Enregistrement::shared().probleme());
    enregistrerInstantanes(*fenetre, u"FenetrePrincipale-nonEnregistree"_s);
    auto* reessayer = bandeau->findChild<QPushButton*>();
    ASSERT_NE(reessayer, nullptr);
    QTest::mouseClick(reessayer, Qt::LeftButton);
    tourner();
    EXPECT_EQ(fenetre->findChild<BandeauDeProbleme*>(u"bibliothequeNonEnregistree"_s), nullptr);
    EXPECT_FALSE(Enregistrement::shared().probleme());
}

// Opens the window with an unreadable library and expects the red panel across the full width,
// right under the divider, with the columns pushed below it. The technical cause is kept in
// parentheses at the end of the text.
TEST_F(UneFenetre, montreLePanneauRougeQuandLaBibliothequeNAPasPuSOuvrir)
{
    ouvrir(EchecDOuverture{EchecDOuverture::Cause::illisible, u"disk I/O error"_s});
    auto* panneauRouge = fenetre->panneauDErreur();
    ASSERT_NE(panneauRouge, nullptr);
    EXPECT_EQ(panneauRouge->y(), 1);
    EXPECT_EQ(panneauRouge->width(), fenetre->width());
    EXPECT_EQ(panneauRouge->titre()->text(), u"Votre bibliothèque n'a pas pu être ouverte"_s);
    EXPECT_TRUE(panneauRouge->detail()->text().endsWith(u"(disk I/O error)"_s));
    // `QRect::bottom()` is the last row inside the rectangle, that is top + height - 1, hence the
    // + 1 for the first free row below the panel.
    EXPECT_EQ(fenetre->colonne().y(), panneauRouge->geometry().bottom() + 1);
    const QImage image = rendu(*fenetre);
    // Samples one pixel, 4 in from the left edge and 4 down from the panel's top, to check that
    // the background is really painted and not just set in a palette.
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurSysteme::rouge), couleurA(image, 4, panneauRouge->y() + 4)));
    enregistrerInstantanes(*fenetre, u"FenetrePrincipale-nonOuverte"_s);
}

// The service's notices, in its order: those hidden (empty parts between the commas dropped) or
// meant for an earlier build stay out; "En savoir plus" only for a web address with a host; the
// close button stores the codes joined by single commas.
TEST_F(UneFenetre, montreLesAvisDuServiceEtNOuvreQueLesAdressesWeb)
{
    // The limits below are given relative to the running build, so the test keeps its meaning when
    // the number changes: a notice up to `build` still shows, one up to `build - 1` does not. The
    // bound is therefore inclusive.
    const qint64 build = AvisDuService::numeroDeBuild();
    // Makes a notice whose title and detail exist in French alone, the language the fixture sets.
    // A null `adresse` leaves the URL at its default, which is the case of a notice without any
    // link.
    const auto avertissement = [](const QString& code, const char* adresse, std::optional<qint64> jusquAuBuild) {
        Avertissement a;
        a.code = code;
        a.titre.insert(u"fr"_s, u"Titre "_s + code);
        a.detail.insert(u"fr"_s, u"Détail "_s + code);
        if (adresse)
            a.url = QUrl(QString::fromUtf8(adresse));
        a.jusquAuBuild = jusquAuBuild;
        return a;
    };
    Offre offre;
    // Seven notices of which five must show: `ancien` is ruled out by its build and `masque` by
    // the stored list. The file, script and hostless addresses do not hide their notice; they just
    // take its button away.
    offre.avertissements = {avertissement(u"web"_s, "https://pictavo.app/avis", build),
        avertissement(u"fichier"_s, "file:///etc/passwd", std::nullopt),
        avertissement(u"sansHote"_s, "http:///avis", std::nullopt),
        avertissement(u"script"_s, "javascript:alert(1)", std::nullopt),
        avertissement(u"ancien"_s, "https://pictavo.app", build - 1),
        avertissement(u"masque"_s, "https://pictavo.app", std::nullopt),
        avertissement(u"sansAdresse"_s, nullptr, std::nullopt)};
    // Splitting this at the commas gives five parts, three of them empty. `autre` matches no
    // notice of the offer, yet it must survive when the list is written again.
    defauts->set(u"avertissementsMasques"_s, u",masque,,autre,"_s);
    compte->appliquerOffre(offre);
    ouvrir();

    // In the order of the offer, since the loop below pairs each banner with the entry at the same
    // index.
    const struct {
        const char* code;
        bool enSavoirPlus;
    } attendus[] = {{"web", true}, {"fichier", false}, {"sansHote", false}, {"script", false}, {"sansAdresse", false}};
    // Filters by object name because other problem banners may stand in the same area. It is
    // called again after the click, as the list of banners has changed by then.
    const auto avisDuService = [this] {
        QList<BandeauDeProbleme*> bandeaux;
        for (auto* bandeau : avis<BandeauDeProbleme>()) {
            if (bandeau->objectName().startsWith(u"avertissement:"_s))
                bandeaux << bandeau;
        }
        return bandeaux;
    };
    const QList<BandeauDeProbleme*> bandeaux = avisDuService();
    ASSERT_EQ(bandeaux.size(), std::ssize(attendus));
    for (qsizetype i = 0; i < bandeaux.size(); ++i) {
        SCOPED_TRACE(attendus[i].code);
        const QString code = QString::fromUtf8(attendus[i].code);
        EXPECT_EQ(bandeaux[i]->objectName(), u"avertissement:"_s + code);
        EXPECT_EQ(bandeaux[i]->titre()->text(), u"Titre "_s + code);
        const auto boutons = bandeaux[i]->findChildren<QPushButton*>();
        EXPECT_EQ(std::ranges::any_of(boutons, [](QPushButton* b) { return b->text() == u"En savoir plus"_s; }),
            attendus[i].enSavoirPlus);
    }
    // Index 1 is `fichier`. Closing it turns the stored list into `masque,autre,fichier`: the old
    // codes keep their order and the new one goes to the end.
    ASSERT_NE(bandeaux[1]->boutonDeFermeture(), nullptr);
    QTest::mouseClick(bandeaux[1]->boutonDeFermeture(), Qt::LeftButton);
    tourner();
    EXPECT_EQ(defauts->string(u"avertissementsMasques"_s), u"masque,autre,fichier"_s);
    QStringList restants;
    for (auto* bandeau : avisDuService())
        restants << bandeau->objectName();
    EXPECT_EQ(restants,
        (QStringList{u"avertissement:web"_s, u"avertissement:sansHote"_s, u"avertissement:script"_s,
            u"avertissement:sansAdresse"_s}));
}

// Sets the flag that hides the no-credit banner, then changes the balance. Going from 5 down to 3
// clears the flag as well, so what counts is a balance above zero and not a rise; at 0 the flag
// stays.
TEST_F(UneFenetre, remontreLeBandeauSansCreditQuandLesCreditsRemontent)
{
    ouvrir();
    struct Cas {
        qint64 credits;
        bool masqueApres;
    };
    for (const Cas& c : {Cas{5, false}, Cas{3, false}, Cas{0, true}}) {
        // Set again for every case, because the cases with credits left have just cleared it.
        etat().setDrapeau(RootView::cleBandeauSansCreditMasque, true);
        compte->setCredits(c.credits);
        tourner();
        EXPECT_EQ(etat().drapeau(RootView::cleBandeauSansCreditMasque), c.masqueApres) << c.credits;
    }
}

// Reads each setting first with nothing stored, then with a value that cannot be used, and expects
// the same defaults both times.
TEST_F(UneFenetre, lisLesReglagesParDefautOuMalTypesCommeAuPremierLancement)
{
    ouvrir();
    EXPECT_EQ(etat().tri(), TriGrille::importe);
    EXPECT_FALSE(etat().triCroissant());
    EXPECT_EQ(etat().porteeRecherche(), PorteeDeRecherche::tout);
    EXPECT_EQ(etat().largeurColonne(), 248);
    EXPECT_EQ(etat().largeurDroite(), 380);
    EXPECT_EQ(etat().avertissementsMasques(), QString());
    // One bad value per kind: an unknown name for the sort, a number where a name is expected, and
    // text where a boolean or a width is expected. The text "500" is not converted, so the right
    // column still reads 380.
    defauts->set(u"triGrille"_s, u"inconnu"_s);
    defauts->set(u"porteeRecherche"_s, 3);
    defauts->set(u"triGrilleCroissant"_s, u"oui"_s);
    defauts->set(u"largeurColonneDroite"_s, u"500"_s);
    EXPECT_EQ(etat().tri(), TriGrille::importe);
    EXPECT_EQ(etat().porteeRecherche(), PorteeDeRecherche::tout);
    EXPECT_FALSE(etat().triCroissant());
    EXPECT_EQ(etat().largeurDroite(), 380);
    // Writing through the state replaces the bad values, so the next reads give what was set.
    etat().setTri(TriGrille::nom);
    etat().setPorteeRecherche(PorteeDeRecherche::lieu);
    EXPECT_EQ(etat().tri(), TriGrille::nom);
    EXPECT_EQ(etat().porteeRecherche(), PorteeDeRecherche::lieu);

    // Tag counts: "Favoris" on A and twice on D, "favoris" apart.
    EXPECT_EQ(etat().comptesDesTags().value(u"Favoris"_s), 3);
    EXPECT_EQ(etat().comptesDesTags().value(u"favoris"_s), 1);
}

// Each keystroke restarts the delay. Three steps of 200 ms make 600 ms in all without a search,
// since no gap reaches 220; 20 ms more complete the delay counted from "rou".
TEST_F(UneFenetre, appliqueLaRecherche220msApresLaDerniereFrappe)
{
    ouvrir();
    for (const QString& texte : {u"r"_s, u"ro"_s, u"rou"_s}) {
        etat().setSearchText(texte);
        horloge.avancer(std::chrono::milliseconds(200));
        tourner();
        EXPECT_EQ(etat().debouncedSearch(), QString()) << texte.toStdString();
    }
    horloge.avancer(std::chrono::milliseconds(20));
    tourner();
    EXPECT_EQ(etat().debouncedSearch(), u"rou"_s);
    // A second turn of the loop gives the grid time to take in the search that has just been
    // applied.
    tourner();
    EXPECT_EQ(panneau().modele().rowCount(), 3) << "A, D and F hold \"rou\"";
    // Clearing the field waits just as long as typing: at 219 ms the old search still holds, and
    // the next millisecond ends it.
    etat().setSearchText({});
    horloge.avancer(std::chrono::milliseconds(219));
    EXPECT_EQ(etat().debouncedSearch(), u"rou"_s);
    horloge.avancer(std::chrono::milliseconds(1));
    EXPECT_EQ(etat().debouncedSearch(), QString());
}

// The photos come back in display order, E before A, and not in the order of the selection. While
// that removal is waiting for an answer, a second key press with B selected must not replace it,
// or the user would confirm other photos than those asked about.
TEST_F(UneFenetre, demandeLeRetraitDeLaSelectionParLaToucheSupprimer)
{
    ouvrir();
    etat().setSelection({ids[u"A"_s], ids[u"E"_s]});
    Q_EMIT NotificationsPictavo::centre().pictavoToucheSupprimer();
    EXPECT_EQ(lettres(etat().pendingRemoval()), u"EA"_s) << "in display order";
    etat().setSelection({ids[u"B"_s]});
    Q_EMIT NotificationsPictavo::centre().pictavoToucheSupprimer();
    EXPECT_EQ(lettres(etat().pendingRemoval()), u"EA"_s) << "a removal already waits";
}

// The tags of photos another context adds join the user's list, whatever else the save changed.
TEST_F(UneFenetre, ajouteALaListeLesTagsDesPhotosQuUnAutreContexteAjoute)
{
    ouvrir();
    // The rest proves nothing if the tag is listed from the start.
    ASSERT_FALSE(etiquettes->noms().contains(u"Phare"_s));
    const QUuid b = ids[u"B"_s];
    // The other context is created and used inside the thread. The join makes the save complete
    // before the wait begins and keeps the locals captured by reference alive while the thread
    // uses them.
    std::thread([&] {
        auto fond = conteneur->nouveauContexte();
        auto photo = std::make_shared<Photo>(u"phare.jpg"_s, u"/photos/phare.jpg"_s, u"jpg"_s);
        photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC));
        photo->setEtiquettes({u"Phare"_s, u"Favoris"_s});
        fond->insert(photo);
        // Removes B in the same save, so that it mixes an insertion with a removal. `value(0)`
        // gives a null pointer, not a crash, if the fetch finds nothing.
        fond->remove(fond->fetch<Photo>(QSet<QUuid>{b}).value(0));
        fond->save();
    }).join();
    const QDeadlineTimer limite(60'000);
    // The news of the save reaches the main thread through its event loop, so the loop has to run
    // here; a blocking wait would never see the tag arrive.
    while (!etiquettes->noms().contains(u"Phare"_s) && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(etiquettes->noms().count(u"Phare"_s), 1);
    EXPECT_EQ(etiquettes->noms().count(u"Favoris"_s), 1) << "a tag already listed is not listed again";
}

// Removes the photos one by one and saves, then expects the empty view alone, over the whole
// detail area. A tutorial step set in the state brings the grid back although there is still no
// photo.
TEST_F(UneFenetre, montreLaBibliothequeVideSansGrilleNiInspecteurSaufPendantLeTutoriel)
{
    ouvrir();
    for (const auto& p : bibliotheque->photos())
        contexte().remove(p);
    contexte().save();
    tourner();
    EXPECT_TRUE(fenetre->bibliothequeVide().isVisible());
    EXPECT_FALSE(panneau().isVisible());
    EXPECT_FALSE(fenetre->inspecteur().isVisible());
    EXPECT_EQ(fenetre->bibliothequeVide().geometry().left(), 0);
    EXPECT_EQ(fenetre->bibliothequeVide().width(), fenetre->detail().width());
    etat().setEtapeTutoriel(EtapeTutoriel::colonne);
    tourner();
    EXPECT_FALSE(fenetre->bibliothequeVide().isVisible());
    EXPECT_TRUE(panneau().isVisible());
}

// The empty library's invitation is made only once the library has no photo: a window over photos
// builds none at its start; it comes whole when the last photo goes.
TEST_F(UneFenetre, neFaitLInvitationDeLaBibliothequeVideQuAuMomentDeLaMontrer)
{
    ouvrir();
    EXPECT_EQ(fenetre->findChild<EmptyLibraryView*>(), nullptr);
    for (const auto& p : bibliotheque->photos())
        contexte().remove(p);
    contexte().save();
    tourner();
    const auto* vide = fenetre->findChild<EmptyLibraryView*>();
    ASSERT_NE(vide, nullptr);
    EXPECT_TRUE(vide->isVisible());
    EXPECT_EQ(vide->titre()->text(), u"Aucune photo pour le moment"_s);
    EXPECT_TRUE(vide->boutonImporter()->isVisible());
}

// A change of interface language retranslates the window's texts in place: the same state, the
// empty-library view and the red strip in the new language.
TEST_F(UneFenetre, retraduitLaBibliothequeVideEtLePanneauRougeSurPlace)
{
    // Opened with an error and then emptied, so that the red panel and the empty view are both on
    // screen when the language changes.
    ouvrir(EchecDOuverture{EchecDOuverture::Cause::illisible, u"disk I/O error"_s});
    for (const auto& p : bibliotheque->photos())
        contexte().remove(p);
    contexte().save();
    tourner();
    // The address of the state and the pointer to the analysis are kept to prove that the window
    // was retranslated and not rebuilt, which would lose work in progress.
    const RootView* avant = &etat();
    const auto analyse = etat().analysis();
    definirLangueCourante(LangueInterface::anglais);
    // Sent by hand straight to the window, after the new language is set, because its texts are
    // looked up again while the event is handled.
    QEvent changement(QEvent::LanguageChange);
    QCoreApplication::sendEvent(fenetre.get(), &changement);
    tourner();
    EXPECT_EQ(&etat(), avant);
    EXPECT_EQ(etat().analysis(), analyse);
    const auto en = [](const QString& francais) { return traduireEn(LangueInterface::anglais, francais); };
    auto& vide = fenetre->bibliothequeVide();
    EXPECT_EQ(vide.titre()->text(), en(u"Aucune photo pour le moment"_s));
    EXPECT_EQ(vide.boutonImporter()->text(), en(u"Importer des photos"_s));
    // Guards the comparisons above: if the lookup gave back the French text for want of a
    // translation, they would pass without anything having changed.
    EXPECT_NE(vide.titre()->text(), u"Aucune photo pour le moment"_s);
    // The minimum width must fit the new text; one kept from the French label could cut it.
    EXPECT_GE(vide.boutonImporter()->minimumWidth(),
        vide.boutonImporter()->fontMetrics().horizontalAdvance(vide.boutonImporter()->text()));
    EXPECT_EQ(fenetre->panneauDErreur()->titre()->text(), en(u"Votre bibliothèque n'a pas pu être ouverte"_s));
}

TEST(LePanneauDErreurDOuverture, passeALaLigneUneLongueDescription)
{
    // Twenty copies of 15 characters make a text of 300, far too long for one line at a width of
    // 700.
    PanneauDErreurDOuverture panneau({EchecDOuverture::Cause::illisible, QString(u"disk I/O error "_s).repeated(20)});
    // `heightForWidth` is not positive when a widget's height does not depend on its width; the
    // size hint then serves instead.
    panneau.resize(700, panneau.heightForWidth(700) > 0 ? panneau.heightForWidth(700) : panneau.sizeHint().height());
    disposer(panneau);
    const QLabel& detail = *panneau.detail();
    EXPECT_GE(detail.height(), 3 * detail.fontMetrics().lineSpacing());
    EXPECT_TRUE(panneau.rect().contains(detail.geometry())) << "nothing cut";
    // The last copy ends with a space, which is kept, hence the gap before the closing
    // parenthesis.
    EXPECT_TRUE(detail.text().endsWith(u"disk I/O error )"_s));
}
