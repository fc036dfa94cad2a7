// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LignesDeLangue.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Inspector/DescriptionDeLaPhoto.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/Kit/Tags/TagEditor.h"
#include "Views/support/Instantanes.h"

#include "Views/Inspector/InspecteurDeTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

// The English block of the photo shown, in a window beside a plain line edit that takes the focus
// away.
struct ALanguageBlock : ::testing::Test, InspecteurDeTest {
    // Puts the block and the plain line edit in one real window, since edits open and close on
    // focus changes and the focus needs an active window. If the window never becomes active, the
    // fatal assertion ends the set-up and GoogleTest skips the test body.
    void SetUp() override
    {
        settings.setCaptionMaxChars(150);
        auto* colonne = new QVBoxLayout(&fenetre);
        bloc = new LignesDeLangue(editions, MetadataLanguage::anglais, &fenetre);
        colonne->addWidget(bloc);
        ailleurs = new QLineEdit(&fenetre);
        colonne->addWidget(ailleurs);
        fenetre.resize(360, 420);
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        // The window gives the focus to its first field: nothing is being edited at the start.
        partir();
    }

    // Clicks into a field and types at the end of its text.
    static void taper(ChampDeSaisie* champ, const QString& texte)
    {
        QWidget* editeur = champ->editeur();
        auto* zone = qobject_cast<QPlainTextEdit*>(editeur);
        // A plain text edit takes the mouse on its viewport, whereas the keys below go to the
        // editor itself.
        QTest::mouseClick(zone != nullptr ? zone->viewport() : editeur, Qt::LeftButton);
        // In a text of several lines, Ctrl+End reaches the end of the whole text, where End alone
        // would stop at the end of the current line.
        QTest::keyClick(editeur, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editeur, texte);
    }
    // Reads the text on screen, which can differ from the stored one: under the ASCII rule the
    // field shows “Creme brulee” for a stored “Crème brûlée”.
    static QString montre(ChampDeSaisie* champ)
    {
        auto* zone = qobject_cast<QPlainTextEdit*>(champ->editeur());
        return zone != nullptr ? zone->toPlainText() : qobject_cast<QLineEdit*>(champ->editeur())->text();
    }
    // Ends the edit under way by moving the focus out of the block; the tests look for the undo
    // step after this call.
    void partir() { ailleurs->setFocus(Qt::MouseFocusReason); }

    // Destroyed first: its fields may still commit.
    QWidget fenetre;
    // Null until SetUp creates them; both are children of the window, which deletes them.
    LignesDeLangue* bloc = nullptr;
    QLineEdit* ailleurs = nullptr;
};

} // namespace

// The photo follows each keystroke, hence “Harboura” before the focus has left, but the undo step
// depends on the text at the start and at the end of the edit. Typing a letter and erasing it
// gives the same text, so the stack stays empty.
TEST_F(ALanguageBlock, registersNothingForAFocusWithoutChangeOrALetterTypedAndErased)
{
    photo->setCaptionEN(u"Harbour"_s);
    contexte().save();
    laisserPasser();
    QTest::mouseClick(bloc->legende()->editeur(), Qt::LeftButton);
    partir();
    taper(bloc->legende(), u"a"_s);
    EXPECT_EQ(u"Harboura"_s, photo->captionEN());
    QTest::keyClick(bloc->legende()->editeur(), Qt::Key_Backspace);
    partir();
    EXPECT_EQ(u"Harbour"_s, photo->captionEN());
    EXPECT_EQ(0, pile.count());
}

TEST_F(ALanguageBlock, makesOneStepOfACaptionEditAndCountsItsCharactersAsShownToTheUser)
{
    photo->setCaptionEN(u"Chat 🐈‍⬛ été"_s);
    contexte().save();
    laisserPasser();
    EXPECT_EQ(u"Légende (anglais)"_s, bloc->ligneDeLaLegende()->titre()->text());
    // Counts what the reader sees: four letters, a space, the cat, a space and three letters make
    // 10. The cat is a joined sequence of four UTF-16 units, so the size of the string would give
    // a larger number.
    EXPECT_EQ(u"10 / 150 caractères"_s, bloc->compteur());

    taper(bloc->legende(), u"!"_s);
    laisserPasser();
    EXPECT_EQ(u"11 / 150 caractères"_s, bloc->compteur());
    partir();
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Modification de la légende"_s, pile.undoText());
    pile.undo();
    EXPECT_EQ(u"Chat 🐈‍⬛ été"_s, enBase(photo)->captionEN());
    laisserPasser();
    EXPECT_EQ(u"10 / 150 caractères"_s, bloc->compteur());
}

TEST_F(ALanguageBlock, showsTheWrittenFormOutsideAnEditAndKeepsTheStoredAccentsWhenEdited)
{
    photo->setCaptionEN(u"Crème brûlée"_s);
    contexte().save();
    settings.setAsciiOnly(true);
    laisserPasser();
    EXPECT_EQ(u"Creme brulee"_s, montre(bloc->legende()));
    EXPECT_EQ(u"Crème brûlée"_s, photo->captionEN());

    // The click replaces the displayed “Creme brulee” with the stored “Crème brûlée” before the
    // letter is typed. If the displayed form were edited instead, the accents would be lost from
    // the photo.
    taper(bloc->legende(), u"s"_s);
    EXPECT_EQ(u"Crème brûlées"_s, montre(bloc->legende()));
    EXPECT_EQ(u"Crème brûlées"_s, photo->captionEN());
    partir();
    EXPECT_EQ(u"Creme brulees"_s, montre(bloc->legende()));
    EXPECT_EQ(u"Crème brûlées"_s, enBase(photo)->captionEN());
}

TEST_F(ALanguageBlock, offersTheCaptionCutAtAWordAsTitleWithoutStoringIt)
{
    // The title must be empty for the block to offer one drawn from the caption.
    photo->setTitre(QString());
    photo->setCaptionEN(u"A fishing boat leaves the harbour of Douarnenez at dawn under a grey sky"_s);
    contexte().save();
    settings.setUppercaseMetadata(true);
    laisserPasser();
    // The text offered stops after 63 characters, at the end of a word; adding “ grey” would make
    // 68. The capitals belong to the display only, as the click below shows.
    EXPECT_EQ(u"A FISHING BOAT LEAVES THE HARBOUR OF DOUARNENEZ AT DAWN UNDER A"_s, montre(bloc->titre()));

    QTest::mouseClick(bloc->titre()->editeur(), Qt::LeftButton);
    EXPECT_EQ(u"A fishing boat leaves the harbour of Douarnenez at dawn under a"_s, montre(bloc->titre()));
    // Leaving the offered title untouched must neither store it nor add a step, otherwise merely
    // passing through the field would give the photo a title.
    partir();
    EXPECT_EQ(QString(), enBase(photo)->titre());
    EXPECT_EQ(0, pile.count());

    // A single letter is enough to adopt the offer: the whole text with the “n” added becomes the
    // title, not the letter alone.
    taper(bloc->titre(), u"n"_s);
    EXPECT_EQ(u"A fishing boat leaves the harbour of Douarnenez at dawn under an"_s, photo->titre());
    partir();
    EXPECT_EQ(u"Modification du titre"_s, pile.undoText());
}

TEST_F(ALanguageBlock, closesTheEditForThePhotoItBeganOnWhenAnotherIsShown)
{
    taper(bloc->titre(), u"!"_s);
    auto autre = nouvellePhoto(u"b.jpg"_s);
    autre->setTitre(u"Autre"_s);
    // The focus stays in the title while the photo changes. The open edit is closed first, for the
    // photo it was typed on, then the field shows the other title with a new edit open on it.
    editions.montrer(autre);
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Avant!"_s, enBase(photo)->titre());
    EXPECT_EQ(u"Autre"_s, montre(bloc->titre()));
    EXPECT_TRUE(bloc->titre()->enEdition());

    pile.undo();
    EXPECT_EQ(u"Avant"_s, enBase(photo)->titre());
    EXPECT_EQ(u"Autre"_s, autre->titre());
    partir();
    // The index is checked rather than the count: a step pushed now would replace the undone one,
    // leaving the count at 1 but raising the index to 1.
    EXPECT_EQ(0, pile.index());
}

// Losing the focus to another window must not close the edit. If it did, “a” and “b” would make
// two steps, and the single undo would leave “a” in the caption.
TEST_F(ALanguageBlock, keepsOneEditWhileAnotherWindowIsActive)
{
    taper(bloc->legende(), u"a"_s);
    {
        QWidget autreFenetre;
        autreFenetre.show();
        autreFenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&autreFenetre));
        laisserPasser();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    }
    QTest::keyClicks(bloc->legende()->editeur(), u"b"_s);
    partir();
    ASSERT_EQ(1, pile.count());
    pile.undo();
    EXPECT_EQ(QString(), enBase(photo)->captionEN());
}

TEST_F(ALanguageBlock, addsTwoKeywordsInOneStepThatUndoesTheListAndTheManualKeywords)
{
    photo->setTagsEN({u"harbour"_s});
    contexte().save();
    laisserPasser();
    QLineEdit* saisie = bloc->motsCles()->champ();
    QTest::mouseClick(saisie, Qt::LeftButton);
    // The input is cut at the commas, and HARBOUR is dropped because the list already has it in
    // another case. Only boat and dawn count as manual keywords, and Return commits them without
    // the focus leaving the field.
    QTest::keyClicks(saisie, u"boat, HARBOUR, dawn"_s);
    QTest::keyClick(saisie, Qt::Key_Return);
    EXPECT_EQ((QStringList{u"harbour"_s, u"boat"_s, u"dawn"_s}), enBase(photo)->tagsEN());
    EXPECT_EQ((QStringList{u"boat"_s, u"dawn"_s}), enBase(photo)->manualTags());
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Modification des mots-clés"_s, pile.undoText());
    pile.undo();
    EXPECT_EQ(QStringList{u"harbour"_s}, enBase(photo)->tagsEN());
    EXPECT_TRUE(enBase(photo)->manualTags().isEmpty());
    laisserPasser();
    EXPECT_EQ(1, bloc->motsCles()->pastilles().size());
    enregistrerInstantanes(fenetre, u"LignesDeLangue"_s);
}

namespace {

// The description of the photo shown, French interface and English default language.
struct APhotoDescription : ::testing::Test, InspecteurDeTest {
    // As a member it is destroyed before the InspecteurDeTest base, so the description goes while
    // the `editions` it was given still exists.
    QWidget fenetre;
    DescriptionDeLaPhoto* description = nullptr;

    void SetUp() override
    {
        auto* colonne = new QVBoxLayout(&fenetre);
        description = new DescriptionDeLaPhoto(editions, &fenetre);
        colonne->addWidget(description);
        fenetre.resize(360, 600);
        fenetre.show();
    }
};

} // namespace

// French and English show without any text, while German joins them once the photo has some. A
// language emptied on the photo shown keeps its block, so that its fields do not vanish under the
// user; the list is reduced only when another photo is shown.
TEST_F(APhotoDescription, keepsALanguageEmptiedOnTheSamePhotoAndStoresTypedTextInItsSheet)
{
    using L = MetadataLanguage;
    EXPECT_EQ((QList<L>{L::francais, L::anglais}), description->langues());
    photo->setTitreAllemand(u"Hafen"_s);
    laisserPasser();
    ASSERT_EQ((QList<L>{L::francais, L::anglais, L::allemand}), description->langues());

    LignesDeLangue* allemand = description->blocs().at(2);
    EXPECT_EQ(u"Titre (allemand)"_s, allemand->ligneDuTitre()->titre()->text());
    photo->setTitreAllemand(QString());
    laisserPasser();
    EXPECT_EQ((QList<L>{L::francais, L::anglais, L::allemand}), description->langues());
    // The same widget, not one built again: the typing below relies on this pointer.
    EXPECT_EQ(allemand, description->blocs().at(2));

    // Typed into the German caption, the text lands in the German sheet.
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    QTest::mouseClick(qobject_cast<QPlainTextEdit*>(allemand->legende()->editeur())->viewport(), Qt::LeftButton);
    QTest::keyClicks(allemand->legende()->editeur(), u"Boote"_s);
    EXPECT_EQ(u"Boote"_s, FicheDeLangue::lireDansAutresLangues(photo->autresLangues(), L::allemand).legende);

    // Another photo without German text: German goes.
    auto autre = nouvellePhoto(u"b.jpg"_s);
    editions.montrer(autre);
    laisserPasser();
    EXPECT_EQ((QList<L>{L::francais, L::anglais}), description->langues());
    EXPECT_EQ(u"Boote"_s, enBase(photo)->legendeAllemand());

    // Back on the first photo, German shows again only while it has German text.
    photo->setLegendeAllemand(QString());
    // The German title and caption are both empty by now, so showing this photo again starts from
    // French and English alone.
    editions.montrer(photo);
    laisserPasser();
    EXPECT_EQ((QList<L>{L::francais, L::anglais}), description->langues());
}
