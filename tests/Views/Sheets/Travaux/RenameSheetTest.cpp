// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/RenameSheet.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Sheets/Travaux/ChampNombre.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/PhotosDeTest.h"
#include "Views/support/Instantanes.h"
#include "support/BibliothequeTemporaire.h"
#include "support/SousLInterface.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Photos whose files exist in the library's temporary folder, dated one minute apart.
class ARenameSheet : public ::testing::Test, public BibliothequeTemporaire {
protected:
    // Writes the file before building the photo, so that the photo names something that exists on
    // disk. The minute becomes the capture time: 7 gives 10:07 UTC. It has to stay between 0 and
    // 59, as QTime holds no valid time beyond that.
    std::shared_ptr<Photo> photo(const QString& nom, int minute)
    {
        ecrire(nom);
        auto p = photoDeTest(contexte(), nom, dossier.path());
        p->setDateTaken(QDateTime(QDate(2026, 6, 1), QTime(10, minute), Qt::UTC));
        return p;
    }
    // ASSERT_TRUE returns from the function it stands in and so needs a void one, which is why the
    // writing is kept apart from photo(). A failed opening marks the test as failed but does not
    // stop the caller.
    void ecrire(const QString& nom)
    {
        QFile fichier(dossier.filePath(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("octets");
    }
    QList<std::shared_ptr<Photo>> photos(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste;
        // The index gives both the number in the name and the minute, so names and capture times
        // rise together: photos(3) runs from IMG_100.jpg at 10:00 to IMG_102.jpg at 10:02.
        for (int i = 0; i < nombre; ++i)
            liste.append(photo(u"IMG_%1.jpg"_s.arg(i + 100), i));
        return liste;
    }
};

// Types into the field as a user would, then leaves it.
void taper(ChampNombre& champ, const QString& texte)
{
    champ.setFocus();
    // The selection makes the typed digits replace the current value; without it, a 0 typed into a
    // field holding 3 would be added to that 3.
    champ.selectAll();
    QTest::keyClicks(&champ, texte);
    QTest::keyClick(&champ, Qt::Key_Return);
}

} // namespace

TEST(ANumberField, clampsTypedValuesIntoItsBoundsAndStepsWithinThem)
{
    // The window owns both fields through Qt's parent link and deletes them when it goes out of
    // scope, hence the new without a delete.
    QWidget fenetre;
    ChampNombre& chiffres = *new ChampNombre(3, 1, 6, &fenetre);
    ChampNombre& depart = *new ChampNombre(1, 0, 99999, &fenetre);
    depart.move(0, 40);
    disposer(fenetre);
    // A widget takes the keyboard focus that taper() asks for once its window is the active one.
    fenetre.activateWindow();
    struct Cas {
        ChampNombre* champ;
        QString saisi;
        int valeur;
    };
    // One value below the minimum (0 becomes 1), two above the maximum (7 becomes 6, 120000
    // becomes 99999) and one inside the range, which has to come through unchanged.
    for (const Cas& c : {Cas{&chiffres, u"0"_s, 1}, Cas{&chiffres, u"7"_s, 6}, Cas{&depart, u"120000"_s, 99999},
             Cas{&depart, u"42"_s, 42}}) {
        taper(*c.champ, c.saisi);
        EXPECT_EQ(c.champ->value(), c.valeur) << c.saisi.toStdString();
    }
    // The loop left this field at 6, its upper bound, so a step up has nowhere to go. The other
    // field was left at 42 and has to be put at its lower bound first.
    chiffres.stepUp();
    EXPECT_EQ(chiffres.value(), 6);
    depart.setValue(0);
    depart.stepDown();
    EXPECT_EQ(depart.value(), 0);
}

// The preview shows eight rows at most, then one summary line.
TEST_F(ARenameSheet, previewsEightRowsThenSummarisesTheOthers)
{
    const SousLInterface francais(LangueInterface::francais);
    struct Cas {
        int photos;
        qsizetype lignes;
        QString resume;
    };
    // Eight photos fill the rows exactly and need no summary. Nine give eight rows plus a line for
    // 9 - 8 = 1 photo, in the singular; twenty give the same nine lines, the last standing for 20
    // - 8 = 12.
    for (const Cas& c : {Cas{8, 8, {}}, Cas{9, 9, u"… et 1 autre"_s}, Cas{20, 9, u"… et 12 autres"_s}}) {
        RenameSheet feuille(photos(c.photos));
        const QStringList lignes = feuille.lignesDeLApercu();
        ASSERT_EQ(lignes.size(), c.lignes) << c.photos;
        if (!c.resume.isEmpty()) {
            EXPECT_EQ(lignes.last(), c.resume);
        }
        EXPECT_EQ(feuille.titre()->text(), u"Renommer %1 photos"_s.arg(c.photos));
        EXPECT_EQ(feuille.renommer()->text(), u"Renommer %1 photos"_s.arg(c.photos));
        EXPECT_TRUE(feuille.renommer()->isEnabled());
        // isHidden() reads the widget's own flag. The sheet has not been put on screen at this
        // point, so isVisible() would be false even for a note meant to be seen.
        EXPECT_TRUE(feuille.avertissement()->isHidden());
        EXPECT_TRUE(feuille.total()->isHidden()) << "single-file photos";
        if (c.photos == 9)
            enregistrerInstantanes(feuille, u"RenameSheet-neuf"_s);
    }
}

TEST_F(ARenameSheet, numbersInCaptureOrderWithTheTypedNameAndDigits)
{
    const SousLInterface francais(LangueInterface::francais);
    const auto liste = photos(3);
    // The photos come in as 102, 100, 101 while the preview below expects 100, 101, 102, so the
    // numbers do not follow the order of the argument.
    RenameSheet feuille({liste[2], liste[0], liste[1]});
    disposer(feuille);
    EXPECT_EQ(feuille.lignesDeLApercu(),
        (QStringList{u"IMG_100.jpg → 001.jpg"_s, u"IMG_101.jpg → 002.jpg"_s, u"IMG_102.jpg → 003.jpg"_s}));
    QTest::keyClicks(feuille.nom(), u"Mariage-"_s);
    // The 0 is clamped to one digit, which turns 001 into 1; together with the typed name, the
    // first row becomes Mariage-1.jpg.
    taper(*feuille.chiffres(), u"0"_s);
    EXPECT_EQ(feuille.lignesDeLApercu().first(), u"IMG_100.jpg → Mariage-1.jpg"_s);

    // A spy records from its construction on, so it has to exist before the click.
    QSignalSpy applications(&feuille, &RenameSheet::onApply);
    feuille.renommer()->click();
    ASSERT_EQ(applications.size(), 1);
    // The outer first() is the first emission, the inner one its first argument, which the spy
    // keeps as a QVariant and value() turns back into the typed list.
    const auto projets = applications.first().first().value<QList<RenameService::Projet>>();
    ASSERT_EQ(projets.size(), 3);
    EXPECT_EQ(projets.first().nouveau, u"Mariage-1.jpg"_s);
}

// A RAW photo takes its JPEG twin and its sidecar along: three files, counted in the row and in the
// bottom bar. A photo that already bears its name is not passed on, and a blocked one is counted.
TEST_F(ARenameSheet, countsTheFilesThatMoveAndLeavesOutUnchangedAndBlockedPhotos)
{
    const SousLInterface francais(LangueInterface::francais);
    // photo() writes the .CR2 alone, so its two companions are written here under the same base
    // name. The JPEG is then declared on the photo through setCompanionPath(); the .xmp is simply
    // left beside it in the folder.
    ecrire(u"IMG_0001.JPG"_s);
    ecrire(u"IMG_0001.xmp"_s);
    auto raw = photo(u"IMG_0001.CR2"_s, 0);
    raw->setIsRaw(true);
    raw->setCompanionPath(dossier.filePath(u"IMG_0001.JPG"_s));
    // Second in capture order, this photo would be numbered 002.jpg, which is the name it already
    // has.
    auto deja = photo(u"002.jpg"_s, 1);
    // Built without ecrire(), so no file stands behind it; 10:02 places it third.
    auto absente = photoDeTest(contexte(), u"absente.jpg"_s, dossier.path());
    absente->setDateTaken(QDateTime(QDate(2026, 6, 1), QTime(10, 2), Qt::UTC));

    RenameSheet feuille({raw, deja, absente});
    disposer(feuille);
    const QStringList lignes = feuille.lignesDeLApercu();
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0], u"IMG_0001.CR2 → 001.CR2 [3 fichiers]"_s);
    EXPECT_EQ(lignes[1], u"002.jpg → 002.jpg"_s);
    EXPECT_EQ(lignes[2], u"absente.jpg → fichier introuvable sur le disque"_s);
    EXPECT_TRUE(feuille.total()->isVisible());
    EXPECT_EQ(feuille.total()->text(), u"3 fichiers au total, jumeaux et .xmp compris."_s);
    // The three photos split into one to rename, one unchanged and one blocked. The warning counts
    // the blocked one alone and the button the one to rename; 002.jpg appears in neither.
    EXPECT_EQ(feuille.avertissement()->texte(), u"1 photo ne sera pas renommée — les autres le seront."_s);
    EXPECT_EQ(feuille.renommer()->text(), u"Renommer 1 photo"_s);
    enregistrerInstantanes(feuille, u"RenameSheet-raw"_s);

    QSignalSpy applications(&feuille, &RenameSheet::onApply);
    // Return pressed on the sheet has to apply the renaming just as a click on the button does.
    QTest::keyClick(&feuille, Qt::Key_Return);
    ASSERT_EQ(applications.size(), 1);
    const auto projets = applications.first().first().value<QList<RenameService::Projet>>();
    ASSERT_EQ(projets.size(), 1);
    EXPECT_EQ(projets.first().photo, raw);

    // Applied as the main window does: the three files move together.
    const auto bilan = RenameService::appliquer(projets, contexte());
    EXPECT_EQ(bilan.renommees, 1);
    // Each file takes the new base name and keeps its own extension, capitals included:
    // IMG_0001.JPG becomes 001.JPG.
    for (const QString& nom : {u"001.CR2"_s, u"001.JPG"_s, u"001.xmp"_s})
        EXPECT_TRUE(QFile::exists(dossier.filePath(nom))) << nom.toStdString();

    QSignalSpy annulations(&feuille, &RenameSheet::onCancel);
    QTest::keyClick(&feuille, Qt::Key_Escape);
    EXPECT_EQ(annulations.size(), 1);
}

TEST_F(ARenameSheet, countsNoPhotoToRenameBySingularInFrenchAndPluralElsewhere)
{
    // Alone in the list, the photo would get the number 001, which it already bears. Nothing is
    // left to rename, so the count is zero and the button disabled.
    auto deja = photo(u"001.jpg"_s, 0);
    for (const auto& [langue, attendu] : {std::pair{LangueInterface::francais, u"Renommer 0 photo"_s},
             std::pair{LangueInterface::anglais, u"Rename 0 photos"_s}}) {
        // Declared before the sheet and therefore destroyed after it, so the sheet lives wholly
        // within the language of its case.
        const SousLInterface interface(langue);
        RenameSheet feuille({deja});
        EXPECT_EQ(feuille.renommer()->text(), attendu);
        EXPECT_FALSE(feuille.renommer()->isEnabled());
    }
}
