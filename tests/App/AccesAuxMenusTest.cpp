// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keyboard as the desktop's other programs have it: Alt and the underlined letter
// of a menu's title open that menu, F10 the first one, and no key held with Alt, Ctrl or Meta types
// into a field, but for the characters of AltGr.
#include "FenetreDuProgramme.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

struct AuClavier : FenetreDuProgramme {
    QList<std::shared_ptr<Photo>> photos;

    [[nodiscard]] BarreDesMenus& menus() const { return fenetre().menus(); }
    [[nodiscard]] QList<QMenu*> lesMenus() const
    {
        return {menus().fichier(), menus().edition(), menus().affichage(), menus().bibliotheque(), menus().aide()};
    }

    // Two photos selected, and the caption of the batch inspector clicked to type in it: its text
    // control.
    QWidget* legendeDuLot()
    {
        demarrer();
        photos << ajouterPhoto(u"IMG_1.jpg"_s) << ajouterPhoto(u"IMG_2.jpg"_s);
        selectionner({photos[0]->identifier(), photos[1]->identifier()});
        MultiPhotoInspector* lot = nullptr;
        EXPECT_TRUE(attendre([&] {
            lot = contenu().inspecteur().findChild<MultiPhotoInspector*>();
            return lot != nullptr && lot->isVisible() && lot->photos().size() == 2;
        })) << "the batch inspector does not show";
        ChampDeSaisie* legende = lot != nullptr ? lot->champs()->champ(u"Légende (français)"_s) : nullptr;
        EXPECT_NE(legende, nullptr);
        if (legende == nullptr)
            return nullptr;
        cliquer(legende->editeur());
        return legende->editeur();
    }
    [[nodiscard]] static QString texte(const QWidget* champ)
    {
        if (const auto* zone = qobject_cast<const QPlainTextEdit*>(champ))
            return zone->toPlainText();
        return qobject_cast<const QLineEdit*>(champ)->text();
    }
    [[nodiscard]] static bool enEdition(const QWidget* editeur)
    {
        const auto* champ = qobject_cast<const ChampDeSaisie*>(editeur->parentWidget());
        return champ != nullptr && champ->enEdition();
    }
    QString legendeEnBase(qsizetype i)
    {
        return enBase(photos.at(i)->identifier())->fiche(MetadataLanguage::francais).legende;
    }

    // The menu of the bar that is open once one is; none after a long bound.
    static QMenu* menuOuvert()
    {
        QMenu* menu = nullptr;
        attendre([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        });
        return menu;
    }
    // Escape closes the menu, and once more leaves the menu bar, which gives the keys back to
    // `retour`.
    void fermerLesMenus(QWidget* retour)
    {
        touche(Qt::Key_Escape);
        EXPECT_TRUE(attendre([] { return QApplication::activePopupWidget() == nullptr; })) << "the menu stays open";
        touche(Qt::Key_Escape);
        EXPECT_TRUE(attendre([retour] { return retour->hasFocus(); })) << "the menu bar kept the keys";
    }
};

} // namespace

// Alt+F in the batch caption opens Fichier and types no "f": what the photos get once the edit ends
// is what was typed.
TEST_F(AuClavier, altFFromTheBatchCaptionOpensFichierAndChangesNoPhoto)
{
    QWidget* legende = legendeDuLot();
    ASSERT_NE(legende, nullptr);
    taper(u"format"_s);
    touche(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(menuOuvert(), menus().fichier());
    fermerLesMenus(legende);
    EXPECT_EQ(texte(legende), u"format"_s);
    EXPECT_TRUE(enEdition(legende)) << "the menu bar ends no edit";

    cliquerSurLaPhoto(photos[0]->identifier());
    for (qsizetype i = 0; i < photos.size(); ++i) {
        attendre([&] { return !legendeEnBase(i).isEmpty(); });
        EXPECT_EQ(legendeEnBase(i), u"format"_s) << photos[i]->fileName().toStdString();
    }
}

namespace {

// A key pressed with modifiers, the text the desktop gives with it, and what a field types of it.
struct Frappe {
    Qt::Key touche;
    QString texte;
    Qt::KeyboardModifiers modificateurs;
    QString tape;
};

const Frappe frappes[] = {
    {Qt::Key_Q, u"q"_s, Qt::AltModifier, {}},
    {Qt::Key_W, u"W"_s, Qt::AltModifier | Qt::ShiftModifier, {}},
    {Qt::Key_7, u"7"_s, Qt::AltModifier, {}},
    {Qt::Key_K, u"k"_s, Qt::MetaModifier, {}},
    {Qt::Key_J, u"J"_s, Qt::ControlModifier | Qt::ShiftModifier, {}},
    // AltGr, as Ctrl and Alt on some layouts, as the group switch on others.
    {Qt::Key_At, u"@"_s, Qt::ControlModifier | Qt::AltModifier, u"@"_s},
    {Qt::Key_E, u"€"_s, Qt::GroupSwitchModifier, u"€"_s},
    {Qt::Key_BraceLeft, u"{"_s, Qt::GroupSwitchModifier | Qt::ShiftModifier, u"{"_s},
    {Qt::Key_A, u"A"_s, Qt::ShiftModifier, u"A"_s},
};

} // namespace

// In the batch caption (several lines) and in the search field (one line), keys held with Alt, Ctrl
// or Meta type nothing and open nothing; AltGr and Shift type their characters.
TEST_F(AuClavier, keysHeldWithAltCtrlOrMetaTypeNothingWhileAltGrTypes)
{
    QWidget* legende = legendeDuLot();
    ASSERT_NE(legende, nullptr);
    ChampDeRecherche* recherche = contenu().travaux().barre().champ();
    for (QWidget* champ : {legende, static_cast<QWidget*>(recherche)}) {
        SCOPED_TRACE(champ->metaObject()->className());
        cliquer(champ);
        QString attendu = texte(champ);
        for (const Frappe& frappe : frappes) {
            QTest::sendKeyEvent(
                QTest::Click, QApplication::focusWidget(), frappe.touche, frappe.texte, frappe.modificateurs);
            tourner();
            attendu += frappe.tape;
            EXPECT_EQ(texte(champ), attendu) << frappe.texte.toStdString() << " with " << frappe.modificateurs;
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << frappe.texte.toStdString();
            EXPECT_TRUE(champ->hasFocus()) << frappe.texte.toStdString();
        }
    }
}

// F10 opens the first menu, from a field being typed in as from the grid; the arrows go on to the
// next menus, and the field's edit stays open.
TEST_F(AuClavier, f10OpensTheFirstMenu)
{
    QWidget* legende = legendeDuLot();
    ASSERT_NE(legende, nullptr);
    taper(u"format"_s);
    touche(Qt::Key_F10);
    EXPECT_EQ(menuOuvert(), menus().fichier());
    touche(Qt::Key_Right);
    EXPECT_TRUE(attendre([this] { return menus().edition()->isVisible(); })) << "Right did not go on to Édition";
    fermerLesMenus(legende);
    EXPECT_TRUE(enEdition(legende));
    EXPECT_EQ(texte(legende), u"format"_s);
    EXPECT_EQ(contenu().annulations().count(), 0);

    cliquerSurLaPhoto(photos[1]->identifier());
    QWidget* grille = QApplication::focusWidget();
    ASSERT_NE(grille, nullptr);
    touche(Qt::Key_F10);
    EXPECT_EQ(menuOuvert(), menus().fichier());
    fermerLesMenus(grille);
}

namespace {

// An interface language and the titles of the five menus as they read in it.
struct TitresDesMenus {
    LangueInterface langue;
    QStringList titres;
};

void PrintTo(const TitresDesMenus& cas, std::ostream* sortie)
{
    *sortie << rawValue(cas.langue).toStdString();
}

struct DansChaqueLangue : AuClavier, ::testing::WithParamInterface<TitresDesMenus> {};

} // namespace

// In each language, every menu title underlines a letter of its own, and Alt with that letter opens
// the menu.
TEST_P(DansChaqueLangue, eachMenuHasAnAccessKeyOfItsOwnThatOpensIt)
{
    demarrer(GetParam().langue);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QSet<int> cles;
    const QList<QMenu*> liste = lesMenus();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        QMenu* menu = liste.at(i);
        const QString titre = menu->title();
        SCOPED_TRACE(titre.toStdString());
        EXPECT_EQ(sansRaccourci(titre), GetParam().titres.value(i));
        const QKeySequence cle = QKeySequence::mnemonic(titre);
        ASSERT_EQ(cle.count(), 1) << "no access key";
        EXPECT_EQ(cle[0].keyboardModifiers(), Qt::AltModifier);
        EXPECT_FALSE(cles.contains(cle[0].key())) << "the key of another menu";
        cles.insert(cle[0].key());

        touche(cle[0].key(), Qt::AltModifier);
        EXPECT_EQ(menuOuvert(), menu);
        fermerLesMenus(focus);
    }
}

INSTANTIATE_TEST_SUITE_P(, DansChaqueLangue,
    ::testing::Values(TitresDesMenus{LangueInterface::francais,
                          {u"Fichier"_s, u"Édition"_s, u"Affichage"_s, u"Bibliothèque"_s, u"Aide"_s}},
        TitresDesMenus{LangueInterface::anglais, {u"File"_s, u"Edit"_s, u"View"_s, u"Library"_s, u"Help"_s}},
        TitresDesMenus{
            LangueInterface::allemand, {u"Ablage"_s, u"Bearbeiten"_s, u"Darstellung"_s, u"Bibliothek"_s, u"Hilfe"_s}},
        TitresDesMenus{
            LangueInterface::espagnol, {u"Archivo"_s, u"Edición"_s, u"Visualización"_s, u"Biblioteca"_s, u"Ayuda"_s}},
        TitresDesMenus{LangueInterface::chinois, {u"文件"_s, u"编辑"_s, u"显示"_s, u"图库"_s, u"帮助"_s}}),
    [](const ::testing::TestParamInfo<TitresDesMenus>& info) { return rawValue(info.param.langue).toStdString(); });
