// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/EtatDeLaBarre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/MainWindow/Barre/BanniereDImport.h"
#include "Views/MainWindow/Barre/MenuDeTri.h"
#include "Views/MainWindow/Barre/MesuresDeBarre.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the test body in one interface language, then puts the previous one back.
struct EnLangue {
    // The current language is saved in the initialiser, before the body changes it. Give the
    // object a name: an unnamed one would be destroyed, and the language put back, at the end of
    // its own statement.
    explicit EnLangue(LangueInterface langue) : avant(langueCourante()) { definirLangueCourante(langue); }
    ~EnLangue() { definirLangueCourante(avant); }
    LangueInterface avant;
};

TEST(LesMesuresDeLaBarre, suiventLaLargeurDeLaFenetreDansLeursBornes)
{
    struct Cas {
        // The inputs w and g come first, then the search width and the symbol's margin expected
        // for them.
        double w, g, s, p;
    };
    // The search width is w - 400 - 2g held between 170 and 360. For 1100 and 282 that gives 136,
    // raised to 170, and for 1400 and 282 it gives 436, cut to 360. The margin grows from 10 at
    // 1100 by 1 for each 35 of width, up to 24 at 1590.
    const Cas cas[] = {
        {1100, 282, 170, 10}, // narrow: the search field at its least, the smallest margin
        {1590, 282, 360, 24}, // from 1590 on, the widest margin
        {1400, 282, 360, 10 + 300.0 / 35},
        {1200, 300, 200, 10 + 100.0 / 35},
        {1100, 300, 170, 10},
        {1300, 300, 300, 10 + 200.0 / 35}, // between both bounds: w − 400 − 2g
        {3000, 200, 360, 24},
        {900, 200, 170, 10},
    };
    for (const auto& c : cas) {
        const double s = MesuresDeBarre::largeurDeRecherche(c.w, c.g);
        EXPECT_DOUBLE_EQ(s, c.s) << c.w;
        // The bar is the search field with g on either side: for 1300 and 300, 2 × 300 + 300 =
        // 900, which leaves the 400 that the search width sets aside.
        EXPECT_DOUBLE_EQ(MesuresDeBarre::largeurDeLaBarre(c.g, s), 2 * c.g + c.s) << c.w;
        EXPECT_NEAR(MesuresDeBarre::margeDuSymbole(c.w), c.p, 1e-9) << c.w;
    }
}

TEST(LEtatDeLaBarre, suitLeCompteLesTravauxEtLaSelection)
{
    // The tooltips are compared with French text, so the language is fixed whatever an earlier
    // test or the system chose.
    EnLangue francais(LangueInterface::francais);
    // No account: Analyser and Traduire off and saying so, Analyser dimmed, the orange dot.
    EntreesDeLaBarre sansCompte;
    // There are targets and a list that is not empty, so what is off below is off for want of an
    // account or of a selection.
    sansCompte.cibles = 3;
    sansCompte.listeVide = false;
    const auto a = EtatDeLaBarre::calculer(sansCompte);
    EXPECT_FALSE(a.bouton(BoutonDeTravail::analyser).actif);
    EXPECT_FALSE(a.bouton(BoutonDeTravail::traduire).actif);
    EXPECT_EQ(a.bouton(BoutonDeTravail::analyser).aide, u"Aucun compte connecté"_s);
    EXPECT_EQ(a.bouton(BoutonDeTravail::traduire).aide, u"Aucun compte connecté"_s);
    // The dimming is a value of its own in the result, apart from the button being off.
    EXPECT_DOUBLE_EQ(a.opaciteDAnalyser, 0.4);
    EXPECT_EQ(a.point, PointDesReglages::orange);
    EXPECT_EQ(a.aideDesReglages, u"Réglages — connectez-vous pour activer l'analyse automatique"_s);
    EXPECT_TRUE(a.bouton(BoutonDeTravail::importer).actif);
    EXPECT_TRUE(a.bouton(BoutonDeTravail::exporter).actif) << "export needs no selection";
    EXPECT_FALSE(a.bouton(BoutonDeTravail::retirer).actif);
    EXPECT_FALSE(a.bouton(BoutonDeTravail::supprimer).actif);

    // Signed in, a translation running keeps Traduire (it shows the run), two targets selected.
    EntreesDeLaBarre connecte;
    connecte.connecte = true;
    // The two flags differ on purpose: a running translation blocks a new analysis but must leave
    // Traduire usable.
    connecte.analyseDesactivee = true;
    connecte.traductionDesactivee = false;
    connecte.cibles = 2;
    connecte.listeVide = false;
    connecte.selectionVide = false;
    const auto b = EtatDeLaBarre::calculer(connecte);
    EXPECT_FALSE(b.bouton(BoutonDeTravail::analyser).actif);
    EXPECT_TRUE(b.bouton(BoutonDeTravail::traduire).actif);
    // Once signed in, the tooltip gives the count and the cost even while the button is off. The
    // sentence about the account is kept for the signed-out case.
    EXPECT_EQ(b.bouton(BoutonDeTravail::analyser).aide, u"Analyser 2 photos — 2 crédits"_s);
    EXPECT_TRUE(b.bouton(BoutonDeTravail::retirer).actif);
    EXPECT_TRUE(b.bouton(BoutonDeTravail::supprimer).actif);
    EXPECT_EQ(b.point, PointDesReglages::aucun);
    EXPECT_EQ(b.aideDesReglages, u"Réglages"_s);

    // A version available: the accent dot whatever the account.
    sansCompte.versionDisponible = u"2.1"_s;
    // The inputs still have no account, so the version replaces both the orange dot and the
    // invitation to sign in.
    const auto c = EtatDeLaBarre::calculer(sansCompte);
    EXPECT_EQ(c.point, PointDesReglages::accent);
    EXPECT_EQ(c.aideDesReglages, u"Réglages — la version 2.1 est disponible"_s);

    // An empty visible list: nothing to export.
    connecte.listeVide = true;
    // The account, the targets and the selection are unchanged, so the empty list alone turns
    // Exporter off.
    EXPECT_FALSE(EtatDeLaBarre::calculer(connecte).bouton(BoutonDeTravail::exporter).actif);
}

// Zero is the telling count: French writes it in the singular, 0 photo, and English in the plural,
// 0 photos. One is singular in both.
TEST(LEtatDeLaBarre, accordeLAideDAnalyserSelonLaLangue)
{
    EntreesDeLaBarre e;
    e.connecte = true;
    e.analyseDesactivee = false;
    e.cibles = 0;
    {
        EnLangue francais(LangueInterface::francais);
        EXPECT_EQ(EtatDeLaBarre::calculer(e).bouton(BoutonDeTravail::analyser).aide, u"Analyser 0 photo — 0 crédit"_s);
    }
    {
        EnLangue anglais(LangueInterface::anglais);
        EXPECT_EQ(EtatDeLaBarre::calculer(e).bouton(BoutonDeTravail::analyser).aide, u"Analyse 0 photos — 0 credits"_s);
        e.cibles = 1;
        EXPECT_EQ(EtatDeLaBarre::calculer(e).bouton(BoutonDeTravail::analyser).aide, u"Analyse 1 photo — 1 credit"_s);
    }
}

// A version leads to tab 5 whatever the account. Without one, being signed out leads to tab 0.
// With neither, the tab requested before is returned as it was, including when there was none.
TEST(LOngletDesReglagesDemande, vaALInterfaceAvecUneVersionPuisAuCompteSansConnexion)
{
    struct Cas {
        std::optional<QString> version;
        bool connecte;
        // An empty value stands for no tab requested, which is different from tab 0.
        std::optional<qint64> avant, apres;
    };
    const Cas cas[] = {
        {u"2.1"_s, false, std::nullopt, 5},
        {u"2.1"_s, true, 3, 5},
        {std::nullopt, false, 3, 0},
        {std::nullopt, true, 3, 3},
        {std::nullopt, true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ongletDesReglagesDemande(c.version, c.connecte, c.avant), c.apres);
}

// The menu as lines: "[titre]" for a header, "---" for a separator, else the title with "✓"
// when ticked and "(off)" when disabled.
QStringList lignes(const QList<MenuSurgissant::Item>& items)
{
    // A separator is recognised first, then a header, so their tick and state are not looked at.
    // On an entry the tick comes before the state, as in "Personnalisé ✓ (off)".
    QStringList l;
    for (const auto& item : items) {
        if (item.estSeparateur)
            l << u"---"_s;
        else if (item.estTitre)
            l << u"["_s + item.titre + u"]"_s;
        else
            l << item.titre + (item.coche ? u" ✓"_s : QString()) + (item.actif ? QString() : u" (off)"_s);
    }
    return l;
}

TEST(LeMenuDeTri, montreLOrdreEtLeSensDuMoment)
{
    EnLangue francais(LangueInterface::francais);
    QList<TriGrille> tris;
    QList<bool> sens;
    // These two record what the entries call, so the last checks can tell which order and which
    // direction were asked for.
    auto trier = [&](TriGrille t) { tris << t; };
    auto ordonner = [&](bool c) { sens << c; };

    // The default order: the most recent imports first.
    EXPECT_EQ(lignes(MenuDeTri::items(TriGrille::importe, false, false, trier, ordonner)),
        (QStringList{u"[Trier par]"_s, u"Date d'import ✓"_s, u"Date de prise de vue"_s, u"Nom"_s, u"Avancement"_s,
            u"Format"_s, u"---"_s, u"[Ordre]"_s, u"Les plus anciennes d'abord"_s, u"Les plus récentes d'abord ✓"_s}));
    // The button uses a shorter name, Import, than the menu's own entry, Date d'import.
    EXPECT_EQ(MenuDeTri::titre(TriGrille::importe, false), u"Trier : Import"_s);

    // A custom order: ticked and disabled, no order ticked, both directions off.
    EXPECT_EQ(lignes(MenuDeTri::items(TriGrille::nom, true, true, trier, ordonner)),
        (QStringList{u"[Trier par]"_s, u"Personnalisé ✓ (off)"_s, u"Date d'import"_s, u"Date de prise de vue"_s,
            u"Nom"_s, u"Avancement"_s, u"Format"_s, u"---"_s, u"[Ordre]"_s, u"De A à Z (off)"_s, u"De Z à A (off)"_s}));
    // The order passed in is still the name, but a custom order hides it from the button's title.
    EXPECT_EQ(MenuDeTri::titre(TriGrille::nom, true), u"Trier : Personnalisé"_s);

    // By name, ascending; by progress.
    EXPECT_EQ(lignes(MenuDeTri::items(TriGrille::nom, true, false, trier, ordonner)).mid(8),
        (QStringList{u"De A à Z ✓"_s, u"De Z à A"_s}));
    // mid(8) skips the first header, the five orders, the separator and the second header, which
    // leaves the two directions. A custom order has one more entry, so the same offset would not
    // fit it. With ascending false, the second direction is the ticked one.
    EXPECT_EQ(lignes(MenuDeTri::items(TriGrille::etat, false, false, trier, ordonner)).mid(8),
        (QStringList{u"À traiter d'abord"_s, u"Exportées d'abord ✓"_s}));
    EXPECT_EQ(MenuDeTri::titre(TriGrille::prise, false), u"Trier : Prise de vue"_s);
    EXPECT_EQ(MenuDeTri::titre(TriGrille::etat, false), u"Trier : Avancement"_s);

    // The entries' actions.
    const auto items = MenuDeTri::items(TriGrille::importe, false, false, trier, ordonner);
    // Entry 3 is Nom, after the header and the two dates. Entry 9 is the second direction, the
    // most recent first, so its callback receives false.
    items[3].action();
    items[9].action();
    EXPECT_EQ(tris, QList<TriGrille>{TriGrille::nom});
    EXPECT_EQ(sens, QList<bool>{false});
}

// The title gives the number imported and the message what was left out and why. A reason with
// nothing to report adds no sentence, so a plain import has an empty message.
TEST(LaBanniereDImport, resumeLeResultatDansChaqueLangue)
{
    struct Cas {
        LangueInterface langue;
        qsizetype n;
        QStringList doublons, illisibles;
        QString titre, message;
        // Duplicates and a stopped import are not errors. Files that could not be read, were too
        // large or had a name that cannot be kept are, and so is a library that could not be
        // saved.
        bool erreur;
        std::optional<QString> probleme = std::nullopt; // the library's, when the import could not save
        // In order: the names of files too large to be read, the names that are not valid UTF-8,
        // and the number of files a stopped import did not reach.
        AutresEcartsDImport autres = {};
    };
    // Five names are more than the message quotes: it gives the first three and an ellipsis, a, b,
    // c…, whereas a list of exactly three is given whole, without one.
    const QStringList cinq{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    const Cas cas[] = {
        {LangueInterface::francais, 0, {}, {}, u"0 photo importée"_s, {}, false},
        {LangueInterface::anglais, 0, {}, {}, u"0 photos imported"_s, {}, false},
        {LangueInterface::allemand, 1, {}, {}, u"1 Foto importiert"_s, {}, false},
        {LangueInterface::francais, 5, {u"x"_s, u"y"_s}, {}, u"5 photos importées"_s,
            u"2 déjà présentes dans la bibliothèque, ignorées."_s, false},
        {LangueInterface::francais, 0, {}, cinq, u"0 photo importée"_s, u"5 fichiers illisibles écartés (a, b, c…)."_s,
            true},
        {LangueInterface::francais, 2, {u"x"_s}, {u"a"_s}, u"2 photos importées"_s,
            u"1 déjà présente dans la bibliothèque, ignorée. 1 fichier illisible écarté (a)."_s, true},
        {LangueInterface::francais, 0, {}, {u"a"_s, u"b"_s, u"c"_s}, u"0 photo importée"_s,
            u"3 fichiers illisibles écartés (a, b, c)."_s, true},
        {LangueInterface::chinois, 1, {u"x"_s}, cinq, u"已导入 1 张照片"_s,
            u"1 张已在图库中，已跳过。已略过 5 个无法读取的文件（a、b、c…）。"_s, true},
        // An import whose photos could not be saved says they were not (or how many were), then why.
        {LangueInterface::anglais, 0, {}, {}, u"Library not saved"_s,
            u"The photos were not imported: nothing was added to the library. The disk is full."_s, true,
            u"The disk is full."_s},
        {LangueInterface::francais, 40, {}, {}, u"Bibliothèque non enregistrée"_s,
            u"Import interrompu : seules 40 photos ont été importées, les autres ne l'ont pas été. Le disque est plein."_s,
            true, u"Le disque est plein."_s},
        // Set aside without being read, and a stopped import.
        {LangueInterface::francais, 1, {}, {}, u"1 photo importée"_s,
            u"1 fichier de plus de 1 Go écarté sans être lu (creux.jpg)."_s, true, std::nullopt,
            {{u"creux.jpg"_s}, {}, 0}},
        {LangueInterface::anglais, 0, {}, {u"a"_s}, u"0 photos imported"_s,
            u"1 unreadable file left out (a). 2 photos left out: their names are not valid UTF-8 and cannot be "
            u"kept (b\uFFFD.jpg, c\uFFFD.jpg)."_s,
            true, std::nullopt, {{}, {u"b\uFFFD.jpg"_s, u"c\uFFFD.jpg"_s}, 0}},
        {LangueInterface::francais, 240, {}, {}, u"240 photos importées"_s,
            u"Import arrêté : 160 fichiers n'ont pas été importés."_s, false, std::nullopt, {{}, {}, 160}},
        {LangueInterface::allemand, 1, {}, {}, u"1 Foto importiert"_s,
            u"Import angehalten: 1 Datei wurde nicht importiert."_s, false, std::nullopt, {{}, {}, 1}},
        // Counts grouped as the window's counter writes them.
        {LangueInterface::anglais, 1500, {}, {}, u"1,500 photos imported"_s,
            u"Import stopped: 1,019 files were not imported."_s, false, std::nullopt, {{}, {}, 1019}},
        {LangueInterface::allemand, 2000, QStringList(1500, u"x"_s), {}, u"2.000 Fotos importiert"_s,
            u"1.500 bereits in der Bibliothek, übersprungen."_s, false},
    };
    for (const auto& c : cas) {
        // The language is set before the banner is built, since it chooses the words, the plural
        // and the grouping of digits: 1500 is written 1,500 in English and 1.500 in German. It is
        // put back at the end of each turn.
        EnLangue langue(c.langue);
        const auto banniere = banniereDImport(c.n, c.doublons, c.illisibles, c.probleme, c.autres);
        EXPECT_EQ(banniere.title, c.titre);
        EXPECT_EQ(banniere.message, c.message);
        EXPECT_EQ(banniere.isError, c.erreur) << c.titre.toStdString();
    }
}

} // namespace
