// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/CategoryPicker.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Views/Inspector/BoutonAMenuDiffere.h"
#include "Views/Inspector/ElementsDesCategories.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/support/Instantanes.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using Genre = ElementDeMenuDiffere::Genre;

// Checks the category list at two levels: the elements that elementsDesCategories builds, then the
// picker that shows them in a menu. The picker reads and writes a text through two closures and
// takes in outside changes when actualiser is called. Its menu holds one item while ferme, the
// full list once ouvert, keeps that list as complet when hidden, and returns to ferme at the next
// actualiser. The expected counts rest on 17 roots and 120 subtopics, plus one for the empty
// choice.
qsizetype compter(const QList<ElementDeMenuDiffere>& elements, Genre genre)
{
    return std::count_if(
        elements.cbegin(), elements.cend(), [genre](const ElementDeMenuDiffere& e) { return e.genre == genre; });
}

QString racine()
{
    return MediaTopics::racines().at(0).id();
}

// Offered in the tree but not among the roots, which makes it the tests' example of a value the
// list of roots has to add.
QString enfant()
{
    return MediaTopics::enfants(racine()).at(0).id();
}

struct CasDeMenu {
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* nom;
    // No value and an empty code differ: the first gives the roots alone, the second the whole
    // tree under its section titles.
    std::optional<QString> sousCategoriesDe;
    qsizetype sections;
    qsizetype choix;
};

class CategoryElements : public testing::TestWithParam<CasDeMenu> {};

} // namespace

TEST_P(CategoryElements, offerTheEmptyChoiceThenTheTopicsOfTheirForm)
{
    definirLangueCourante(LangueInterface::francais);
    const CasDeMenu& c = GetParam();
    const auto elements = elementsDesCategories(u"Aucune"_s, c.sousCategoriesDe, QString());
    EXPECT_EQ(ElementDeMenuDiffere::choix(QString(), u"Aucune"_s), elements.front());
    EXPECT_EQ(c.sections, compter(elements, Genre::section));
    EXPECT_EQ(c.choix, compter(elements, Genre::choix));
}

// googletest computes these values when it registers the cases, before any test body runs, so
// racine() and enfant() cannot count on a language set by a test.
INSTANTIATE_TEST_SUITE_P(Cases, CategoryElements,
    testing::Values(CasDeMenu{"noParentGivesTheRoots", std::nullopt, 0, 1 + 17},
        CasDeMenu{"aRootGivesItsChildren", racine(), 0, 1 + MediaTopics::enfants(racine()).size()},
        CasDeMenu{"anEmptyCodeGivesTheTree", QString(), 17, 1 + 120},
        CasDeMenu{"aChildCodeGivesTheTree", enfant(), 17, 1 + 120},
        CasDeMenu{"anUnknownCodeGivesTheTree", u"medtop:99999999"_s, 17, 1 + 120}),
    [](const testing::TestParamInfo<CasDeMenu>& info) { return info.param.nom; });

// A plain TEST may share this name, since the suite of cases above is registered under the prefix
// Cases/.
TEST(CategoryElements, labelTopicsInTheInterfaceLanguageAndListAnUnofferedValueLast)
{
    definirLangueCourante(LangueInterface::anglais);
    // The last argument is the value held at present; as the roots do not include it, it is added
    // at the end, giving 1 + 17 + 1 = 19 elements.
    const auto racines = elementsDesCategories(u"None"_s, std::nullopt, enfant());
    EXPECT_EQ(ElementDeMenuDiffere::choix(racine(), MediaTopics::libelle(racine())), racines.at(1));
    EXPECT_TRUE(racines.at(1).nom.front().isUpper());
    EXPECT_EQ(ElementDeMenuDiffere::choix(enfant(), MediaTopics::libelle(enfant())), racines.back());
    EXPECT_EQ(1 + 17 + 1, racines.size());
    // In the tree a root is a section's title and not a choice, so a root held as the value is the
    // one added last.
    const auto arbre = elementsDesCategories(u"None"_s, QString(), racine());
    EXPECT_EQ(ElementDeMenuDiffere::choix(racine(), MediaTopics::libelle(racine())), arbre.back());
    // An unknown code has no label to show, so the code itself takes its place.
    const auto inconnue = elementsDesCategories(u"None"_s, std::nullopt, u"medtop:99999999"_s);
    EXPECT_EQ(ElementDeMenuDiffere::choix(u"medtop:99999999"_s, u"medtop:99999999"_s), inconnue.back());
    // The language is shared by the whole process: it is put back for the tests that follow.
    definirLangueCourante(LangueInterface::francais);
}

namespace {

// A category picker bound to a text, counting the writes.
struct ACategoryPicker : ::testing::Test {
    void SetUp() override
    {
        definirLangueCourante(LangueInterface::francais);
        auto* colonne = new QVBoxLayout(&fenetre);
        // A test that changes valeur itself has to call actualiser() afterwards; a write made by
        // the picker goes through the second closure and is counted.
        picker = new CategoryPicker({[this] { return valeur; },
                                        [this](const QString& v) {
                                            valeur = v;
                                            ++ecritures;
                                        }},
            false, std::nullopt, &fenetre);
        colonne->addWidget(picker);
        fenetre.resize(260, 60);
        fenetre.show();
    }

    QMenu* menu() const { return picker->bouton()->menu(); }
    QAction* actionDe(const QString& code) const
    {
        const QList<QAction*> actions = menu()->actions();
        // An action without data reads as an empty string, just like the empty choice's code;
        // asking for a checkable one keeps the search to the choices.
        const auto trouvee = std::find_if(actions.cbegin(), actions.cend(),
            [&](const QAction* a) { return a->isCheckable() && a->data().toString() == code; });
        return trouvee == actions.cend() ? nullptr : *trouvee;
    }
    void ouvrir() { QTest::mouseClick(picker, Qt::LeftButton); }

    QString valeur;
    int ecritures = 0;
    // Declared after valeur and ecritures, so destroyed before them: the picker, its child, goes
    // while the text its closures use still exists.
    QWidget fenetre;
    CategoryPicker* picker = nullptr;
};

} // namespace

TEST_F(ACategoryPicker, holdsOneItemUntilOpenedThenTheWholeListWithTheChoiceChecked)
{
    EXPECT_EQ(u"Aucune"_s, picker->etiquette()->texte());
    EXPECT_EQ(BoutonAMenuDiffere::Etat::ferme, picker->bouton()->etat());
    ASSERT_EQ(1, menu()->actions().size());

    valeur = racine();
    picker->actualiser();
    EXPECT_EQ(MediaTopics::libelle(racine()), picker->etiquette()->texte());
    ASSERT_EQ(1, menu()->actions().size());
    // The single item of a closed menu carries the value held, not the empty choice.
    EXPECT_EQ(racine(), menu()->actions().front()->data().toString());

    ouvrir();
    EXPECT_EQ(BoutonAMenuDiffere::Etat::ouvert, picker->bouton()->etat());
    EXPECT_EQ(1 + 17, menu()->actions().size());
    ASSERT_NE(nullptr, actionDe(racine()));
    EXPECT_TRUE(actionDe(racine())->isChecked());
    enregistrerInstantanes(*menu(), u"CategoryPicker-menu"_s);

    // A change from elsewhere while the menu is open leaves it alone.
    valeur = MediaTopics::racines().at(2).id();
    picker->actualiser();
    EXPECT_EQ(1 + 17, menu()->actions().size());
    // Hiding the menu does not shorten it; the next actualiser() does, and only then is the change
    // made meanwhile taken in.
    menu()->hide();
    EXPECT_EQ(BoutonAMenuDiffere::Etat::complet, picker->bouton()->etat());
    picker->actualiser();
    EXPECT_EQ(BoutonAMenuDiffere::Etat::ferme, picker->bouton()->etat());
    EXPECT_EQ(1, menu()->actions().size());
    EXPECT_EQ(MediaTopics::libelle(valeur), picker->etiquette()->texte());
}

TEST_F(ACategoryPicker, writesAnotherChoiceAndNothingForTheChoiceAlreadyMade)
{
    valeur = racine();
    picker->actualiser();
    ouvrir();
    actionDe(racine())->trigger();
    EXPECT_EQ(0, ecritures);

    const QString autre = MediaTopics::racines().at(3).id();
    // trigger() has not hidden the menu, so this second choice is made from the same opening.
    actionDe(autre)->trigger();
    menu()->hide();
    EXPECT_EQ(1, ecritures);
    EXPECT_EQ(autre, valeur);
    // The label follows the picker's own write with no call to actualiser() from the test.
    EXPECT_EQ(MediaTopics::libelle(autre), picker->etiquette()->texte());

    ouvrir();
    actionDe(QString())->trigger();
    EXPECT_EQ(QString(), valeur);
    EXPECT_EQ(2, ecritures);
    menu()->hide();
    enregistrerInstantanes(fenetre, u"CategoryPicker"_s);
}

TEST_F(ACategoryPicker, listsAndChecksAChoiceItDoesNotOfferAsItsLastItem)
{
    valeur = enfant();
    picker->actualiser();
    ouvrir();
    const QList<QAction*> actions = menu()->actions();
    ASSERT_EQ(1 + 17 + 1, actions.size());
    EXPECT_EQ(enfant(), actions.back()->data().toString());
    EXPECT_TRUE(actions.back()->isChecked());
    // The added item is checked alone: the empty choice does not stand in for a value that is not
    // among the roots.
    EXPECT_EQ(1, std::count_if(actions.cbegin(), actions.cend(), [](const QAction* a) { return a->isChecked(); }));
    menu()->hide();
}

TEST_F(ACategoryPicker, showsSectionsAsDisabledBoldTitlesAndNamesTheUnchangedChoice)
{
    // The empty code asks for the whole tree, hence the 17 sections below. Being a local, this
    // picker is destroyed before fenetre and leaves its parent's children by itself.
    CategoryPicker lot({[] { return QString(); }, [](const QString&) {}}, true, QString(), &fenetre);
    EXPECT_EQ(u"Ne pas modifier"_s, lot.etiquette()->texte());
    // Fills the menu without opening it, so the actions can be read with nothing on screen.
    lot.bouton()->remplir();
    const QList<QAction*> actions = lot.bouton()->menu()->actions();
    const auto titres = std::count_if(actions.cbegin(), actions.cend(),
        [](const QAction* a) { return !a->isSeparator() && !a->isEnabled() && a->font().bold(); });
    EXPECT_EQ(17, titres);
    // A separator before each section, the empty choice coming first.
    EXPECT_EQ(17, std::count_if(actions.cbegin(), actions.cend(), [](const QAction* a) { return a->isSeparator(); }));
}
