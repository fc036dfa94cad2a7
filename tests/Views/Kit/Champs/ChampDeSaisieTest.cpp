// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Library/Annulations/Annulations.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Champs/GardeDeSaisie.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Rapport = std::pair<QString, QString>;

// Shows the stored text unchanged, for the tests that do not look at the display transformation.
const ChampDeSaisie::Affichage identite = [](const QString& texte) { return texte; };

// One edited property: its value, its field, and the reports of the field's undo hook.
struct Propriete {
    // The field writes here through its binding, and the undo hook keeps a reference to the whole
    // struct. A Propriete must therefore stay in place as long as its field or its undo steps are
    // in use.
    QString valeur;
    // Not owned: the window is its parent. The hook goes through this pointer to refresh the field
    // after an undo or a redo.
    ChampDeSaisie* champ = nullptr;
    // One pair for each call of the hook, the value before and the value after, in the order of
    // the calls.
    std::vector<Rapport> rapports;
};

// A window with two inline fields, each bound to its property, over one undo stack, and a plain
// line edit that takes the focus away.
class AnInlineField : public testing::Test {
protected:
    void SetUp() override
    {
        // Installed on the window before the fields are made, because ajouter puts each field into
        // the layout it finds there.
        auto* disposition = new QVBoxLayout(&fenetre);
        premier = ajouter(un, std::nullopt, nullptr);
        second = ajouter(deux, std::nullopt, nullptr);
        ailleurs = new QLineEdit(&fenetre);
        disposition->addWidget(ailleurs);
        fenetre.show();
        fenetre.activateWindow();
        // Keyboard focus follows the active window, and the tests open and close edits by moving
        // the focus. If this fails, GoogleTest does not run the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    }

    // A global that one test points at this fixture's window: it is cleared before the window is
    // destroyed, so that no later test finds a dangling pointer.
    void TearDown() override { fenetrePrincipale = nullptr; }

    // The hook registers one step on the window's undo stack, as the inspector's does.
    ChampDeSaisie::Annuler crochet(Propriete& propriete)
    {
        return [this, &propriete](const QString& avant, const QString& apres) {
            propriete.rapports.emplace_back(avant, apres);
            // Writes the property directly, then has the field take the value up, since the field
            // does not see such a write by itself. Undo calls it with the value before, redo with
            // the value after.
            const auto poser = [&propriete](const QString& valeur) {
                propriete.valeur = valeur;
                propriete.champ->actualiser();
            };
            // The two texts arrive as references, so the lambdas hold copies of them: the step
            // outlives this call.
            Annulations::inscrire(
                QStringLiteral("Modifier"), &pile, [poser, avant] { poser(avant); }, [poser, apres] { poser(apres); });
        };
    }

    ChampDeSaisie* ajouter(Propriete& propriete, std::optional<int> lignes, ChampDeSaisie::ParDefaut parDefaut)
    {
        // The property keeps the pointer because its hook needs it. The window is the parent and
        // deletes the field, unless a test deletes it first.
        propriete.champ = new ChampDeSaisie(Liaison<QString>::vers(propriete.valeur), lignes, QFont(), identite,
            std::move(parDefaut), QStringLiteral("Titre"), crochet(propriete), QUuid::createUuid(), &fenetre);
        if (fenetre.layout() != nullptr)
            fenetre.layout()->addWidget(propriete.champ);
        return propriete.champ;
    }

    static void taper(ChampDeSaisie* champ, const QString& texte)
    {
        // The click gives the editor the focus, which opens the edit. It lands in the middle of
        // the editor, past the end of a short text, so the keys are added after it: "old" then "1"
        // gives "old1".
        QTest::mouseClick(champ->editeur(), Qt::LeftButton);
        QTest::keyClicks(champ->editeur(), texte);
    }

    // Moves the focus to the plain line edit of the same window, which closes the edit in
    // progress.
    void partir() { ailleurs->setFocus(Qt::MouseFocusReason); }

    QUndoStack pile;
    Propriete un{QStringLiteral("old"), nullptr, {}};
    Propriete deux{QStringLiteral("deux"), nullptr, {}};
    // A third property for the tests that need one.
    Propriete trois;
    // Destroyed first: its fields may still commit into the properties and the stack.
    QWidget fenetre;
    // Not owned: the window deletes these three widgets.
    ChampDeSaisie* premier = nullptr;
    ChampDeSaisie* second = nullptr;
    QLineEdit* ailleurs = nullptr;
};

} // namespace

TEST_F(AnInlineField, writesEveryKeystrokeAndMakesOneUndoStepOfTheWholeEdit)
{
    auto* ligne = qobject_cast<QLineEdit*>(premier->editeur());
    // The click in taper drops this selection, so the letters are added to "old" instead of
    // replacing it.
    ligne->selectAll();
    taper(premier, QStringLiteral("a"));
    EXPECT_EQ(u"olda"_qs, un.valeur);
    QTest::keyClicks(ligne, QStringLiteral("bc"));
    EXPECT_EQ(u"oldabc"_qs, un.valeur);
    EXPECT_TRUE(premier->enEdition());
    // While the edit is open each key reaches the property, but nothing goes on the undo stack.
    EXPECT_EQ(0, pile.count());

    partir();
    EXPECT_FALSE(premier->enEdition());
    ASSERT_EQ(1u, un.rapports.size());
    EXPECT_EQ(Rapport(u"old"_qs, u"oldabc"_qs), un.rapports.front());
    ASSERT_EQ(1, pile.count());
    // The control's own keystroke history is gone: Undo steps back the whole edit.
    EXPECT_FALSE(ligne->isUndoAvailable());

    // The undo runs the hook's first function: it writes "old" into the property and refreshes the
    // field, hence the check of both.
    pile.undo();
    EXPECT_EQ(u"old"_qs, un.valeur);
    EXPECT_EQ(u"old"_qs, ligne->text());
    pile.redo();
    EXPECT_EQ(u"oldabc"_qs, un.valeur);
    EXPECT_EQ(u"oldabc"_qs, ligne->text());
}

TEST_F(AnInlineField, undoesAndRedoesEditsOfTwoFieldsInTurn)
{
    taper(premier, QStringLiteral("1"));
    // The click in the second field takes the focus from the first and closes its edit, so the
    // step of the first field is lower on the stack and is undone last.
    taper(second, QStringLiteral("2"));
    partir();
    ASSERT_EQ(2, pile.count());
    EXPECT_EQ(u"old1"_qs, un.valeur);
    EXPECT_EQ(u"deux2"_qs, deux.valeur);

    pile.undo();
    EXPECT_EQ(u"old1"_qs, un.valeur);
    EXPECT_EQ(u"deux"_qs, deux.valeur);
    pile.undo();
    EXPECT_EQ(u"old"_qs, un.valeur);
    EXPECT_EQ(u"old"_qs, premier->brouillon());
    pile.redo();
    pile.redo();
    EXPECT_EQ(u"old1"_qs, un.valeur);
    EXPECT_EQ(u"deux2"_qs, deux.valeur);
    EXPECT_EQ(u"deux2"_qs, qobject_cast<QLineEdit*>(second->editeur())->text());
}

TEST_F(AnInlineField, reportsNothingWhenTheEditEndsOnTheValueItBeganWith)
{
    // Two edits that change nothing: one closed without a key, the other where "x" is typed and
    // erased. The second passes through "oldx", but only the values at its start and end count.
    QTest::mouseClick(premier->editeur(), Qt::LeftButton);
    partir();
    taper(premier, QStringLiteral("x"));
    QTest::keyClick(premier->editeur(), Qt::Key_Backspace);
    EXPECT_EQ(u"old"_qs, un.valeur);
    partir();
    EXPECT_TRUE(un.rapports.empty());
    EXPECT_EQ(0, pile.count());
}

TEST_F(AnInlineField, storesAnEmptyValueWhenTheDefaultTextIsTyped)
{
    // The property is empty here, which is what makes the field show the default.
    auto* champ = ajouter(trois, std::nullopt, [] { return QStringLiteral("Agence"); });
    auto* ligne = qobject_cast<QLineEdit*>(champ->editeur());
    // The default shows as ordinary text, not as the placeholder.
    EXPECT_EQ(u"Agence"_qs, ligne->text());

    QTest::mouseClick(ligne, Qt::LeftButton);
    ligne->clear();
    // "Agenc" differs from the default and is stored as typed. The last "e" completes "Agence", so
    // the property goes back to "" while the draft keeps the full word.
    QTest::keyClicks(ligne, QStringLiteral("Agenc"));
    EXPECT_EQ(u"Agenc"_qs, trois.valeur);
    QTest::keyClicks(ligne, QStringLiteral("e"));
    EXPECT_EQ(u""_qs, trois.valeur);
    EXPECT_EQ(u"Agence"_qs, champ->brouillon());
    partir();
    // The property held "" when the edit began and holds "" at its end, so there is nothing to
    // undo.
    EXPECT_TRUE(trois.rapports.empty());

    // Emptied, the field stores "" and shows the default once the edit closes.
    trois.valeur = QStringLiteral("AFP");
    // The property was changed without the field, which shows the new value only once told to
    // refresh.
    champ->actualiser();
    QTest::mouseClick(ligne, Qt::LeftButton);
    // Selected after the click, which would otherwise drop the selection.
    ligne->selectAll();
    QTest::keyClick(ligne, Qt::Key_Delete);
    EXPECT_EQ(u""_qs, trois.valeur);
    // During the edit an emptied line stays empty. The default comes back only when the edit
    // closes.
    EXPECT_TRUE(ligne->text().isEmpty());
    partir();
    EXPECT_EQ(u"Agence"_qs, ligne->text());
    ASSERT_EQ(1u, trois.rapports.size());
    EXPECT_EQ(Rapport(u"AFP"_qs, u""_qs), trois.rapports.front());
}

TEST_F(AnInlineField, closesTheEditOfTheFormerObjectWhenHandedAnotherOne)
{
    // The second object has no field of its own: premier will edit it, so the hook must find
    // premier there.
    trois = {QStringLiteral("autre"), premier, {}};
    taper(premier, QStringLiteral("!"));
    // The open edit is first reported to the hook of the former object, from "old" to "old!". The
    // field then takes up "autre" and stays in edit, so what is typed next belongs to the new
    // object only.
    premier->changerDeCible(Liaison<QString>::vers(trois.valeur), crochet(trois), QUuid::createUuid());

    ASSERT_EQ(1u, un.rapports.size());
    EXPECT_EQ(Rapport(u"old"_qs, u"old!"_qs), un.rapports.front());
    EXPECT_EQ(u"autre"_qs, premier->brouillon());
    EXPECT_TRUE(premier->enEdition());

    QTest::keyClicks(premier->editeur(), QStringLiteral("?"));
    partir();
    EXPECT_EQ(1u, un.rapports.size());
    ASSERT_EQ(1u, trois.rapports.size());
    EXPECT_EQ(Rapport(u"autre"_qs, u"autre?"_qs), trois.rapports.front());
}

TEST_F(AnInlineField, adoptsAValueChangedFromOutsideWhileEditingAndReportsItAtTheEnd)
{
    taper(premier, QStringLiteral("x"));
    // Stands for a change made elsewhere. The refresh replaces the typed "oldx", and the report at
    // the end runs from the value at the start of the edit, "old", to "remote".
    un.valeur = QStringLiteral("remote");
    premier->actualiser();
    EXPECT_EQ(u"remote"_qs, premier->brouillon());
    EXPECT_EQ(u"remote"_qs, qobject_cast<QLineEdit*>(premier->editeur())->text());
    partir();
    ASSERT_EQ(1u, un.rapports.size());
    EXPECT_EQ(Rapport(u"old"_qs, u"remote"_qs), un.rapports.front());
}

TEST_F(AnInlineField, growsDownwardsWhenGivenLines)
{
    // A number of lines gives a QPlainTextEdit, where std::nullopt gives a QLineEdit.
    auto* champ = ajouter(trois, 2, nullptr);
    // Added to the shown window: shown and laid out at the next turn of the loop.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* zone = qobject_cast<QPlainTextEdit*>(champ->editeur());
    ASSERT_NE(nullptr, zone);
    // True only if the whole editor, placed in the window's coordinates, lies inside the window: a
    // part cut off at an edge is enough to fail.
    const auto dansLaFenetre = [&] {
        return zone->isVisible() && fenetre.rect().contains(QRect(zone->mapTo(&fenetre, QPoint(0, 0)), zone->size()));
    };
    EXPECT_TRUE(dansLaFenetre());
    const int hauteurDeDepart = zone->height();
    EXPECT_GE(hauteurDeDepart, 2 * zone->fontMetrics().lineSpacing());

    // A QPlainTextEdit takes its mouse events on its viewport, so the click goes there and not to
    // the editor itself.
    QTest::mouseClick(zone->viewport(), Qt::LeftButton);
    QTest::keyClicks(zone, QStringLiteral("a"));
    // Three returns after "a" make four lines, more than the two the field was given, so it has to
    // grow.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(zone, Qt::Key_Return);
    EXPECT_EQ(u"a\n\n\n"_qs, trois.valeur);
    // A layout change is asked for by a posted event. Delivering it now brings the geometry up to
    // date before the height is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GT(zone->height(), hauteurDeDepart);
    EXPECT_TRUE(dansLaFenetre());
    partir();
    // The control's own undo history is cleared when the edit closes, so Undo takes back the whole
    // edit through the window's stack.
    EXPECT_FALSE(zone->document()->isUndoAvailable());
    ASSERT_EQ(1, pile.count());
    pile.undo();
    EXPECT_EQ(u""_qs, trois.valeur);
    EXPECT_EQ(u""_qs, zone->toPlainText());
    enregistrerInstantanes(fenetre, QStringLiteral("ChampDeSaisie"));
}

TEST_F(AnInlineField, commitsWhenTheMainWindowEndsEditingButLeavesASearchFieldFocused)
{
    // No main window recorded: nothing happens.
    taper(premier, QStringLiteral("1"));
    terminerLaSaisie();
    EXPECT_TRUE(premier->enEdition());

    // From here terminerLaSaisie has a window to act on: it closes the field's edit, which gives
    // the one report.
    fenetrePrincipale = &fenetre;
    terminerLaSaisie();
    EXPECT_FALSE(premier->enEdition());
    ASSERT_EQ(1u, un.rapports.size());

    auto* recherche = new ChampDeRecherche(u"Rechercher"_qs, TailleDeControle::normale, std::nullopt, &fenetre);
    fenetre.layout()->addWidget(recherche);
    recherche->show();
    // The search field keeps the focus when editing is ended, while the plain line edit tried
    // after it loses it.
    recherche->setFocus(Qt::MouseFocusReason);
    terminerLaSaisie();
    EXPECT_TRUE(recherche->hasFocus());
    ailleurs->setFocus(Qt::MouseFocusReason);
    terminerLaSaisie();
    EXPECT_FALSE(ailleurs->hasFocus());
}

TEST_F(AnInlineField, commitsWhenItIsHidden)
{
    taper(premier, QStringLiteral("1"));
    // Hiding the field is enough to close and report the edit: the test does not move the focus
    // itself.
    premier->hide();
    EXPECT_FALSE(premier->enEdition());
    ASSERT_EQ(1u, un.rapports.size());
    EXPECT_EQ(Rapport(u"old"_qs, u"old1"_qs), un.rapports.front());
}

TEST_F(AnInlineField, editsTheStoredTextAndShowsTheTransformedTextOnlyOutsideAnEdit)
{
    trois.valeur = QStringLiteral("Crème brûlée");
    trois.champ = new ChampDeSaisie(Liaison<QString>::vers(trois.valeur), std::nullopt, QFont(),
        [](const QString& texte) { return texte.toUpper(); }, nullptr, std::nullopt, crochet(trois),
        QUuid::createUuid(), &fenetre);
    fenetre.layout()->addWidget(trois.champ);
    auto* ligne = qobject_cast<QLineEdit*>(trois.champ->editeur());
    EXPECT_EQ(u"CRÈME BRÛLÉE"_qs, ligne->text());

    QTest::mouseClick(ligne, Qt::LeftButton);
    // The text is longer here, so the click may land inside it. The End key makes sure the letter
    // goes last.
    QTest::keyClick(ligne, Qt::Key_End);
    QTest::keyClicks(ligne, QStringLiteral("s"));
    // The open edit works on the stored text: the "s" is added in lower case, and the capitals
    // come back only after the edit closes.
    EXPECT_EQ(u"Crème brûlées"_qs, trois.valeur);
    EXPECT_EQ(u"Crème brûlées"_qs, ligne->text());
    partir();
    EXPECT_EQ(u"CRÈME BRÛLÉES"_qs, ligne->text());
    ASSERT_EQ(1u, trois.rapports.size());
    EXPECT_EQ(Rapport(u"Crème brûlée"_qs, u"Crème brûlées"_qs), trois.rapports.front());
}

TEST_F(AnInlineField, editsTheUntransformedDefaultAndStoresNothingWhenItIsTyped)
{
    trois.champ = new ChampDeSaisie(Liaison<QString>::vers(trois.valeur), std::nullopt, QFont(),
        [](const QString& texte) { return texte.toUpper(); }, [] { return QStringLiteral("Été"); }, std::nullopt,
        crochet(trois), QUuid::createUuid(), &fenetre);
    fenetre.layout()->addWidget(trois.champ);
    auto* ligne = qobject_cast<QLineEdit*>(trois.champ->editeur());
    EXPECT_EQ(u"ÉTÉ"_qs, ligne->text());

    QTest::mouseClick(ligne, Qt::LeftButton);
    QTest::keyClick(ligne, Qt::Key_End);
    // The edit opens on "Été", not on its capitals. "Étés" differs from the default and is stored.
    // Erasing the "s" gives the default again, so "" is stored and nothing is reported at the end.
    QTest::keyClicks(ligne, QStringLiteral("s"));
    EXPECT_EQ(u"Étés"_qs, trois.valeur);
    QTest::keyClick(ligne, Qt::Key_Backspace);
    EXPECT_EQ(u""_qs, trois.valeur);
    EXPECT_EQ(u"Été"_qs, ligne->text());
    partir();
    EXPECT_EQ(u"ÉTÉ"_qs, ligne->text());
    EXPECT_TRUE(trois.rapports.empty());
}

TEST_F(AnInlineField, keepsOneEditWhileAnotherWindowIsActive)
{
    taper(premier, QStringLiteral("1"));
    // A second top-level window takes the activation. The field loses the keyboard for a while,
    // but its edit must not close.
    QWidget autre;
    autre.show();
    autre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
    EXPECT_TRUE(premier->enEdition());
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    // The window gives the focus back to its editor when it is active again, so "2" is typed
    // without a new click and the single report covers both keys.
    ASSERT_TRUE(premier->editeur()->hasFocus());
    QTest::keyClicks(premier->editeur(), QStringLiteral("2"));
    partir();
    ASSERT_EQ(1u, un.rapports.size());
    EXPECT_EQ(Rapport(u"old"_qs, u"old12"_qs), un.rapports.front());
    EXPECT_EQ(1, pile.count());
}

// What a paste brings into a field of one line and a field of several lines: its control
// characters are dropped (tab and line breaks stay where lines are allowed, else they part words
// with a space), a long text is taken whole, where the line edit alone would cut it at 32,767
// characters, and a text above the bound is refused whole with a sentence under the field.
TEST_F(AnInlineField, takesAPasteWholeWithoutItsControlCharactersOrRefusesItWithASentence)
{
    const QString longue = QStringLiteral("Bateaux au port. ").repeated(2400); // 40,800 characters
    // As long as the bound allows, so it would fit alone. With the "!" typed before the paste the
    // field would hold one character too many.
    const QString tropLongue(GardeDeSaisie::longueurMaximale, u'x');
    // In the first row the tab and the pair \r\n each become one space, and the other control
    // characters vanish without one. With several lines the tab and the \n stay as they are.
    const struct {
        const char* nom;
        std::optional<int> lignes;
        QString colle;
        QString stocke; // what the property holds once the paste is followed by "!"
        bool refuse;
    } cas[] = {
        {"control characters, one line", std::nullopt, u"Port\u0000 du\u001b soir\u007f\tet\r\nnuit\u0007"_qs,
            u"Port du soir et nuit!"_qs, false},
        {"control characters, several lines", 3, u"Port\u0000 du\u001b soir\u007f\tet\nnuit\u0007"_qs,
            u"Port du soir\tet\nnuit!"_qs, false},
        {"a long text, one line", std::nullopt, longue, longue + u"!"_qs, false},
        {"a long text, several lines", 3, longue, longue + u"!"_qs, false},
        {"above the bound, one line", std::nullopt, tropLongue, u"!"_qs, true},
        {"above the bound, several lines", 3, tropLongue, u"!"_qs, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new property for each case. Its field is deleted before the property goes at the end
        // of the turn, and the steps left on the stack still refer to it, so they must not be
        // undone afterwards.
        Propriete propriete;
        ChampDeSaisie* champ = ajouter(propriete, c.lignes, nullptr);
        QCoreApplication::processEvents();
        QWidget* editeur = champ->editeur();
        QTest::mouseClick(c.lignes ? qobject_cast<QPlainTextEdit*>(editeur)->viewport() : editeur, Qt::LeftButton);
        ASSERT_TRUE(editeur->hasFocus());
        // One character more than the bound with the "!" typed first.
        QTest::keyClicks(editeur, QStringLiteral("!"));
        // The paste must land before the "!". In a field of several lines Home alone goes to the
        // start of the line, so Control is added to reach the start of the text.
        QTest::keyClick(editeur, Qt::Key_Home, c.lignes ? Qt::ControlModifier : Qt::NoModifier);
        QGuiApplication::clipboard()->setText(c.colle);
        QTest::keySequence(editeur, QKeySequence::Paste);
        EXPECT_EQ(propriete.valeur.size(), c.stocke.size());
        // Compared inside EXPECT_TRUE so that a failure prints 80 characters and not two very long
        // texts. The sizes are compared just above.
        EXPECT_TRUE(propriete.valeur == c.stocke) << propriete.valeur.left(80).toStdString();
        EXPECT_EQ(champ->brouillon(), propriete.valeur);
        EXPECT_EQ(champ->avis()->isVisible(), c.refuse);
        if (c.refuse) {
            // The sentence gives the length the field would have had: the pasted text plus the
            // "!".
            EXPECT_EQ(champ->avis()->text(), GardeDeSaisie::phraseDuRefus(GardeDeSaisie::longueurMaximale + 1));
            enregistrerInstantanes(fenetre, u"ChampDeSaisie-refus-"_qs + (c.lignes ? u"zone"_qs : u"ligne"_qs));
        }
        // The cursor stays where the paste ended: the next key goes there.
        QTest::keyClicks(editeur, QStringLiteral("?"));
        // chopped(1) takes off the final "!", so "nuit!" becomes "nuit?!". After a refusal the
        // field held only "!", with the cursor before it.
        EXPECT_EQ(propriete.valeur, c.refuse ? u"?!"_qs : c.stocke.chopped(1) + u"?!"_qs);
        partir();
        // The sentence does not outlast the edit: it is hidden once the focus has left the field.
        EXPECT_FALSE(champ->avis()->isVisible());
        delete champ;
    }
}

// The numbers of the refusal are grouped as the interface language groups them.
TEST(TheRefusalOfAPaste, groupsItsNumbersAsTheInterfaceLanguageDoes)
{
    // Kept so that the last line can put the language back for the tests that follow.
    const LangueInterface avant = langueCourante();
    const struct {
        LangueInterface langue;
        QString phrase;
    } cas[] = {
        {LangueInterface::francais,
            u"Ce texte n'a pas été pris : le champ aurait fait 1\u202F000\u202F003 caractères, il en prend au plus "
            u"1\u202F000\u202F000."_qs},
        {LangueInterface::anglais, u"1,000,003"_qs},
        {LangueInterface::allemand, u"1.000.003"_qs},
        {LangueInterface::espagnol, u"1.000.003"_qs},
        {LangueInterface::chinois, u"1,000,003"_qs},
    };
    for (const auto& c : cas) {
        definirLangueCourante(c.langue);
        // Three above the bound of 1,000,000, so the two numbers of the sentence differ. The
        // French row checks both, the other rows only the first.
        const QString phrase = GardeDeSaisie::phraseDuRefus(GardeDeSaisie::longueurMaximale + 3);
        EXPECT_TRUE(phrase.contains(c.phrase)) << phrase.toStdString();
    }
    // Reached even when a phrase is wrong, because EXPECT_TRUE does not leave the test.
    definirLangueCourante(avant);
}
