// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/EtapeTutoriel.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Symboles.h"

#include "support/AffichageQt.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pins down the tutorial's content: which raw values name a step, which steps carry points and a
// preview, which point at the bar, and how they read in five languages. The tests call the
// Tutoriel functions directly, with no window. Titles, texts and points depend on a current
// language shared by the process, so the tests that check wording set it before they read. The
// fixture notes that language when it is built, before the test body runs, and TearDown() puts it
// back even if an assertion cuts the body short.
struct LangueDuTest : ::testing::Test {
    LangueInterface avant = langueCourante();
    void TearDown() override { definirLangueCourante(avant); }
};

using TheTutorialSteps = LangueDuTest;

TEST_F(TheTutorialSteps, existOnlyForTheRawValuesZeroToTwenty)
{
    // Both sides of the valid range are tried, with -1 and 21 as the nearest values outside it.
    for (int raw : {-1, -20, 21, 22, 255}) {
        EXPECT_FALSE(Tutoriel::etapeDepuis(raw).has_value()) << raw;
    }
    const auto etapes = Tutoriel::toutesLesEtapes();
    // An assertion that stops the test, because the loop below indexes 21 entries.
    ASSERT_EQ(21u, etapes.size());
    for (int raw = 0; raw < 21; ++raw) {
        // Position, raw value and step have to agree in both directions. An empty optional equals
        // no step, so this also proves that the raw value is accepted.
        EXPECT_EQ(etapes[std::size_t(raw)], Tutoriel::etapeDepuis(raw));
        EXPECT_EQ(raw, Tutoriel::rawValue(etapes[std::size_t(raw)]));
    }
}

TEST_F(TheTutorialSteps, carryPointsAndAPreviewExactlyOnTheEightWindowSteps)
{
    // The number of points and the preview expected for eight of the 21 steps; the other thirteen
    // must have neither.
    const std::map<EtapeTutoriel, std::pair<qsizetype, ApercuTutoriel>> attendus{
        {EtapeTutoriel::fenetreAnalyse, {4, ApercuTutoriel::analyse}},
        {EtapeTutoriel::fenetreTraduction, {3, ApercuTutoriel::traduction}},
        {EtapeTutoriel::fenetreExport, {4, ApercuTutoriel::export_}},
        {EtapeTutoriel::reglagesCompte, {3, ApercuTutoriel::compte}},
        {EtapeTutoriel::reglagesAnalyse, {3, ApercuTutoriel::reglagesAnalyse}},
        {EtapeTutoriel::reglagesCategories, {2, ApercuTutoriel::categories}},
        {EtapeTutoriel::reglagesCaracteres, {2, ApercuTutoriel::caracteres}},
        {EtapeTutoriel::reglagesInterface, {3, ApercuTutoriel::interface}},
    };
    for (EtapeTutoriel etape : Tutoriel::toutesLesEtapes()) {
        SCOPED_TRACE(Tutoriel::rawValue(etape));
        const auto trouve = attendus.find(etape);
        if (trouve == attendus.end()) {
            EXPECT_TRUE(Tutoriel::points(etape).isEmpty());
            EXPECT_FALSE(Tutoriel::apercu(etape).has_value());
            continue;
        }
        EXPECT_EQ(trouve->second.first, Tutoriel::points(etape).size());
        // The preview is optional, and an empty one compares unequal, so a missing preview fails
        // here too.
        EXPECT_EQ(trouve->second.second, Tutoriel::apercu(etape));
        // Every symbol of a point is one the program can draw.
        for (const PointTutoriel& point : Tutoriel::points(etape))
            EXPECT_FALSE(Symboles::iconeDeSecours(point.symbole).isNull()) << point.symbole.toStdString();
    }
}

TEST_F(TheTutorialSteps, pointAtTheBarForTheNineRingSteps)
{
    // Gathered in the order of the steps, so the comparison catches a missing step, an extra one
    // and a change of order alike. The nine values are not contiguous: 5, 7 and 9 are absent.
    QList<int> deBarre;
    for (EtapeTutoriel etape : Tutoriel::toutesLesEtapes())
        if (Tutoriel::estEtapeDeBarre(etape))
            deBarre.append(Tutoriel::rawValue(etape));
    EXPECT_EQ((QList<int>{3, 4, 6, 8, 10, 11, 12, 13, 14}), deBarre);
}

TEST_F(TheTutorialSteps, readInFrenchAsWrittenWithTheLinuxKeysAndTheirOwnTrashAndUpdates)
{
    definirLangueCourante(LangueInterface::francais);
    // A sample of seven titles compared word for word; the translation test below goes through all
    // the steps but checks that the languages differ, not what they say.
    const std::pair<EtapeTutoriel, const char16_t*> titres[] = {
        {EtapeTutoriel::colonne, u"Où sont vos photos"},
        {EtapeTutoriel::importer, u"Importer"},
        {EtapeTutoriel::analyser, u"Laisser le modèle décrire"},
        {EtapeTutoriel::fenetreAnalyse, u"La fenêtre d'analyse"},
        {EtapeTutoriel::corbeille, u"Faire le ménage"},
        {EtapeTutoriel::reglagesCompte, u"Réglages — Compte"},
        {EtapeTutoriel::aide, u"Et si ça coince"},
    };
    for (const auto& [etape, titre] : titres)
        EXPECT_EQ(QString::fromUtf16(titre), Tutoriel::titre(etape));

    // The texts to watch are those that name keys or say what becomes of the files. The step
    // called corbeille takes photos out of the library and leaves their files on disk; supprimer
    // is the one that moves files to the Trash.
    const std::pair<EtapeTutoriel, const char16_t*> textes[] = {
        {EtapeTutoriel::grille,
            u"Vos photos. Clic pour sélectionner, Ctrl-clic pour ajouter, Maj-clic pour une plage. Espace ouvre en "
            u"grand ; le clic droit renomme, range dans un tag ou retire. Le curseur du bas règle la taille."},
        {EtapeTutoriel::importer,
            u"Vos fichiers ne sont jamais copiés : Pictavo retient où ils sont. Déposez un dossier dans la fenêtre, "
            u"ou Ctrl+O. Chaque dossier fait une ligne dans la colonne de gauche."},
        {EtapeTutoriel::analyser,
            u"Le modèle décrit chaque photo — titre, légende, mots-clés, catégories, lieu — dans la langue choisie. "
            u"Un crédit par photo. Raccourci : Ctrl+Maj+A."},
        {EtapeTutoriel::corbeille,
            u"Retire les photos sélectionnées de la bibliothèque, comme les touches Suppr et Retour arrière : les "
            u"fichiers restent sur le disque."},
        {EtapeTutoriel::supprimer,
            u"Met les fichiers des photos sélectionnées à la Corbeille, famille comprise, et les retire de la "
            u"bibliothèque. Rien n'est effacé : Ctrl+Z les remet."},
        {EtapeTutoriel::reglages,
            u"Votre compte et vos crédits, l'analyse, les catégories, le filtre de caractères, la langue et le "
            u"thème. Raccourci : Ctrl+,."},
        {EtapeTutoriel::reglagesInterface, u"La langue de l'interface, le thème, et les mises à jour."},
    };
    for (const auto& [etape, texte] : textes)
        EXPECT_EQ(QString::fromUtf16(texte), Tutoriel::texte(etape));

    const auto compte = Tutoriel::points(EtapeTutoriel::reglagesCompte);
    // Stops the test if the count is wrong, since at(2) below needs a third point.
    ASSERT_EQ(3, compte.size());
    EXPECT_EQ(
        u"Le parrainage : pour un nouveau photographe, et pour vous à son premier achat, −20 %."_s, compte.at(2).texte);
    // The character just before "20 %" has to be the true minus sign, U+2212, and not the keyboard
    // hyphen, which looks much the same in the line above. The lookup relies on "20 %" being
    // present with a character before it.
    EXPECT_EQ(QChar(0x2212), compte.at(2).texte.at(compte.at(2).texte.indexOf(u"20 %"_s) - 1));
    const auto interface = Tutoriel::points(EtapeTutoriel::reglagesInterface);
    ASSERT_EQ(3, interface.size());
    EXPECT_EQ(u"arrow.down.circle"_s, interface.at(2).symbole);
    EXPECT_EQ(u"Les mises à jour s'installent seules à la fermeture quand Pictavo peut se remplacer (une AppImage "
              u"modifiable) ; « Désinstaller » met vos données à la Corbeille, pas le programme."_s,
        interface.at(2).texte);
    EXPECT_EQ(u"Ctrl+Z défait toute la traduction."_s, Tutoriel::points(EtapeTutoriel::fenetreTraduction).at(2).texte);
}

// Every title, text and point of every step has its own rendering in each other language, with
// the keys of that language and no key glyph of another system.
TEST_F(TheTutorialSteps, areTranslatedWholeInEachOtherLanguage)
{
    // The shortcut as the analysis step has to write it in each language: the key names change,
    // the letter A stays.
    const std::pair<LangueInterface, QString> langues[]
        = {{LangueInterface::anglais, u"Ctrl+Shift+A"_s}, {LangueInterface::allemand, u"Strg+Umschalt+A"_s},
            {LangueInterface::espagnol, u"Ctrl+Mayús+A"_s}, {LangueInterface::chinois, u"Ctrl+Shift+A"_s}};
    for (const auto& [langue, raccourci] : langues) {
        SCOPED_TRACE(int(langue));
        for (EtapeTutoriel etape : Tutoriel::toutesLesEtapes()) {
            // The functions answer in the language current at the time of the call, so the French
            // is read into local copies first and the language switched afterwards. Equal strings
            // then mean that a text was left untranslated.
            definirLangueCourante(LangueInterface::francais);
            const QString titre = Tutoriel::titre(etape);
            const QString texte = Tutoriel::texte(etape);
            const auto points = Tutoriel::points(etape);
            definirLangueCourante(langue);
            EXPECT_NE(titre, Tutoriel::titre(etape)) << titre.toStdString();
            EXPECT_NE(texte, Tutoriel::texte(etape)) << texte.toStdString();
            // The Command, Shift and Delete signs used on macOS, which have no place among the
            // Linux key names.
            for (const QChar glyphe : {QChar(0x2318), QChar(0x21E7), QChar(0x232B)})
                EXPECT_FALSE(Tutoriel::texte(etape).contains(glyphe));
            const auto traduits = Tutoriel::points(etape);
            // The loop below walks both lists with one index, so a different length has to stop
            // the test here.
            ASSERT_EQ(points.size(), traduits.size());
            for (qsizetype i = 0; i < points.size(); ++i) {
                // The symbol belongs to the point and stays the same in all the languages; the
                // text alone changes.
                EXPECT_EQ(points.at(i).symbole, traduits.at(i).symbole);
                EXPECT_NE(points.at(i).texte, traduits.at(i).texte) << points.at(i).texte.toStdString();
            }
        }
        // The loop's last switch left the tested language in force, so these two reads need no
        // other. The program's name has to survive translation.
        EXPECT_TRUE(Tutoriel::texte(EtapeTutoriel::analyser).contains(raccourci));
        EXPECT_TRUE(Tutoriel::texte(EtapeTutoriel::importer).contains(u"Pictavo"_s));
    }
}

} // namespace
