// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EnteteDeLaPhoto.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Indicateurs/StatusBadge.h"

#include "Views/Inspector/ColonneDeTest.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

namespace {

using namespace Qt::StringLiterals;

// Exercises the header above the inspector's columns: the line of facts, the file name on two
// lines, renaming in place, the preview's clicks, the resolution read in the background and the
// status badge. The fixture prepares a saved photo, and montrer() builds the header over the test
// environment, whose callbacks note renames, reveals and previews in lists that the tests read.
// Anything the header must know from the start, such as `lireDpi`, has to be set before montrer().
// Time passes only through `horloge` for clicks, while the resolution comes from a worker thread.
struct ThePhotoHeader : ::testing::Test, ColonneDeTest {
    ThePhotoHeader()
    {
        photo->setFileName(u"IMG_0001.CR2"_s);
        photo->setFilePath(u"/photos/IMG_0001.CR2"_s);
        contexte().save();
    }

    void montrer()
    {
        entete = std::make_unique<EnteteDeLaPhoto>(environnement(), photo);
        entete->resize(320, entete->sizeHint().height());
        entete->show();
        entete->activateWindow();
        // The tests on focus need an active window. A failed ASSERT in a helper ends only the
        // helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(entete.get()));
    }

    // Needs montrer() first. nomSaisi() holds a value only while the name is being edited, so it
    // is checked along with the field's visibility.
    void ouvrirLeChamp()
    {
        QTest::mouseDClick(entete->nom(), Qt::LeftButton);
        ASSERT_TRUE(entete->nomSaisi().has_value());
        ASSERT_TRUE(entete->champDuNom()->isVisible());
    }

    // Declared in the derived fixture, so it is destroyed before the lists and `lireDpi` of the
    // base, which the environment's callbacks reach through `this`.
    std::unique_ptr<EnteteDeLaPhoto> entete;
};

// `nom` also becomes the test's name, so it may hold only letters, digits and underscores. A
// `largeur` of 0 means no known width.
struct CasDeFaits {
    const char* nom;
    LangueInterface langue;
    qint64 largeur;
    QString orientation;
    qint64 octets;
    std::optional<int> dpi;
    QString attendu;
};

class TheFactsLine : public ::testing::TestWithParam<CasDeFaits> {};

} // namespace

TEST_P(TheFactsLine, joinsSizeOrientationAndWeight)
{
    const CasDeFaits& cas = GetParam();
    // The current language is global to the process. It is put back before the comparison, so a
    // mismatch cannot carry over to other tests.
    const LangueInterface avant = langueCourante();
    definirLangueCourante(cas.langue);
    Photo photo(u"a.jpg"_s, u"/photos/a.jpg"_s, u"jpg"_s);
    photo.setPixelWidth(cas.largeur);
    // A 4:3 picture: a width of 4000 would give 3000, and the 0 of the cases gives 0.
    photo.setPixelHeight(cas.largeur * 3 / 4);
    photo.setOrientationRaw(cas.orientation);
    photo.setFileSize(cas.octets);
    const QString obtenu = EnteteDeLaPhoto::ligneDesFaits(photo, cas.dpi, cas.langue);
    definirLangueCourante(avant);
    EXPECT_EQ(cas.attendu, obtenu);
}

// A width of 0 shows as a dash, and 512 bytes stay in bytes. The unknown orientation "oblique"
// falls back to "paysage". German keeps the capital of the translated orientation, where French
// and English put it in lower case.
INSTANTIATE_TEST_SUITE_P(Cases, TheFactsLine,
    ::testing::Values(CasDeFaits{"noWidth", LangueInterface::francais, 0, u"portrait"_s, 512, std::nullopt,
                          u"— · portrait · 512 octets"_s},
        CasDeFaits{"unknownOrientation", LangueInterface::francais, 0, u"oblique"_s, 512, std::nullopt,
            u"— · paysage · 512 octets"_s},
        CasDeFaits{"germanKeepsItsCapitals", LangueInterface::allemand, 0, u"carre"_s, 512, std::nullopt,
            u"— · "_s + traduireEn(LangueInterface::allemand, u"Carré"_s) + u" · "_s
                + traduireEn(LangueInterface::allemand, u"%d octets"_s).replace(u"%d"_s, u"512"_s)},
        CasDeFaits{"englishLowerCased", LangueInterface::anglais, 0, u"panoramique"_s, 512, std::nullopt,
            u"— · "_s + traduireEn(LangueInterface::anglais, u"Panoramique"_s).toLower() + u" · "_s
                + traduireEn(LangueInterface::anglais, u"%d octets"_s).replace(u"%d"_s, u"512"_s)}),
    [](const ::testing::TestParamInfo<CasDeFaits>& info) { return info.param.nom; });

TEST(AHeaderFileName, staysOnOneLineWhenItFitsElseTakesTwoShortenedInTheMiddle)
{
    const QFontMetrics mesures(police(StyleDeTexte::headline));
    // Just wide enough for the short name, with 4 pixels to spare. The 21-character name then
    // needs two lines, and the long one does not fit even in two.
    const int largeur = mesures.horizontalAdvance(u"IMG_0001.CR2"_s) + 4;
    EXPECT_EQ(u"IMG_0001.CR2"_s, EnteteDeLaPhoto::surDeuxLignes(u"IMG_0001.CR2"_s, mesures, largeur));
    const QString moyen = u"IMG_0001_IMG_0002.CR2"_s;
    const QStringList deux = EnteteDeLaPhoto::surDeuxLignes(moyen, mesures, largeur).split(u'\n');
    ASSERT_EQ(2, deux.size());
    // Joining the lines without a separator gives the name back: the break adds nothing and drops
    // nothing.
    EXPECT_EQ(moyen, deux.join(QString()));
    const QString long_ = u"Reportage_Bretagne_2024_phare_du_Creac'h_au_coucher_du_soleil_0001.CR2"_s;
    const QStringList coupe = EnteteDeLaPhoto::surDeuxLignes(long_, mesures, largeur).split(u'\n');
    ASSERT_EQ(2, coupe.size());
    // The cut falls in the middle, so the start of the name and its extension both stay readable.
    EXPECT_TRUE(coupe.join(QString()).contains(u'…'));
    EXPECT_TRUE(coupe.front().startsWith(u"Repor"_s));
    EXPECT_TRUE(coupe.back().endsWith(u".CR2"_s));
    for (const QString& ligne : coupe)
        EXPECT_LE(mesures.horizontalAdvance(ligne), largeur) << ligne.toStdString();
}

TEST_F(ThePhotoHeader, editsTheBaseNameBesideTheExtensionAndRenamesNothingOnEscape)
{
    montrer();
    // A single click does not open the field.
    QTest::mouseClick(entete->nom(), Qt::LeftButton);
    EXPECT_FALSE(entete->nomSaisi().has_value());
    ouvrirLeChamp();
    // The name is split at the extension: "IMG_0001" can be edited, ".CR2" stays beside it as
    // fixed text.
    EXPECT_EQ(u"IMG_0001"_s, entete->champDuNom()->text());
    EXPECT_EQ(u".CR2"_s, entete->extension()->text());
    EXPECT_TRUE(entete->champDuNom()->hasFocus());
    EXPECT_LT(entete->champDuNom()->geometry().right(), entete->extension()->geometry().left());
    QTest::keyClick(entete->champDuNom(), Qt::Key_Escape);
    EXPECT_FALSE(entete->nomSaisi().has_value());
    EXPECT_FALSE(entete->champDuNom()->isVisible());
    EXPECT_TRUE(entete->nom()->isVisible());
    // The rename callback is never reached: Escape drops the text instead of handing it over
    // unchanged.
    EXPECT_TRUE(renommages.isEmpty());
}

TEST_F(ThePhotoHeader, handsTheTrimmedNameToTheRenameOnReturnEvenUnchangedOrEmpty)
{
    struct Cas {
        QString tape;
        QString attendu;
    };
    montrer();
    // A null `tape` leaves the field as it opened, so "IMG_0001" is handed over. Spaces and the
    // line break around a name are trimmed, and three spaces become an empty name that is still
    // handed over: the header does not judge names.
    for (const Cas& cas :
        {Cas{{}, u"IMG_0001"_s}, Cas{u"  Phare de l'île \n"_s, u"Phare de l'île"_s}, Cas{u"   "_s, u""_s}}) {
        renommages.clear();
        ouvrirLeChamp();
        // Typed text with a line break and accents, as a paste gives it.
        if (!cas.tape.isNull())
            entete->champDuNom()->setText(cas.tape);
        QTest::keyClick(entete->champDuNom(), Qt::Key_Return);
        // Exactly one: the field closes and loses focus after Return, and that must not commit a
        // second time.
        ASSERT_EQ(1, renommages.size()) << cas.tape.toStdString();
        EXPECT_EQ(photo, renommages.front().first);
        EXPECT_EQ(cas.attendu, renommages.front().second);
        EXPECT_FALSE(entete->nomSaisi().has_value());
    }
}

TEST_F(ThePhotoHeader, keepsTheFieldOpenWhileAnotherWindowIsActive)
{
    montrer();
    ouvrirLeChamp();
    // Typing replaces the name in the field rather than adding to it, as the name expected at the
    // end is "Nouveau" alone.
    QTest::keyClicks(entete->champDuNom(), u"Nouveau"_s);
    QWidget autre;
    autre.show();
    autre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
    // Losing focus because another window became active must not count as leaving the field.
    EXPECT_TRUE(renommages.isEmpty());
    EXPECT_TRUE(entete->nomSaisi().has_value());
    // Leaving the field inside the window commits.
    entete->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(entete.get()));
    entete->champDuNom()->clearFocus();
    ASSERT_EQ(1, renommages.size());
    EXPECT_EQ(u"Nouveau"_s, renommages.front().second);
}

TEST_F(ThePhotoHeader, renamesTheFirstPhotoWhenAnotherIsShownMidEdit)
{
    const auto autre = nouvellePhoto(u"b.jpg"_s);
    montrer();
    ouvrirLeChamp();
    QTest::keyClicks(entete->champDuNom(), u"Phare"_s);
    // The pending name is committed for the photo it was typed for, before the header turns to the
    // other one.
    entete->montrer(autre);
    ASSERT_EQ(1, renommages.size());
    EXPECT_EQ(photo, renommages.front().first);
    EXPECT_EQ(u"Phare"_s, renommages.front().second);
    EXPECT_FALSE(entete->champDuNom()->isVisible());
}

TEST_F(ThePhotoHeader, revealsOnOneClickAndOnlyOpensThePreviewOnADoubleClick)
{
    montrer();
    const auto intervalle = std::chrono::milliseconds(QApplication::doubleClickInterval());
    const QPoint centre = entete->apercu()->cadre().center();
    QTest::mouseClick(entete->apercu(), Qt::LeftButton, {}, centre);
    // The reveal waits for the double-click interval, since a second click could still turn this
    // one into a double click.
    EXPECT_TRUE(revelations.isEmpty());
    horloge.avancer(intervalle);
    EXPECT_EQ((QList<QStringList>{{u"/photos/IMG_0001.CR2"_s}}), revelations);

    revelations.clear();
    // A double click starts with a plain click, so the delayed reveal has to be cancelled. Going
    // two intervals ahead shows that none is left waiting.
    QTest::mouseDClick(entete->apercu(), Qt::LeftButton, {}, centre);
    horloge.avancer(intervalle * 2);
    EXPECT_TRUE(revelations.isEmpty());
    EXPECT_EQ((QList<std::shared_ptr<Photo>>{photo}), apercus);
    EXPECT_LE(entete->apercu()->height(), EnteteDeLaPhoto::hauteurMaximale);
}

TEST_F(ThePhotoHeader, dropsAResolutionReadForAPathThePhotoNoLongerHas)
{
    // The first read holds a thread of the shared pool until the end: the second read and the
    // painting's parallel fills need others, even on a machine of one core (whose pool has one).
    QThreadPool& reserve = *QThreadPool::globalInstance();
    const int fils = reserve.maxThreadCount();
    reserve.setMaxThreadCount(std::max(fils, 4));
    // The pool is shared by the whole process, so its size is restored however the test ends.
    const auto remettre = qScopeGuard([&reserve, fils] { reserve.setMaxThreadCount(fils); });
    // Starts with no permit: the read of the first path blocks until release() below.
    QSemaphore ancien;
    lireDpi = [&ancien](const QString& chemin) -> std::optional<int> {
        if (chemin.endsWith(u"IMG_0001.CR2"_s)) {
            ancien.acquire();
            return 300;
        }
        return 72;
    };
    photo->setPixelWidth(4000);
    photo->setPixelHeight(3000);
    montrer();
    photo->setFilePath(u"/ailleurs/IMG_0001.jpg"_s);
    laisserPasser();
    // The new path ends in .jpg, so its read returns 72 at once while the first is still held.
    QTRY_COMPARE(entete->dpi(), std::optional<int>(72));
    ancien.release();
    // The late 300 arrives only now. Waiting for the pool ensures that the read has ended, also
    // because it uses `ancien` by reference; laisserPasser() then lets its result reach the
    // header, which must ignore it.
    QThreadPool::globalInstance()->waitForDone();
    laisserPasser();
    EXPECT_EQ(std::optional<int>(72), entete->dpi());
    EXPECT_TRUE(entete->faits()->text().contains(u"72"_s));
}

TEST_F(ThePhotoHeader, showsTheStatusAsABadgeAndFollowsIt)
{
    montrer();
    EXPECT_EQ(PhotoStatus::aTraiter, entete->badge()->status());
    EXPECT_FALSE(entete->badge()->compact());
    photo->setStatusRaw(u"pret"_s);
    // The badge follows the photo by observation, so the change needs a turn to reach it.
    laisserPasser();
    EXPECT_EQ(PhotoStatus::pret, entete->badge()->status());
}
