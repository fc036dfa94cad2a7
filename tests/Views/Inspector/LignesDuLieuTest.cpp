// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LignesDuLieu.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/LabeledField.h"

#include "Views/Inspector/InspecteurDeTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

// Drives the place rows as a user would, through clicks, keys and focus changes, and checks the
// photo, the undo stack and the displayed text. Typing opens an edit in a row, and moving the
// focus to the plain line edit closes it as one undo step named after that row. The photo is given
// its city and country code and saved before the rows are built, so these are the values that an
// undo brings back.
struct ThePlaceRows : ::testing::Test, InspecteurDeTest {
    void SetUp() override
    {
        photo->setCity(u"Quimper"_s);
        photo->setCodePays(u"fr"_s);
        contexte().save();
        auto* colonne = new QVBoxLayout(&fenetre);
        lieu = new LignesDuLieu(editions, &fenetre);
        colonne->addWidget(lieu);
        ailleurs = new QLineEdit(&fenetre);
        colonne->addWidget(ailleurs);
        fenetre.resize(360, 200);
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        ailleurs->setFocus(Qt::MouseFocusReason);
    }

    // Null for an editor that is not a QLineEdit; the callers use the result unchecked, so pass
    // single-line fields only.
    static QLineEdit* ligne(ChampDeSaisie* champ) { return qobject_cast<QLineEdit*>(champ->editeur()); }
    // Selects the old text so that the keys replace it, and leaves the edit open: the caller must
    // move the focus to get the step.
    static void remplacer(ChampDeSaisie* champ, const QString& texte)
    {
        QTest::mouseClick(ligne(champ), Qt::LeftButton);
        ligne(champ)->selectAll();
        QTest::keyClicks(ligne(champ), texte);
    }

    QWidget fenetre;
    LignesDuLieu* lieu = nullptr;
    QLineEdit* ailleurs = nullptr;
};

} // namespace

TEST_F(ThePlaceRows, makeOneNamedStepOfACityEditThatUndoesAndRedoes)
{
    remplacer(lieu->ville(), u"Brest"_s);
    ailleurs->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Modification de « Ville »"_s, pile.undoText());
    EXPECT_EQ(u"Brest"_s, enBase(photo)->city());
    pile.undo();
    EXPECT_EQ(u"Quimper"_s, enBase(photo)->city());
    laisserPasser();
    EXPECT_EQ(u"Quimper"_s, ligne(lieu->ville())->text());
    pile.redo();
    EXPECT_EQ(u"Brest"_s, enBase(photo)->city());
}

TEST_F(ThePlaceRows, showTheCountryCodeAsStoredUnderTheUpperCaseRule)
{
    settings.setUppercaseMetadata(true);
    laisserPasser();
    EXPECT_EQ(u"QUIMPER"_s, ligne(lieu->ville())->text());
    EXPECT_EQ(u"fr"_s, ligne(lieu->codePays())->text());
    EXPECT_EQ(LignesDuLieu::largeurDuCodeDuPays, lieu->ligneDuCodePays()->width());

    // Three letters, typed in lower case, are stored and shown as they are, even with the
    // upper-case rule on.
    remplacer(lieu->codePays(), u"bre"_s);
    ailleurs->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(u"bre"_s, enBase(photo)->codePays());
    EXPECT_EQ(u"bre"_s, ligne(lieu->codePays())->text());
    EXPECT_EQ(u"Modification de « Code du pays »"_s, pile.undoText());
    pile.undo();
    EXPECT_EQ(u"fr"_s, enBase(photo)->codePays());
}

TEST_F(ThePlaceRows, nameTheirStepsInTheInterfaceLanguageOfTheMoment)
{
    settings.setLangueInterface(LangueInterface::anglais);
    laisserPasser();
    EXPECT_EQ(u"City"_s, lieu->findChildren<LabeledField*>().at(0)->titre()->text());
    remplacer(lieu->region(), u"Bretagne"_s);
    ailleurs->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(u"Edit “Region”"_s, pile.undoText());
    // Reached even if a check above fails, since EXPECT does not end the test; the other tests
    // here expect French step names.
    settings.setLangueInterface(LangueInterface::francais);
}
