// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/TagEditor.h"
#include "Library/Annulations/Annulations.h"
#include "Views/Kit/Champs/GardeDeSaisie.h"
#include "Views/Kit/Fenetres/FinDuGlisser.h"
#include "Views/Kit/Tags/DecouperMotsCles.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/support/Instantanes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests the keyword editor from cutting up typed text to reporting changes. The fixture binds an
// editor to a plain list; each change the editor reports is logged with the lists before and after
// and registered as an undo step that writes the list back and refreshes the chips. Tests type,
// paste, click crosses or send drag events, then compare the list, the log and the chips. The list
// is the shared state: whoever changes it outside the editor must call actualiser() before looking
// at the chips.
struct CasDeDecoupage {
    const char* nom;
    QString texte;
    QStringList motsCles;
};

class SplittingAnEntry : public testing::TestWithParam<CasDeDecoupage> {};

// One report of the editor: list before, list after, manual keywords before.
struct Rapport {
    QStringList avant;
    QStringList apres;
    QStringList manuels;
    bool operator==(const Rapport&) const = default;
};

// A window with one keyword editor bound to a list, whose reports register one undo step each,
// and a plain line edit beside it.
class AKeywordEditor : public testing::Test {
protected:
    // The display form is upper case, so a test can tell a chip's shown text from the stored
    // keyword. The window owns the editor and the line edit.
    void SetUp() override
    {
        auto* disposition = new QVBoxLayout(&fenetre);
        editeur = new TagEditor(
            Liaison<QStringList>::vers(tags), u"Ajouter un mot-clé"_qs,
            [](const QString& mot) { return mot.toUpper(); }, rapporterDans(tags, rapports), [this] { return manuels; },
            QUuid::createUuid(), &fenetre);
        disposition->addWidget(editeur);
        autreChamp = new QLineEdit(&fenetre);
        disposition->addWidget(autreChamp);
        fenetre.resize(400, 200);
        fenetre.show();
        fenetre.activateWindow();
        // Committing on focus changes needs an active window; a failure here in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    }

    // The list and the log are captured by reference, so both must still exist when a report, an
    // undo or a redo runs. The lists before and after are copied into the closures, so later edits
    // cannot alter a registered step.
    TagEditor::ApresChangement rapporterDans(QStringList& liste, std::vector<Rapport>& journal)
    {
        return [this, &liste, &journal](const QStringList& avant, const QStringList& apres, const QStringList& m) {
            journal.push_back({avant, apres, m});
            // Writes the list behind the editor's back, hence the refresh that follows; without it
            // the chips would still show the previous keywords.
            const auto poser = [this, &liste](const QStringList& valeur) {
                liste = valeur;
                editeur->actualiser();
            };
            Annulations::inscrire(
                u"Mots-clés"_qs, &pile, [poser, avant] { poser(avant); }, [poser, apres] { poser(apres); });
        };
    }

    // Types the text key by key, accented and ideographic characters included.
    static void taper(QWidget* champ, const QString& texte)
    {
        // Sends one click per UTF-16 unit, with the character carried as the event's text because
        // no key code is given for it.
        for (const QChar caractere : texte)
            QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(caractere), Qt::NoModifier);
    }

    void saisir(const QString& texte)
    {
        // The click gives the field the focus, which the tests on leaving the field rely on.
        QTest::mouseClick(editeur->champ(), Qt::LeftButton);
        taper(editeur->champ(), texte);
    }

    [[nodiscard]] QStringList textesDesPastilles() const
    {
        QStringList textes;
        for (const PastilleDeMotCle* pastille : editeur->pastilles())
            textes.push_back(pastille->text());
        return textes;
    }

    // What the framework sends a chip while a drag carrying text passes over and drops on it.
    static void entrerSur(PastilleDeMotCle* pastille, const QMimeData& donnees)
    {
        // The event keeps a pointer to the data without owning it, so the caller must hold the
        // data until the event is handled.
        QDragEnterEvent entree(QPoint(2, 2), Qt::MoveAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(pastille, &entree);
    }
    static void deposerSur(PastilleDeMotCle* pastille, const QMimeData& donnees)
    {
        QDropEvent depot(QPointF(2, 2), Qt::MoveAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(pastille, &depot);
    }
    // Searches by stored keyword, not by shown text: "a" finds the chip that reads "A". With
    // duplicates the first chip wins, and an unknown keyword gives null.
    [[nodiscard]] PastilleDeMotCle* pastille(const QString& mot) const
    {
        for (PastilleDeMotCle* p : editeur->pastilles())
            if (p->mot() == mot)
                return p;
        return nullptr;
    }
    static qreal opacite(const QWidget* widget)
    {
        const auto* effet = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
        // A widget without an opacity effect is drawn fully opaque, so it counts as 1.
        return effet != nullptr ? effet->opacity() : 1.0;
    }

    QUndoStack pile;
    // Declared before the window, and so destroyed after it, because the editor is bound to this
    // list.
    QStringList tags;
    QStringList manuels{u"manuel"_qs};
    std::vector<Rapport> rapports;
    // Destroyed first: its editor may still commit into the list.
    QWidget fenetre;
    TagEditor* editeur = nullptr;
    QLineEdit* autreChamp = nullptr;
};

} // namespace

TEST_P(SplittingAnEntry, cutsAtEachSeparatorAndTrimsThePieces)
{
    EXPECT_EQ(GetParam().motsCles, decouperMotsCles(GetParam().texte));
}

// Pieces are trimmed at their ends and empty ones are dropped, so an entry made of separators and
// spaces gives no keyword. Inner spaces and line breaks stay within a keyword. In the last case
// the comma is followed by a combining accent, which joins it into one visible character, and the
// text is not cut there.
INSTANTIATE_TEST_SUITE_P(Cases, SplittingAnEntry,
    testing::Values(CasDeDecoupage{"comma", u"a,b"_qs, {u"a"_qs, u"b"_qs}},
        CasDeDecoupage{"semicolon", u"a;b"_qs, {u"a"_qs, u"b"_qs}},
        CasDeDecoupage{"fullWidthComma", u"北京，上海"_qs, {u"北京"_qs, u"上海"_qs}},
        CasDeDecoupage{"ideographicComma", u"北京、上海"_qs, {u"北京"_qs, u"上海"_qs}},
        CasDeDecoupage{"fullWidthSemicolon", u"a；b"_qs, {u"a"_qs, u"b"_qs}},
        CasDeDecoupage{"halfWidthIdeographicComma", u"a､b"_qs, {u"a"_qs, u"b"_qs}},
        CasDeDecoupage{"smallComma", u"a﹐b"_qs, {u"a"_qs, u"b"_qs}},
        CasDeDecoupage{"smallIdeographicComma", u"a﹑b"_qs, {u"a"_qs, u"b"_qs}},
        CasDeDecoupage{"smallSemicolon", u"a﹔b"_qs, {u"a"_qs, u"b"_qs}},
        CasDeDecoupage{"trimsButKeepsInnerSpaces", u"  New York ,\tParis\n"_qs, {u"New York"_qs, u"Paris"_qs}},
        CasDeDecoupage{"onlySeparatorsAndSpaces", u" ,; ，  ;"_qs, {}},
        CasDeDecoupage{"lineBreakIsNoSeparator", u"a\nb,c"_qs, {u"a\nb"_qs, u"c"_qs}},
        CasDeDecoupage{"separatorWithAMarkIsNoSeparator", u"a,\u0301b"_qs, {u"a,\u0301b"_qs}}),
    [](const testing::TestParamInfo<CasDeDecoupage>& info) { return std::string(info.param.nom); });

TEST_F(AKeywordEditor, addsAnEntryOnceWhateverItsLetterCaseWithOneReport)
{
    EXPECT_FALSE(editeur->flux()->isVisible());
    EXPECT_FALSE(editeur->boutonAjouter()->isVisible());
    QTest::mouseClick(editeur->champ(), Qt::LeftButton);
    // Return on an empty entry must not report, as a report would register an undo step that does
    // nothing.
    QTest::keyClick(editeur->champ(), Qt::Key_Return);
    EXPECT_TRUE(rapports.empty());

    saisir(u"Paris, paris; Été"_qs);
    EXPECT_TRUE(editeur->boutonAjouter()->isVisible());
    EXPECT_EQ(u"Ajouter"_qs, editeur->boutonAjouter()->text());
    QTest::keyClick(editeur->champ(), Qt::Key_Return);
    // Of "Paris" and "paris" the first spelling is kept, and the two new keywords share a single
    // report.
    EXPECT_EQ((QStringList{u"Paris"_qs, u"Été"_qs}), tags);
    ASSERT_EQ(1u, rapports.size());
    EXPECT_EQ((Rapport{{}, {u"Paris"_qs, u"Été"_qs}, {u"manuel"_qs}}), rapports.front());
    EXPECT_TRUE(editeur->champ()->text().isEmpty());
    EXPECT_FALSE(editeur->boutonAjouter()->isVisible());
    EXPECT_TRUE(editeur->flux()->isVisible());
    // Chips show the display form of each keyword, in order.
    EXPECT_EQ((QStringList{u"PARIS"_qs, u"ÉTÉ"_qs}), textesDesPastilles());

    // Lower case is refused; a difference of accent is another keyword.
    saisir(u"PARIS, ete"_qs);
    // The button takes the same path as Return: of the two pieces one is added, with one more
    // report.
    QTest::mouseClick(editeur->boutonAjouter(), Qt::LeftButton);
    EXPECT_EQ((QStringList{u"Paris"_qs, u"Été"_qs, u"ete"_qs}), tags);
    EXPECT_EQ(2u, rapports.size());
    enregistrerInstantanes(*editeur, u"TagEditor"_qs);

    // Chips 6 points apart on a row; the entry 8 points below the flow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<PastilleDeMotCle*> pastilles = editeur->pastilles();
    ASSERT_EQ(3, pastilles.size());
    // right() is the last pixel inside the chip, so + 1 gives its edge before the gap is added.
    EXPECT_EQ(pastilles[0]->geometry().right() + 1 + TagEditor::espacementDesPastilles, pastilles[1]->x());
    EXPECT_EQ(pastilles[0]->y(), pastilles[1]->y());
    EXPECT_EQ(editeur->flux()->geometry().bottom() + 1 + 8, editeur->champ()->y());
}

// Ten thousand keywords pasted in one entry (far beyond the 32,767 characters a line edit takes
// by default) are all added, the last one whole, without the control characters the paste held; a
// paste above the entry's bound is refused whole, with a sentence.
TEST_F(AKeywordEditor, addsALongPasteOfKeywordsWholeWithoutItsControlCharacters)
{
    QStringList colles;
    // Numbers are padded to four digits, giving mot0000 to mot9999, so a last keyword cut short
    // would be noticed.
    for (int i = 0; i < 10000; ++i)
        colles.push_back(u"mot%1"_qs.arg(i, 4, 10, QLatin1Char('0')));
    // The null character and U+007F vanish without leaving a space, which joins the pieces into
    // "bateau".
    colles[17] = u"ba\u0000teau\u007f"_qs;
    // The escape character goes while the "[0m" after it stays as ordinary text; the tab and the
    // line feed become spaces, so the words do not run together.
    colles[18] = u"\u001b[0mport\tde\npeche"_qs;
    QString texte = colles.join(u", "_qs);
    // Seven characters and a separator of two, ten thousand times, make about 90,000. This guards
    // the test itself: a shorter paste would not go beyond the default limit.
    ASSERT_GT(texte.size(), 80000);
    QTest::mouseClick(editeur->champ(), Qt::LeftButton);
    QGuiApplication::clipboard()->setText(texte);
    QTest::keySequence(editeur->champ(), QKeySequence::Paste);
    EXPECT_FALSE(editeur->avis()->isVisible());
    QTest::keyClick(editeur->champ(), Qt::Key_Return);
    ASSERT_EQ(tags.size(), 10000);
    EXPECT_EQ(tags[17], u"bateau"_qs);
    EXPECT_EQ(tags[18], u"[0mport de peche"_qs);
    EXPECT_EQ(tags.back(), u"mot9999"_qs);
    ASSERT_EQ(rapports.size(), 1u);

    // Above the bound, nothing of the paste is kept and the entry is as it was.
    saisir(u"Été"_qs);
    // The paste is exactly as long as the bound. It is refused because the three characters of
    // "Été" are already there, so the sentence speaks of the bound + 3.
    QGuiApplication::clipboard()->setText(QString(GardeDeSaisie::longueurMaximale, u'x'));
    QTest::keySequence(editeur->champ(), QKeySequence::Paste);
    EXPECT_EQ(editeur->champ()->text(), u"Été"_qs);
    EXPECT_TRUE(editeur->avis()->isVisible());
    EXPECT_EQ(editeur->avis()->text(), GardeDeSaisie::phraseDuRefus(GardeDeSaisie::longueurMaximale + 3));
    // After a refusal the entry still works: what was typed before the paste is added as usual.
    QTest::keyClick(editeur->champ(), Qt::Key_Return);
    EXPECT_EQ(tags.size(), 10001);
    EXPECT_EQ(tags.back(), u"Été"_qs);
}

TEST_F(AKeywordEditor, removesEveryEqualKeywordAsOneUndoStep)
{
    tags = {u"a"_qs, u"b"_qs, u"a"_qs, u"A"_qs};
    editeur->actualiser();
    ASSERT_EQ(4, editeur->pastilles().size());
    QTest::mouseClick(pastille(u"a"_qs)->croix(), Qt::LeftButton);
    // Removal compares exactly, so both "a" go and "A" stays, although adding treats letter case
    // as equal.
    EXPECT_EQ((QStringList{u"b"_qs, u"A"_qs}), tags);
    ASSERT_EQ(1u, rapports.size());
    EXPECT_EQ((QStringList{u"B"_qs, u"A"_qs}), textesDesPastilles());
    ASSERT_EQ(1, pile.count());
    // One undo brings back both copies at their old places, because the step holds the whole list
    // rather than the removed keyword.
    pile.undo();
    EXPECT_EQ((QStringList{u"a"_qs, u"b"_qs, u"a"_qs, u"A"_qs}), tags);
    EXPECT_EQ(4, editeur->pastilles().size());
    pile.redo();
    EXPECT_EQ((QStringList{u"b"_qs, u"A"_qs}), tags);
}

TEST_F(AKeywordEditor, reordersLiveWhileDraggingAndReportsTheWholeMoveOnce)
{
    tags = {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    editeur->actualiser();
    // Kept to check further down that reordering moves this very widget instead of building a new
    // one.
    PastilleDeMotCle* a = pastille(u"a"_qs);
    // Starts the move without a real drag and returns the data a drag would carry; the events
    // below use it, so it is held for the rest of the move.
    const auto donnees = editeur->commencerLeDeplacement(u"a"_qs);
    EXPECT_EQ(u"a"_qs, donnees->text());
    EXPECT_DOUBLE_EQ(TagEditor::opaciteEnDeplacement, opacite(a));

    // The list goes from a, b, c, d to b, a, c, d on entering b, then to b, c, a, d on entering c.
    entrerSur(pastille(u"b"_qs), *donnees);
    entrerSur(pastille(u"c"_qs), *donnees);
    EXPECT_EQ((QStringList{u"b"_qs, u"c"_qs, u"a"_qs, u"d"_qs}), tags);
    // The list has changed twice by now, but reports wait for the end of the move, so that one
    // undo takes back the whole drag.
    EXPECT_TRUE(rapports.empty());
    // The chips are the same widgets, in the new order.
    EXPECT_EQ(a, editeur->pastilles().at(2));

    deposerSur(pastille(u"c"_qs), *donnees);
    EXPECT_EQ(std::nullopt, editeur->enDeplacement());
    EXPECT_DOUBLE_EQ(1.0, opacite(a));
    ASSERT_EQ(1u, rapports.size());
    // The list before is the one from the start of the drag, not the step in between.
    EXPECT_EQ((Rapport{{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}, {u"b"_qs, u"c"_qs, u"a"_qs, u"d"_qs}, {u"manuel"_qs}}),
        rapports.front());
    // Once the slide is over, the chips stand in the new order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pastille(u"c"_qs)->x() < a->x(); }, 60000));

    // A drop of a chip onto itself changes nothing and reports nothing.
    const auto encore = editeur->commencerLeDeplacement(u"d"_qs);
    entrerSur(pastille(u"d"_qs), *encore);
    deposerSur(pastille(u"d"_qs), *encore);
    EXPECT_EQ(1u, rapports.size());
    EXPECT_EQ(std::nullopt, editeur->enDeplacement());
}

TEST_F(AKeywordEditor, endsADragDroppedOutsideTheChipsAtTheNextDragEndNotice)
{
    tags = {u"a"_qs, u"b"_qs};
    editeur->actualiser();
    const auto donnees = editeur->commencerLeDeplacement(u"b"_qs);
    // This entry already turns the list into b, a. No chip receives a drop, so the move stays open
    // and its chip stays faded.
    entrerSur(pastille(u"a"_qs), *donnees);
    EXPECT_DOUBLE_EQ(TagEditor::opaciteEnDeplacement, opacite(pastille(u"b"_qs)));
    EXPECT_TRUE(rapports.empty());

    FinDuGlisser::publier();
    EXPECT_EQ(std::nullopt, editeur->enDeplacement());
    EXPECT_DOUBLE_EQ(1.0, opacite(pastille(u"b"_qs)));
    ASSERT_EQ(1u, rapports.size());
    EXPECT_EQ((QStringList{u"b"_qs, u"a"_qs}), rapports.front().apres);
    // With no move in progress, a further notice must not report the same change again.
    FinDuGlisser::publier();
    EXPECT_EQ(1u, rapports.size());
}

TEST_F(AKeywordEditor, putsAnEntryIntoTheListItWasTypedForWhenHandedAnotherObject)
{
    QStringList autres{u"x"_qs};
    std::vector<Rapport> rapportsDeLAutre;
    saisir(u"premier"_qs);
    // The text still in the field belongs to the old object, so it must be committed before the
    // new list is bound. The null argument means that the new object supplies no manual keywords.
    editeur->changerDeCible(
        Liaison<QStringList>::vers(autres), rapporterDans(autres, rapportsDeLAutre), nullptr, QUuid::createUuid());
    EXPECT_EQ(QStringList{u"premier"_qs}, tags);
    EXPECT_EQ(QStringList{u"x"_qs}, autres);
    // The chips already show the new list, in its display form.
    EXPECT_EQ(QStringList{u"X"_qs}, textesDesPastilles());
    EXPECT_EQ(1u, rapports.size());

    // Still focused: the next entry goes to the new object, without manual keywords.
    taper(editeur->champ(), u"second"_qs);
    // Moving the focus away commits the entry without Return or the button.
    autreChamp->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ((QStringList{u"x"_qs, u"second"_qs}), autres);
    ASSERT_EQ(1u, rapportsDeLAutre.size());
    EXPECT_TRUE(rapportsDeLAutre.front().manuels.isEmpty());
}

TEST_F(AKeywordEditor, commitsItsEntryWhenAnotherTextFieldEndsEditing)
{
    // An entry left behind in an unfocused editor (typed, then the focus moved by the program).
    saisir(u"Lyon"_qs);
    autreChamp->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QStringList{u"Lyon"_qs}, tags);
    // Set by the program while the focus is elsewhere, so the editor has no focus loss of its own
    // to commit on; the next line checks that the text just waits.
    editeur->champ()->setText(u"Nice"_qs);
    EXPECT_EQ(QStringList{u"Lyon"_qs}, tags);
    QTest::mouseClick(editeur->boutonAjouter(), Qt::LeftButton);
    EXPECT_EQ((QStringList{u"Lyon"_qs, u"Nice"_qs}), tags);

    editeur->champ()->setText(u"Caen"_qs);
    autreChamp->setFocus(Qt::MouseFocusReason);
    // Losing the focus ends editing in the plain line edit, and that is what must make the editor
    // commit the "Caen" it was left with.
    autreChamp->clearFocus();
    EXPECT_EQ((QStringList{u"Lyon"_qs, u"Nice"_qs, u"Caen"_qs}), tags);
    EXPECT_EQ(3u, rapports.size());
}
