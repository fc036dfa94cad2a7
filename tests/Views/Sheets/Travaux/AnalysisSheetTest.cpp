// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/AnalysisSheet.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/TravauxEnCours.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Service/StandInDeTest.h"
#include "Views/Kit/Indicateurs/LigneDeCout.h"
#include "Views/Sheets/Travaux/FondArrondi.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/RangeeDeTuiles.h"
#include "Views/Sheets/Travaux/SectionDesEchecs.h"
#include "Views/Sheets/Travaux/TuileDeStat.h"
#include "Views/Sheets/Travaux/VueDeFin.h"
#include "Views/Sheets/Travaux/VueDeProgression.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/FinDeTache.h"
#include "support/HorlogeFactice.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The analysis sheet over a library of small JPEG files, an account at the local stand-in of the
// service and a coordinator that really runs, on a clock the test moves.
class AnAnalysisSheet : public AClientOfTheStandIn {
protected:
    void SetUp() override
    {
        AClientOfTheStandIn::SetUp();
        const Compte compteDuService = ouvrirUnCompte(2);
        email = compteDuService.email;
        saveSessionToken(compteDuService.jeton, trousseau);
        compte = std::make_unique<PVAccount>(defaults, trousseau, [] { return QUrl(standIn->adresse()); });
        reglages.setServerAddress(standIn->adresse());
        reglages.setMetadataLanguage(MetadataLanguage::anglais);
        coordinateur
            = std::make_shared<AnalysisCoordinator>(AnalysisCoordinator::analyseDuLot(), reglages, *compte, horloge);
        finDe(compte->refresh());
    }
    void TearDown() override
    {
        coordinateur.reset();
        QTest::qWait(0);
        TravauxEnCours::compteurDeTravaux() = 0;
        AClientOfTheStandIn::TearDown();
    }

    std::shared_ptr<Photo> photo(const QString& nom, const QString& contexte, bool lisible = true)
    {
        const QString chemin = dossier.filePath(nom);
        if (lisible) {
            QImage image(48, 32, QImage::Format_RGB32);
            image.fill(QColor(40, 120, 200));
            EXPECT_TRUE(image.save(chemin, "JPG"));
        } else {
            QFile fichier(chemin);
            EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write("ceci n'est pas une image");
        }
        auto p = std::make_shared<Photo>(nom, chemin, u"jpg"_s);
        p->setContextNote(contexte);
        conteneur->mainContext().insert(p);
        conteneur->mainContext().save();
        return p;
    }

    std::unique_ptr<AnalysisSheet> feuille(const QList<std::shared_ptr<Photo>>& photos)
    {
        auto f = std::make_unique<AnalysisSheet>(
            coordinateur, photos, false, EnvironnementDesFeuilles{reglages, *compte, conteneur, [](const QString&) {}});
        disposer(*f);
        attendre([&] { return !f->annonceEnLecture(); });
        return f;
    }

    static void attendre(const std::function<bool()>& condition, const std::function<void()>& pendant = {})
    {
        QElapsedTimer chrono;
        chrono.start();
        while (!condition() && chrono.elapsed() < 30'000) {
            QTest::qWait(2);
            if (pendant)
                pendant();
        }
        ASSERT_TRUE(condition());
    }

    void recharger(qint64 credits)
    {
        ASSERT_EQ(
            standIn->envoyer("POST", u"test/accounts"_s, {{u"email"_s, email}, {u"credits"_s, credits}}).statut, 200);
        finDe(compte->refresh());
        QTest::qWait(0);
    }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defaults, {u"fr-FR"_s}};
    RangementEnMemoire trousseau;
    QString email;
    std::unique_ptr<PVAccount> compte;
    HorlogeFactice horloge;
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    std::shared_ptr<AnalysisCoordinator> coordinateur;
};

} // namespace

// Before the start the balance is short, then covers the photos after a top-up; the start keeps
// the photos' own contexts when the field was typed in and erased over several contexts; the run
// shows its progress, "Tout relancer" stays disabled while it goes on, and the end shows the
// tiles and the photo that failed.
TEST_F(AnAnalysisSheet, followsTheBalanceThenTheRunToItsEndAndItsFailure)
{
    const auto a = photo(u"a.jpg"_s, u"Mariage"_s);
    const auto b = photo(u"b.jpg"_s, u"Concert"_s);
    const auto abimee = photo(u"c.jpg"_s, u"Mariage"_s, false);
    auto f = feuille({a, b, abimee});
    QObject::connect(f.get(), &AnalysisSheet::onStart, f.get(),
        [this](const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue, bool remplacer) {
            coordinateur->start(photos, conteneur, langue, remplacer);
        });

    EXPECT_EQ(f->titre()->text(), u"Analyser les photos"_s);
    EXPECT_TRUE(f->note()->text().endsWith(u"ne quittent jamais votre ordinateur."_s));
    EXPECT_EQ(f->cout()->textePlein(), u"3 photos (3 crédits seront utilisés)"_s);
    EXPECT_EQ(f->solde()->text(), u"2 crédits disponibles"_s);
    EXPECT_EQ(teinteDe(f->solde()), Teinte::orange);
    EXPECT_TRUE(f->manque()->isVisible());
    EXPECT_EQ(f->manque()->texte(), u"Il manque 1 crédit. Rechargez votre compte depuis les réglages."_s);
    EXPECT_FALSE(f->boutonLancer()->isEnabled());
    EXPECT_EQ(f->boutonLancer()->text(), u"Lancer l'analyse — 3 crédits"_s);
    EXPECT_EQ(f->champContexte()->toPlainText(), QString());
    EXPECT_EQ(f->champContexte()->placeholderText(), u"Valeurs multiples"_s);
    EXPECT_TRUE(f->rien()->isHidden());
    EXPECT_TRUE(f->noteGPS()->isHidden());
    enregistrerInstantanes(*f, u"AnalysisSheet-solde-insuffisant"_s);

    recharger(10);
    EXPECT_EQ(teinteDe(f->solde()), Teinte::accent);
    EXPECT_FALSE(f->manque()->isVisible());
    EXPECT_TRUE(f->boutonLancer()->isEnabled());

    // Typed in, then erased: the photos keep their own contexts.
    f->champContexte()->setFocus();
    QTest::keyClicks(f->champContexte(), u"x"_s);
    QTest::keyClick(f->champContexte(), Qt::Key_Backspace);
    EXPECT_EQ(f->contexte(), QString());

    programmerPanne(
        {{u"method"_s, u"POST"_s}, {u"path"_s, u"v1/batches/*/analyses"_s}, {u"delayMs"_s, 150}, {u"times"_s, 0}});
    QTest::keyClick(f.get(), Qt::Key_Return);
    EXPECT_TRUE(f->lancee());
    EXPECT_EQ(a->contextNote(), u"Mariage"_s);
    EXPECT_EQ(b->contextNote(), u"Concert"_s);
    EXPECT_EQ(abimee->contextNote(), u"Mariage"_s);

    bool vuEnCours = false;
    bool relanceActiveEnCours = false;
    bool vuEchecsEnCours = false;
    attendre([&] { return !coordinateur->isRunning(); },
        [&] {
            if (!coordinateur->isRunning() || !f->progression()->isVisible())
                return;
            vuEnCours = true;
            EXPECT_EQ(f->titre()->text(), u"Analyse en cours"_s);
            EXPECT_EQ(f->fermer()->text(), u"Masquer"_s);
            EXPECT_TRUE(f->arreter()->isVisible());
            EXPECT_FALSE(f->boutonLancer()->isVisible());
            if (f->echecs()->isVisible()) {
                vuEchecsEnCours = true;
                relanceActiveEnCours |= f->echecs()->toutRelancer()->isEnabled();
            }
            if (horloge.alarmesArmees() > 0)
                horloge.avancer(1s);
        });
    QTest::qWait(0);
    EXPECT_TRUE(vuEnCours);
    EXPECT_TRUE(vuEchecsEnCours) << "the failure shows while the run goes on";
    EXPECT_FALSE(relanceActiveEnCours);

    EXPECT_TRUE(f->fin()->isVisible());
    EXPECT_FALSE(f->progression()->isVisible());
    EXPECT_EQ(f->fin()->message()->texte(), u"Analyse terminée."_s);
    EXPECT_EQ(f->fin()->tuiles()->reussies()->valeur()->text(), u"2"_s);
    EXPECT_EQ(f->fin()->tuiles()->enEchec()->valeur()->text(), u"1"_s);
    EXPECT_EQ(f->fin()->tuiles()->enEchec()->couleur(), Teinte::orange);
    EXPECT_EQ(f->fin()->tuiles()->restantes(), nullptr);
    EXPECT_EQ(f->fin()->tuiles()->depense()->valeur()->text(), u"2 crédits"_s);
    EXPECT_TRUE(f->echecs()->isVisible());
    EXPECT_TRUE(f->echecs()->toutRelancer()->isEnabled());
    ASSERT_EQ(f->echecs()->liste()->model()->rowCount(), 1);
    EXPECT_EQ(f->echecs()->liste()->model()->index(0, 0).data().toString(), u"c.jpg"_s);
    EXPECT_FALSE(f->boutonLancer()->isVisible());
    EXPECT_EQ(f->fermer()->text(), u"Fermer"_s);
    enregistrerInstantanes(*f, u"AnalysisSheet-fin"_s);

    // "Tout relancer" analyses the failed photo again, and stays disabled while that run goes on.
    f->echecs()->toutRelancer()->click();
    ASSERT_TRUE(coordinateur->isRunning());
    QTest::qWait(0);
    EXPECT_TRUE(f->progression()->isVisible());
    EXPECT_FALSE(f->echecs()->toutRelancer()->isEnabled());
    attendre([&] { return !coordinateur->isRunning(); });
    QTest::qWait(0);
    EXPECT_TRUE(f->fin()->isVisible());
    EXPECT_TRUE(f->echecs()->toutRelancer()->isEnabled());
}

// The typed context is stored trimmed in every photo to analyse; clearing a shared one empties
// it; Escape closes through onClose.
TEST_F(AnAnalysisSheet, storesTheTypedContextAtTheStartAndClosesOnEscape)
{
    struct Cas {
        const char* nom;
        QString avant;
        QString saisi;
        QString apres;
    };
    const Cas cas[] = {
        {"a word with spaces", u"Mariage"_s, u"  Fête  "_s, u"Fête"_s},
        {"the shared context cleared", u"Mariage"_s, QString(), QString()},
    };
    recharger(10);
    for (const Cas& c : cas) {
        const auto a = photo(u"a.jpg"_s, c.avant);
        const auto b = photo(u"b.jpg"_s, c.avant);
        auto f = feuille({a, b});
        EXPECT_EQ(f->champContexte()->toPlainText(), c.avant) << c.nom;
        QSignalSpy departs(f.get(), &AnalysisSheet::onStart);
        f->champContexte()->setPlainText(c.saisi);
        f->lancer();
        ASSERT_EQ(departs.size(), 1) << c.nom;
        EXPECT_EQ(a->contextNote(), c.apres) << c.nom;
        EXPECT_EQ(b->contextNote(), c.apres) << c.nom;
        QSignalSpy fermetures(f.get(), &AnalysisSheet::onClose);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_EQ(fermetures.size(), 1) << c.nom;
    }
}

// Every photo complete and the replace option off: the orange box offers to replace the fields,
// which sends every photo and shows the GPS note.
TEST_F(AnAnalysisSheet, offersToReplaceTheFieldsWhenEveryPhotoIsComplete)
{
    QList<std::shared_ptr<Photo>> photos;
    for (const QString& nom : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}) {
        auto p = photo(nom, {});
        p->setTitre(u"Port"_s);
        p->setCaptionEN(u"Boats"_s);
        p->setTagsEN({u"boat"_s});
        p->setPrimaryCategory(u"01000000"_s);
        p->setSecondaryCategory(u"01001000"_s);
        photos.append(p);
    }
    photos.first()->setCity(u"Lyon"_s);
    photos.first()->setRegion(u"Rhône"_s);
    photos.first()->setCountry(u"France"_s);
    photos.first()->setCodePays(u"FR"_s);
    auto f = feuille(photos);
    EXPECT_TRUE(f->toutesCompletes()->isVisible());
    EXPECT_TRUE(f->texteToutesCompletes()->texte().startsWith(u"Ces 3 photos ont déjà tous leurs champs remplis"_s));
    EXPECT_FALSE(f->boutonLancer()->isEnabled());
    EXPECT_EQ(f->boutonLancer()->text(), u"Lancer l'analyse — 0 crédit"_s);
    enregistrerInstantanes(*f, u"AnalysisSheet-toutes-completes"_s);

    f->remplacerLesChamps()->click();
    QTest::qWait(0);
    EXPECT_TRUE(f->caseRemplacer()->isChecked());
    EXPECT_FALSE(f->toutesCompletes()->isVisible());
    EXPECT_TRUE(f->noteGPS()->isVisible());
    EXPECT_EQ(f->cout()->credits(), 3);
    EXPECT_EQ(f->lieu()->texte(), u"1 photo a déjà un lieu : aucun géocodage ne sera lancé pour celle-là."_s);
}

// The offer is read again while the options are shown; a sheet that goes away meanwhile drops the
// reading, and nothing touches it when the answer comes.
TEST_F(AnAnalysisSheet, dropsTheOfferReadingWhenItGoesAway)
{
    programmerPanne({{u"method"_s, u"GET"_s}, {u"path"_s, u"v1/packs"_s}, {u"delayMs"_s, 300}, {u"times"_s, 1}});
    const auto a = photo(u"a.jpg"_s, {});
    auto f = std::make_unique<AnalysisSheet>(
        coordinateur, QList{a}, false, EnvironnementDesFeuilles{reglages, *compte, conteneur, [](const QString&) {}});
    disposer(*f);
    EXPECT_TRUE(f->annonceEnLecture());
    f.reset();
    QTest::qWait(500);

    // Read to its end, the offer lets the start go.
    reglages.setMetadataLanguage(MetadataLanguage::allemand);
    auto g = std::make_unique<AnalysisSheet>(
        coordinateur, QList{a}, false, EnvironnementDesFeuilles{reglages, *compte, conteneur, [](const QString&) {}});
    disposer(*g);
    EXPECT_TRUE(g->annonceEnLecture());
    attendre([&] { return !g->annonceEnLecture(); });
    EXPECT_TRUE(compte->languesAnnoncees().has_value());
}

// Changes of the photos, the account and the sheet's own options within one turn of the event
// loop give one refresh, on the next turn; the counts follow the photos' changes.
TEST_F(AnAnalysisSheet, refreshesOncePerTurnFromTheChangeFeeds)
{
    recharger(10);
    const auto a = photo(u"a.jpg"_s, {});
    const auto b = photo(u"b.jpg"_s, {});
    auto f = feuille({a, b});
    EXPECT_EQ(f->cout()->credits(), 2);
    const int avant = f->rafraichissements();

    for (const auto& p : {a, b}) {
        p->setTitre(u"Port"_s);
        p->setCaptionEN(u"Boats"_s);
        p->setTagsEN({u"boat"_s});
        p->setPrimaryCategory(u"01000000"_s);
    }
    a->setSecondaryCategory(u"01001000"_s);
    compte->setCredits(1);
    f->setLangue(MetadataLanguage::anglais);
    EXPECT_EQ(f->rafraichissements(), avant) << "nothing before the next turn";
    QTest::qWait(0);
    EXPECT_EQ(f->rafraichissements(), avant + 1);
    EXPECT_EQ(f->cout()->credits(), 1);
    EXPECT_EQ(f->completes()->texte(), u"1 photo a déjà tous ses champs remplis : elle ne sera pas analysée."_s);
    EXPECT_TRUE(f->boutonLancer()->isEnabled());

    // A photo's change alone reaches the sheet through the main context's feed.
    b->setSecondaryCategory(u"01001000"_s);
    QTest::qWait(0);
    EXPECT_EQ(f->rafraichissements(), avant + 2);
    EXPECT_TRUE(f->toutesCompletes()->isVisible());
}
