// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/LangueInterface.h"
#include "Views/Scenes/CommandesDeLaSelection.h"
#include "Views/Scenes/CommandesDuTravail.h"

#include "support/AffichageQt.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Selection = CommandesDeLaSelection::Commande;
using Travail = CommandesDuTravail::Commande;

// The interface in French for the test, then the language of before.
struct LesCommandes : ::testing::Test {
    // Read when the fixture is built, thus before `SetUp` changes the language. The current
    // language outlives a test, so without the restoring in `TearDown` later tests would run in
    // French.
    LangueInterface avant = langueCourante();
    void SetUp() override { definirLangueCourante(LangueInterface::francais); }
    void TearDown() override { definirLangueCourante(avant); }
};

// ---- The commands on the selection.

struct CasDeSelection {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores, as GoogleTest requires.
    const char* nom;
    // No value and zero are separate cases: without a window there is no record at all, while an
    // empty selection still has one.
    std::optional<qsizetype> nombre; // none: no record
    // Can be lower than `nombre`, when some of the selected photos have no file.
    int fichiers;
    // Enabled, in the order of the commands: deselect, show, open with, rename, erase, remove.
    const char* actifs;
    QString renommer;
    QString effacer;
    QString retirer;
};

// Showing, opening and renaming need at least one file: a single photo without one gives "100011",
// leaving deselect, erase and remove. Two files for three photos enable everything, and the titles
// still count all 3 photos.
const CasDeSelection casDeSelection[] = {
    {"sansFenetre", std::nullopt, 0, "000000", u"Renommer…"_s, u"Effacer les métadonnées…"_s,
        u"Retirer de la bibliothèque"_s},
    {"rienDeSelectionne", 0, 0, "000000", u"Renommer…"_s, u"Effacer les métadonnées…"_s,
        u"Retirer de la bibliothèque"_s},
    {"unePhotoSansFichier", 1, 0, "100011", u"Renommer…"_s, u"Effacer les métadonnées…"_s,
        u"Retirer de la bibliothèque"_s},
    {"unePhoto", 1, 1, "111111", u"Renommer…"_s, u"Effacer les métadonnées…"_s, u"Retirer de la bibliothèque"_s},
    {"troisPhotosDontUneSansFichier", 3, 2, "111111", u"Renommer ces 3 photos…"_s,
        u"Effacer les métadonnées de ces 3 photos…"_s, u"Retirer ces 3 photos de la bibliothèque"_s},
};

// The parameter comes through `WithParamInterface` because `LesCommandes` is already a
// `::testing::Test`; `TestWithParam` would bring in a second such base.
class LesCommandesDeLaSelection : public LesCommandes, public ::testing::WithParamInterface<CasDeSelection> {};

TEST_P(LesCommandesDeLaSelection, suiventLeNombreEtLesFichiersDuRecord)
{
    const CasDeSelection& cas = GetParam();
    std::optional<ActionsSurLaSelection> record;
    QStringList faits;
    // When the case has no number, the record stays empty, as when no window is there to give one.
    if (cas.nombre) {
        record.emplace();
        record->nombre = *cas.nombre;
        for (int i = 0; i < cas.fichiers; ++i)
            record->fichiers << QUrl::fromLocalFile(u"/photos/%1.jpg"_s.arg(i));
        // Each operation only writes its name, so `faits` ends up holding which ones ran and in
        // what order.
        record->toutDeselectionner = [&] { faits << u"toutDeselectionner"_s; };
        record->afficherDansLeFinder = [&] { faits << u"afficher"_s; };
        record->renommer = [&] { faits << u"renommer"_s; };
        record->effacer = [&] { faits << u"effacer"_s; };
        record->retirer = [&] { faits << u"retirer"_s; };
    }
    const CommandesDeLaSelection commandes(record);

    const QList<ElementDeCommande> elements = commandes.elements();
    QString actifs;
    QStringList titres;
    for (const auto& e : elements) {
        // Separators are skipped so that position n in `actifs` is the nth command, matching the
        // digits of the table.
        if (e.sorte == ElementDeCommande::Sorte::separateur)
            continue;
        actifs += e.actif ? u'1' : u'0';
        titres << e.titre;
        EXPECT_FALSE(e.coche);
    }
    EXPECT_EQ(actifs, QString::fromLatin1(cas.actifs));
    EXPECT_EQ(titres,
        (QStringList{u"Tout désélectionner"_s, u"Afficher dans le gestionnaire de fichiers"_s, u"Ouvrir avec"_s,
            cas.renommer, cas.effacer, cas.retirer}));
    // These positions do count the separators: deselect is at 0, then a separator, show, open with
    // and rename at 2 to 4, a separator, and erase and remove at 6 and 7.
    EXPECT_EQ(elements.at(1).sorte, ElementDeCommande::Sorte::separateur);
    EXPECT_EQ(elements.at(5).sorte, ElementDeCommande::Sorte::separateur);
    EXPECT_EQ(commandes.element(Selection::ouvrirAvec).sorte, ElementDeCommande::Sorte::sousMenu);
    EXPECT_EQ(commandes.chemins().size(), cas.fichiers) << "Ouvrir avec gets the record's files, none without";

    // Each command runs its operation exactly when its item is enabled.
    for (const Selection c : {Selection::toutDeselectionner, Selection::afficherDansLeGestionnaire,
             Selection::ouvrirAvec, Selection::renommer, Selection::effacer, Selection::retirer})
        commandes.choisir(c);
    QStringList attendus;
    // One name per digit of `actifs`. The third is empty because "open with" is a submenu and no
    // operation is recorded for it here: choosing it must add nothing to `faits`, even when
    // enabled.
    const QStringList noms{u"toutDeselectionner"_s, u"afficher"_s, {}, u"renommer"_s, u"effacer"_s, u"retirer"_s};
    for (int i = 0; i < noms.size(); ++i) {
        if (cas.actifs[i] == '1' && !noms[i].isEmpty())
            attendus << noms[i];
    }
    // For "100011" the list must be exactly deselect, erase, remove; a disabled command that ran
    // would add a name and fail here.
    EXPECT_EQ(faits, attendus);
}

INSTANTIATE_TEST_SUITE_P(Cas, LesCommandesDeLaSelection, ::testing::ValuesIn(casDeSelection),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(LesCommandes, uneOperationQuiPublieUnNouveauRecordSeTermineSansLeRecordLu)
{
    // The operation replaces the record it came from, as the window does when the selection
    // empties: the choice must not run a freed operation.
    std::optional<ActionsSurLaSelection> record{ActionsSurLaSelection{}};
    // With no selected photo the deselect command would be disabled and its operation would not
    // run.
    record->nombre = 2;
    bool fini = false;
    const QString texte = u"gardé après le remplacement du record"_s;
    // `texte` is captured by copy, so it lives inside the operation itself. Once `reset()` has
    // destroyed the record with its stored operation, reading `texte` is valid only if `choisir`
    // runs a copy of that operation.
    record->toutDeselectionner = [&record, &fini, texte] {
        record.reset();
        fini = texte.size() > 0;
    };
    // The record's own operation empties it during this call, so nothing in the call may rely on
    // the record afterwards.
    CommandesDeLaSelection(record).choisir(Selection::toutDeselectionner);
    EXPECT_TRUE(fini);
    EXPECT_FALSE(record.has_value());
}

// ---- The commands of the work.

// A grid's sort state, and the record the window builds over it: `trier` and `ordonner` drop the
// custom order, `trier` ascends for every order but the import date.
struct Grille {
    // The starting state keeps to the rule of `trier`: the import date goes with a descending
    // order.
    TriGrille tri = TriGrille::importe;
    bool croissant = false;
    bool ordrePerso = false;
    bool analysePossible = false;
    bool traductionPossible = false;
    bool exportPossible = false;
    QStringList appels;

    // The sort state and the flags are copied as they are now, while the operations act on this
    // `Grille` through `this`. A record is therefore out of date after an operation that changes
    // the sort, and the `Grille` must outlive it.
    std::optional<ActionsDuTravail> record()
    {
        ActionsDuTravail a;
        a.tri = tri;
        a.croissant = croissant;
        a.ordrePerso = ordrePerso;
        a.analysePossible = analysePossible;
        a.traductionPossible = traductionPossible;
        a.exportPossible = exportPossible;
        a.importer = [this] { appels << u"importer"_s; };
        a.analyser = [this] { appels << u"analyser"_s; };
        a.traduire = [this] { appels << u"traduire"_s; };
        a.exporter = [this] { appels << u"exporter"_s; };
        a.rechercher = [this] { appels << u"rechercher"_s; };
        a.agrandir = [this] { appels << u"agrandir"_s; };
        a.reduire = [this] { appels << u"reduire"_s; };
        a.trier = [this](TriGrille t) {
            // The calls are logged with their argument, so a test can tell which order was asked
            // for, not only that a sort took place.
            appels << u"trier %1"_s.arg(rawValue(t));
            ordrePerso = false;
            tri = t;
            croissant = t != TriGrille::importe;
        };
        // Changes the direction and leaves `tri` alone. The bool is written as a number, hence the
        // "ordonner 1" expected below.
        a.ordonner = [this](bool c) {
            appels << u"ordonner %1"_s.arg(c);
            ordrePerso = false;
            croissant = c;
        };
        return a;
    }

    // The sort menu's marks: the ticked titles.
    QStringList coches()
    {
        // Built anew on each call, so the ticks reflect what earlier choices did to the state. It
        // is a named variable so that it lives as long as the loop.
        const auto r = record();
        QStringList resultat;
        for (const auto& e : CommandesDuTravail(r).trierPar()) {
            if (e.coche)
                resultat << e.titre;
        }
        return resultat;
    }

    // Each choice starts from a fresh record, as if the menu were opened again, and so sees the
    // state left by the choice before it.
    void choisir(Travail commande)
    {
        const auto r = record();
        CommandesDuTravail(r).choisir(commande);
    }
};

// Separators become a dash, so the expected lists also fix where they stand.
QStringList titres(const QList<ElementDeCommande>& elements)
{
    QStringList resultat;
    for (const auto& e : elements)
        resultat << (e.sorte == ElementDeCommande::Sorte::separateur ? u"—"_s : e.titre);
    return resultat;
}

TEST_F(LesCommandes, sansFenetreToutEstDesactiveEtRienNEstCoche)
{
    const std::optional<ActionsDuTravail> absent;
    const CommandesDuTravail commandes(absent);
    // The four menus are joined so that the same two checks cover all their items, separators
    // included.
    QList<ElementDeCommande> tous = commandes.fichier() + commandes.edition() + commandes.affichage();
    tous += commandes.trierPar();
    for (const auto& e : tous) {
        EXPECT_FALSE(e.actif) << e.titre.toStdString();
        EXPECT_FALSE(e.coche) << e.titre.toStdString();
    }
    EXPECT_EQ(titres(commandes.fichier()),
        (QStringList{u"Importer…"_s, u"—"_s, u"Analyser…"_s, u"Traduire…"_s, u"Exporter…"_s}));
    // Without a record the direction items take the wording used for dates; the tests below show
    // it changing with the sort in use.
    EXPECT_EQ(titres(commandes.trierPar()),
        (QStringList{u"Date d'import"_s, u"Date de prise de vue"_s, u"Nom"_s, u"Avancement"_s, u"Format"_s, u"—"_s,
            u"Les plus anciennes d'abord"_s, u"Les plus récentes d'abord"_s}));
    // A choice without a record does nothing (and does not fail).
    for (int c = 0; c <= int(Travail::decroissant); ++c)
        commandes.choisir(Travail(c));
}

struct CasDActivation {
    const char* nom;
    bool analyse, traduction, exportation;
    // One digit per command, in the same order as the array `ordre` of the test.
    const char* actifs; // import, analyse, translate, export, search, larger, smaller, sort by
};

// Only digits 2 to 4 vary, one for each flag: with translation and export possible but not
// analysis, "10111111" has its single 0 at analyse.
const CasDActivation casDActivation[] = {
    {"rienDePossible", false, false, false, "10001111"},
    {"analyseSeule", true, false, false, "11001111"},
    {"traductionEtExport", false, true, true, "10111111"},
};

class LesCommandesDuTravail : public LesCommandes, public ::testing::WithParamInterface<CasDActivation> {};

TEST_P(LesCommandesDuTravail, suiventLesDrapeauxDuRecord)
{
    const auto& cas = GetParam();
    Grille grille;
    grille.analysePossible = cas.analyse;
    grille.traductionPossible = cas.traduction;
    grille.exportPossible = cas.exportation;
    // The flags must be set before this line, since the record takes copies of them.
    const auto record = grille.record();
    const CommandesDuTravail commandes(record);
    const Travail ordre[] = {Travail::importer, Travail::analyser, Travail::traduire, Travail::exporter,
        Travail::rechercher, Travail::agrandir, Travail::reduire, Travail::trierPar};
    QString actifs;
    for (const Travail c : ordre)
        actifs += commandes.element(c).actif ? u'1' : u'0';
    EXPECT_EQ(actifs, QString::fromLatin1(cas.actifs));
    // All eight are chosen, the disabled ones too, so a command that ignored its flag would leave
    // an extra call in `appels`.
    for (const Travail c : ordre)
        commandes.choisir(c);
    QStringList attendus{u"importer"_s};
    if (cas.analyse)
        attendus << u"analyser"_s;
    if (cas.traduction)
        attendus << u"traduire"_s;
    if (cas.exportation)
        attendus << u"exporter"_s;
    // Sort by was chosen last and is missing from the list: it is enabled but opens a submenu, and
    // calls nothing by itself.
    attendus << u"rechercher"_s << u"agrandir"_s << u"reduire"_s;
    EXPECT_EQ(grille.appels, attendus);
}

INSTANTIATE_TEST_SUITE_P(Cas, LesCommandesDuTravail, ::testing::ValuesIn(casDActivation),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(LesCommandes, laDateDePriseDeVueMonteEtLaDateDImportDescend)
{
    Grille grille;
    grille.tri = TriGrille::nom;
    grille.croissant = false;
    // Two ticks are expected, one for the order and one for the direction, whose wording depends
    // on the order: a descending name reads "De Z à A".
    EXPECT_EQ(grille.coches(), (QStringList{u"Nom"_s, u"De Z à A"_s}));

    // `croissant` was false and `trier` sets it to true for any order but the import date, so the
    // oldest come first.
    grille.choisir(Travail::parPrise);
    EXPECT_EQ(grille.coches(), (QStringList{u"Date de prise de vue"_s, u"Les plus anciennes d'abord"_s}));

    // The import date is the exception: `trier` turns the direction back to descending, so the
    // most recent come first.
    grille.choisir(Travail::parImport);
    EXPECT_EQ(grille.coches(), (QStringList{u"Date d'import"_s, u"Les plus récentes d'abord"_s}));

    // Then the direction items change it.
    grille.choisir(Travail::croissant);
    // Only the direction's tick has moved, because `ordonner` keeps the import date as the order.
    EXPECT_EQ(grille.coches(), (QStringList{u"Date d'import"_s, u"Les plus anciennes d'abord"_s}));
    grille.choisir(Travail::parEtat);
    EXPECT_EQ(grille.coches(), (QStringList{u"Avancement"_s, u"À traiter d'abord"_s}));
    // Four choices, four calls: choosing an order does not add a separate `ordonner` for the
    // direction it brings.
    EXPECT_EQ(grille.appels, (QStringList{u"trier prise"_s, u"trier importe"_s, u"ordonner 1"_s, u"trier etat"_s}));
}

TEST_F(LesCommandes, unOrdrePersonnelNeCocheRienEtLOrdreStockeLeCocheDeNouveau)
{
    Grille grille;
    grille.tri = TriGrille::format;
    grille.croissant = true;
    // The stored order and direction are still set, but while the custom order is on, neither of
    // them is ticked.
    grille.ordrePerso = true;
    EXPECT_TRUE(grille.coches().isEmpty());

    // Format is already the stored order, yet the choice must call `trier`, since the item is not
    // ticked and this is the way out of the custom order.
    grille.choisir(Travail::parFormat);
    EXPECT_FALSE(grille.ordrePerso);
    EXPECT_EQ(grille.coches(), (QStringList{u"Format"_s, u"De A à Z"_s}));
    EXPECT_EQ(grille.appels, QStringList{u"trier format"_s});
}

TEST_F(LesCommandes, choisirLElementCocheNeFaitRien)
{
    Grille grille;
    // Order and direction are both already in force, so both items chosen below are ticked.
    grille.tri = TriGrille::prise;
    grille.croissant = true;
    grille.choisir(Travail::parPrise);
    grille.choisir(Travail::croissant);
    // Running a ticked item would not be harmless: with the import date set to ascending, a second
    // `trier` would turn it back to descending.
    EXPECT_TRUE(grille.appels.isEmpty());
    EXPECT_EQ(grille.coches(), (QStringList{u"Date de prise de vue"_s, u"Les plus anciennes d'abord"_s}));
}

} // namespace
