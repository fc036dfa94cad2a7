// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/ImportEnCours.h"

#include "Files/Import/ImportService.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Sheets/Travaux/CompteurRoulant.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"
#include "support/FinDeTache.h"
#include "support/SousLInterface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A folder of small JPEG files imported into a library of its own, the sheet following the import.
class AnImportInProgress : public ::testing::Test, public BibliothequeTemporaire {
protected:
    void SetUp() override
    {
        definirLeDossierDesVignettes(dossier.filePath(u"vignettes"_s));
        ASSERT_TRUE(QDir().mkpath(dossier.filePath(u"photos"_s)));
        QImage image(24, 16, QImage::Format_RGB32);
        for (int i = 0; i < nombre; ++i) {
            image.fill(QColor(i, 100, 200));
            ASSERT_TRUE(image.save(dossier.filePath(u"photos/p%1.jpg"_s.arg(i, 3, 10, QChar(u'0'))), "JPG"));
        }
    }
    void TearDown() override
    {
        attendreLesSignets();
        QCoreApplication::processEvents();
    }

    static constexpr int nombre = 130; // more than three slices of 40 files
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    ImportService service;
};

} // namespace

// The counter's digits take one width, so the text stays put as they change; a new count rolls its
// changed digits up to the new value, also when it gains digits; another text shows at once.
TEST(ARollingCounter, rollsTheChangedDigitsOfANewCountAndKeepsItsWidth)
{
    CompteurRoulant compteur;
    QVariantAnimation* roulement = compteur.roulement();
    EXPECT_EQ(roulement->duration(), CompteurRoulant::dureeDuRoulementMs);
    const struct {
        QString texte;
        bool roule;
    } cas[] = {
        {u"Lecture du dossier…"_s, false}, // a first text
        {u"0 sur 130"_s, false},           // another length
        {u"1 sur 130"_s, true},
        {u"2 sur 130"_s, true},
        {u"10 sur 130"_s, true},           // one digit more
        {u"11 sur 130"_s, true},
        {u"99 sur 130"_s, true},
        {u"100 sur 130"_s, true},
        {u"Lecture du dossier…"_s, false}, // other words
        {u"0 sur 40"_s, false},
        {u"40 sur 40"_s, true},
    };
    QString avant;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        compteur.setText(c.texte);
        EXPECT_EQ(compteur.text(), c.texte);
        EXPECT_EQ(compteur.roule(), c.roule);
        EXPECT_EQ(compteur.ancien(), c.roule ? avant : QString());
        avant = c.texte;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !compteur.roule(); }, 60000));
    EXPECT_TRUE(compteur.ancien().isEmpty());

    const QFontMetrics mesures(compteur.font());
    EXPECT_EQ(CompteurRoulant::largeurDuTexte(mesures, u"111 sur 130"_s),
        CompteurRoulant::largeurDuTexte(mesures, u"888 sur 130"_s));
    compteur.setText(u"111 sur 130"_s);
    const int largeur = compteur.sizeHint().width();
    compteur.setText(u"888 sur 130"_s);
    EXPECT_EQ(compteur.sizeHint().width(), largeur);
}

// "Lecture du dossier…" until the files are counted, then the counter; the stop button asks once
// and the photos imported so far stay.
// Each character of the new count and the one it rolls from: the numbers matched from their last
// digit, the words between them kept.
TEST(ARollingCounter, matchesTheNumbersOfTwoCountsFromTheirLastDigit)
{
    const QString millier = u"1\u202F000 sur 1\u202F200"_s;
    const struct {
        QString ancien;
        QString nouveau;
        QList<qsizetype> attendu;
    } cas[] = {
        {u"1 sur 40"_s, u"2 sur 40"_s, {0, 1, 2, 3, 4, 5, 6, 7}},
        {u"0 sur 40"_s, u"40 sur 40"_s, {-1, 0, 1, 2, 3, 4, 5, 6, 7}},
        {u"99 sur 120"_s, u"100 sur 120"_s, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {u"100 sur 120"_s, u"99 sur 120"_s, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {u"999 sur 1\u202F200"_s, millier, {-1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {u"Lecture du dossier…"_s, u"0 sur 40"_s, {}},
        {u"3 of 40"_s, u"4 sur 40"_s, {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CompteurRoulant::appariement(c.ancien, c.nouveau), c.attendu)
            << c.ancien.toStdString() << " → " << c.nouveau.toStdString();
}

TEST_F(AnImportInProgress, countsTheImportAndStopsItAfterTheSliceItReads)
{
    const SousLInterface francais(LangueInterface::francais);
    ImportEnCours feuille(service);
    disposer(feuille);
    EXPECT_EQ(feuille.width(), ImportEnCours::largeur);
    EXPECT_EQ(feuille.compteur()->text(), u"Lecture du dossier…"_s);
    EXPECT_EQ(feuille.arreter()->text(), u"Arrêter l'import"_s);

    auto import = service.importFiles({dossier.filePath(u"photos"_s)}, {}, std::nullopt, contexte(), reglages);
    // What the sheet shows as the import starts, before the loop has run: the files are not counted
    // yet. (On a fast machine they are counted by the first turn of the loop.)
    QStringList compteurs{feuille.compteur()->text()};
    while (service.isImporting() && service.importedCount() == 0) {
        QTest::qWait(1);
        if (compteurs.isEmpty() || compteurs.last() != feuille.compteur()->text())
            compteurs.append(feuille.compteur()->text());
    }
    EXPECT_EQ(compteurs.first(), u"Lecture du dossier…"_s);
    QTest::qWait(0);
    EXPECT_TRUE(feuille.compteur()->text().endsWith(u" sur 130"_s)) << feuille.compteur()->text().toStdString();
    enregistrerInstantanes(feuille, u"ImportEnCours"_s);

    // Escape, Return and the window's close do nothing.
    QTest::keyClick(&feuille, Qt::Key_Escape);
    EXPECT_TRUE(feuille.isVisible());
    QTest::keyClick(&feuille, Qt::Key_Return);
    EXPECT_FALSE(service.arretDemande()) << "Return presses no button";
    ASSERT_NE(feuille.windowHandle(), nullptr);
    // The window system's close button: a close event delivered to the window, which the widget
    // receives as a spontaneous one.
    QCloseEvent fermeture;
    QCoreApplication::sendEvent(feuille.windowHandle(), &fermeture);
    QCoreApplication::processEvents();
    EXPECT_TRUE(feuille.isVisible());

    feuille.arreter()->click();
    EXPECT_TRUE(service.arretDemande());
    EXPECT_EQ(feuille.arreter()->text(), u"Arrêt en cours…"_s);
    EXPECT_FALSE(feuille.arreter()->isEnabled());
    const int importees = finDe(std::move(import));
    EXPECT_GT(importees, 0);
    EXPECT_LT(importees, nombre);
    QTest::qWait(0);
    EXPECT_EQ(feuille.arreter()->text(), u"Arrêt en cours…"_s);
    EXPECT_FALSE(feuille.arreter()->isEnabled());
}

TEST(TheImportCounter, groupsThousandsAndNeverShowsMoreImportedThanFiles)
{
    const SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(ImportEnCours::texteDuCompteur(1234, 5678), u"1,234 of 5,678"_s);
    EXPECT_EQ(ImportEnCours::texteDuCompteur(12, 10), u"10 of 10"_s);
    EXPECT_EQ(ImportEnCours::texteDuCompteur(3, 0), u"Reading the folder…"_s);
}
