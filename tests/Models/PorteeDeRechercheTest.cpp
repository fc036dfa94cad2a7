// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/PorteeDeRecherche.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using Photos = QList<std::shared_ptr<Photo>>;

// A small library where each photo holds its text in one place only.
struct ASearchedLibrary : ::testing::Test {
    // The photo is appended before it is returned, so the list and the caller share one object and
    // a setter called on the result changes the photo in the library. The folder holds the word
    // "Reportages", found in no other field, which shows whether a scope reads the path.
    std::shared_ptr<Photo> nouvelle(const QString& nom)
    {
        auto photo = std::make_shared<Photo>(nom, u"/home/moi/Reportages/Lyon 2024/"_s + nom, u"jpg"_s);
        photos.append(photo);
        return photo;
    }

    // The order of these lines is the order the tests expect in the results. "Paris" stands in one
    // file name and in the city of another photo, which tells the name scope from the place scope.
    ASearchedLibrary()
    {
        nouvelle(u"paris-nuit.jpg"_s);
        nouvelle(u"lieu.jpg"_s)->setCity(u"Paris"_s);
        nouvelle(u"pays.jpg"_s)->setCodePays(u"FR"_s);
        nouvelle(u"ete.jpg"_s)->setCaptionFR(u"Un été à la plage"_s);
        // The accent is a separate combining character after the "e", while the test's query
        // "café" uses the single character "é".
        nouvelle(u"decompose.jpg"_s)->setCaptionEN(u"Cafe\u0301 au lait"_s);
        nouvelle(u"titre-allemand.jpg"_s)
            ->enregistrerFiche({u"Stadtansicht"_s, QString(), {}}, MetadataLanguage::allemand);
        nouvelle(u"mot-allemand.jpg"_s)
            ->enregistrerFiche({QString(), QString(), {u"Bahnhof"_s}}, MetadataLanguage::allemand);
        nouvelle(u"manuel.jpg"_s)->setManualTags({u"Cachalot"_s});
        nouvelle(u"tag.jpg"_s)->setEtiquettes({u"Favori"_s});
        nouvelle(u"description.jpg"_s)->setDescriptionFR(u"Marché couvert"_s);
        nouvelle(u"lot.jpg"_s)->setImportBatchName(u"/home/moi/Vacances Été"_s);
        nouvelle(u"espace.jpg"_s)->setCredit(u"Jean Dupont"_s);
    }

    // Returns file names in library order, so a comparison with the expected list checks the order
    // of the matches as well as their presence.
    QStringList trouvees(PorteeDeRecherche portee, const QString& requete) const
    {
        QStringList noms;
        for (const auto& photo : filtrerParRecherche(photos, portee, requete))
            noms.append(photo->fileName());
        return noms;
    }

    // Filled by the constructor. GoogleTest builds a new fixture object for each test, so a change
    // made in one test does not reach the next.
    Photos photos;
};

// Rows come in pairs where a word must be found in one scope and missed in another: "stadt" is
// found among the captions and in the whole text, but not among the names, since
// "titre-allemand.jpg" does not contain it.
TEST_F(ASearchedLibrary, searchesOnlyTheTextsOfEachScope)
{
    // One row: the scope, the query as typed, and the names expected in library order.
    struct Cas {
        PorteeDeRecherche portee;
        QString requete;
        QStringList attendues;
    };
    const Cas cas[] = {
        {PorteeDeRecherche::lieu, u"PARIS"_s, {u"lieu.jpg"_s}},
        {PorteeDeRecherche::lieu, u"fr"_s, {u"pays.jpg"_s}},
        {PorteeDeRecherche::nom, u"paris"_s, {u"paris-nuit.jpg"_s}},
        {PorteeDeRecherche::tout, u"paris"_s, {u"paris-nuit.jpg"_s, u"lieu.jpg"_s}},
        {PorteeDeRecherche::legende, u"stadt"_s, {u"titre-allemand.jpg"_s}},
        {PorteeDeRecherche::tout, u"stadt"_s, {u"titre-allemand.jpg"_s}},
        {PorteeDeRecherche::nom, u"stadt"_s, {}},
        {PorteeDeRecherche::motsCles, u"bahnhof"_s, {u"mot-allemand.jpg"_s}},
        {PorteeDeRecherche::tout, u"bahnhof"_s, {u"mot-allemand.jpg"_s}},
        {PorteeDeRecherche::legende, u"bahnhof"_s, {}},
        {PorteeDeRecherche::motsCles, u"cachalot"_s, {}}, // mots-clés saisis à la main : pas cherchés
        {PorteeDeRecherche::tout, u"cachalot"_s, {}},
        {PorteeDeRecherche::motsCles, u"favori"_s, {u"tag.jpg"_s}},
        {PorteeDeRecherche::legende, u"marché"_s, {u"description.jpg"_s}},
        {PorteeDeRecherche::tout, u"vacances"_s, {u"lot.jpg"_s}}, // le lot tel que stocké
        {PorteeDeRecherche::tout, u"reportages"_s, {}},           // le chemin du fichier n'est pas cherché
        {PorteeDeRecherche::lieu, u"bahnhof"_s, {}},
    };
    // All rows share one assertion, so the message adds the scope and the query to tell which row
    // failed.
    for (const Cas& c : cas)
        EXPECT_EQ(trouvees(c.portee, c.requete), c.attendues)
            << rawValue(c.portee).toStdString() << " " << c.requete.toStdString();
}

// Case and the composed or decomposed form of a letter make no difference, but the accent itself
// does: "ÉTÉ" finds "Un été à la plage" and "ete" does not.
TEST_F(ASearchedLibrary, countsAccentsButNotTheirEncoding)
{
    // The name "ete.jpg" does contain the query, so an empty result also shows that the caption
    // scope leaves names out.
    EXPECT_EQ(trouvees(PorteeDeRecherche::legende, u"ete"_s), QStringList());
    EXPECT_EQ(trouvees(PorteeDeRecherche::legende, u"ÉTÉ"_s), QStringList{u"ete.jpg"_s});
    EXPECT_EQ(trouvees(PorteeDeRecherche::legende, u"e\u0301te\u0301"_s), QStringList{u"ete.jpg"_s});
    EXPECT_EQ(trouvees(PorteeDeRecherche::legende, u"café"_s), QStringList{u"decompose.jpg"_s});
    EXPECT_EQ(trouvees(PorteeDeRecherche::legende, u"cafe au"_s), QStringList());
    EXPECT_EQ(trouvees(PorteeDeRecherche::tout, u"vacances été"_s), QStringList{u"lot.jpg"_s});
}

// An empty query is no filter, whereas a single space is a real query. Were it trimmed, it would
// become empty and return all twelve photos instead of five.
TEST_F(ASearchedLibrary, keepsEverythingForAnEmptyQueryAndDoesNotTrimASpace)
{
    for (const PorteeDeRecherche portee : tousLesCas<PorteeDeRecherche>())
        EXPECT_EQ(filtrerParRecherche(photos, portee, QString()), photos) << rawValue(portee).toStdString();
    // Les textes sont joints par des fins de ligne : seule une espace dans un texte est trouvée.
    EXPECT_EQ(trouvees(PorteeDeRecherche::tout, u" "_s),
        (QStringList{u"ete.jpg"_s, u"decompose.jpg"_s, u"description.jpg"_s, u"lot.jpg"_s, u"espace.jpg"_s}));
    // The credit "Jean Dupont" starts its line, so no space comes before "jean". Trimming the
    // query would wrongly find it.
    EXPECT_EQ(trouvees(PorteeDeRecherche::tout, u" jean"_s), QStringList());
}

// The expected strings fix the order of the parts: title, French caption, then the German and
// Spanish records for the caption scope.
TEST(PorteeDeRecherche, joinsTheTextsOfAScopeByLineEndsInLowerCase)
{
    Photo photo(u"IMG_1.JPG"_s, u"/p/IMG_1.JPG"_s, u"jpg"_s);
    photo.setTitre(u"Old Town"_s);
    photo.setCaptionFR(u"Vieille ville"_s);
    photo.enregistrerFiche({u"Altstadt"_s, u"Gasse"_s, {u"Stadt"_s}}, MetadataLanguage::allemand);
    // The null description adds no line to the caption text, which goes straight from "gasse" to
    // "casco".
    photo.enregistrerFiche({u"Casco"_s, QString(), {}}, MetadataLanguage::espagnol);
    // Unlike an empty description, an empty tag keeps its place and leaves a blank line between
    // "town" and "stadt".
    photo.setTagsEN({u"Town"_s, QString()});
    photo.setEtiquettes({u"Favori"_s});
    photo.setCity(u"Tallinn"_s);
    photo.setCountry(u"Estonia"_s);
    photo.setCodePays(u"EE"_s);

    EXPECT_EQ(searchText(photo, PorteeDeRecherche::nom), u"img_1.jpg"_s);
    EXPECT_EQ(searchText(photo, PorteeDeRecherche::legende), u"old town\nvieille ville\naltstadt\ngasse\ncasco"_s);
    EXPECT_EQ(searchText(photo, PorteeDeRecherche::motsCles), u"town\n\nstadt\nfavori"_s);
    EXPECT_EQ(searchText(photo, PorteeDeRecherche::lieu), u"tallinn, estonia\nee"_s);
    EXPECT_EQ(searchText(photo, PorteeDeRecherche::tout), photo.fullSearchText());
}

TEST(PorteeDeRecherche, showsLabelsAndPromptsInTheInterfaceLanguage)
{
    QStringList bruts;
    for (const PorteeDeRecherche portee : tousLesCas<PorteeDeRecherche>())
        bruts.append(rawValue(portee));
    // Pins both the stored texts and the order in which the cases are listed.
    EXPECT_EQ(bruts, (QStringList{u"tout"_s, u"nom"_s, u"legende"_s, u"motsCles"_s, u"lieu"_s}));
    EXPECT_EQ(depuisRawValue<PorteeDeRecherche>(u"Tout"), std::nullopt);
    EXPECT_EQ(libelle(PorteeDeRecherche::motsCles), u"Mots-clés et tags"_s);
    EXPECT_EQ(invite(PorteeDeRecherche::lieu), u"Rechercher par lieu"_s);
    // The current language is shared state that outlives the test. The French labels above rely on
    // it being French at the start, and the last line sets it back for the tests that follow.
    definirLangueCourante(LangueInterface::allemand);
    // Checked only as different from the French, so that a translation can be reworded without
    // touching this test.
    EXPECT_NE(invite(PorteeDeRecherche::lieu), u"Rechercher par lieu"_s);
    EXPECT_NE(libelle(PorteeDeRecherche::tout), u"Tout"_s);
    definirLangueCourante(LangueInterface::francais);
}
} // namespace
