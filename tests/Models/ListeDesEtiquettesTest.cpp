// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/ListeDesEtiquettes.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "platform/Defaults/UserDefaults.h"

#include <QTemporaryDir>

#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using Couleurs = QHash<QString, CouleurDeTag>;

// The name and path are the same for each photo; only the tags differ, and they are set exactly as
// given, duplicates and blanks included.
std::shared_ptr<Photo> photoAvecTags(const QStringList& etiquettes)
{
    auto photo = std::make_shared<Photo>(u"a.jpg"_s, u"/p/a.jpg"_s, u"jpg"_s);
    photo->setEtiquettes(etiquettes);
    return photo;
}

// Each test gets a new instance, hence an empty folder and a preferences file of its own, so no
// stored tag passes from one test to the next.
struct AListeDesEtiquettes : ::testing::Test {
    QTemporaryDir dossier;
    // Declared after dossier because members are built in order: the folder must exist before its
    // path is used, and it is removed only after the preferences object is gone.
    UserDefaults defauts{dossier.path() + u"/preferences.json"_s};

    // What another start of the application would read.
    [[nodiscard]] UserDefaults relus() const { return UserDefaults(defauts.chemin()); }
};

TEST_F(AListeDesEtiquettes, createsATrimmedTagAndGivesBackTheKnownNameWhateverItsCase)
{
    ListeDesEtiquettes liste(&defauts);
    EXPECT_EQ(liste.ajouter(u"  Voyage \n"_s), u"Voyage"_s);
    // The name is already known under another case, so the stored spelling comes back and the red
    // colour is dropped; the check on couleur below confirms that Voyage still has none.
    EXPECT_EQ(liste.ajouter(u"voyage"_s, CouleurDeTag::rouge), u"Voyage"_s); // rien ne change
    EXPECT_EQ(liste.ajouter(u"VOYAGE"_s), u"Voyage"_s);
    EXPECT_EQ(liste.ajouter(u"   "_s), std::nullopt);
    EXPECT_EQ(liste.ajouter(u"Plage"_s, CouleurDeTag::bleu), u"Plage"_s);

    EXPECT_EQ(liste.noms(), (QStringList{u"Voyage"_s, u"Plage"_s}));
    // Only a tag with a colour has an entry. Voyage is absent from the map and from the stored
    // dictionary, rather than present with an empty value.
    EXPECT_EQ(liste.couleurs(), (Couleurs{{u"Plage"_s, CouleurDeTag::bleu}}));
    EXPECT_EQ(liste.couleur(u"Voyage"_s), std::nullopt);
    // Read through a second preferences object on the same path, so this proves the change reached
    // the file and not just memory.
    EXPECT_EQ(relus().stringList(u"etiquettesPerso"_s), (QStringList{u"Voyage"_s, u"Plage"_s}));
    EXPECT_EQ(relus().dictionary(u"couleursEtiquettes"_s), (QVariantMap{{u"Plage"_s, u"bleu"_s}}));
}

TEST_F(AListeDesEtiquettes, comparesNamesUpToCanonicalEquivalence)
{
    ListeDesEtiquettes liste(&defauts);
    liste.ajouter(u"Été"_s, CouleurDeTag::jaune);
    // The argument spells each accented letter as E followed by a combining acute accent. It
    // matches once composed and compared without case, yet the accent still counts, as the last
    // line of this test shows.
    EXPECT_EQ(liste.ajouter(u"E\u0301TE\u0301"_s), u"Été"_s);
    EXPECT_EQ(liste.couleur(u"E\u0301te\u0301"_s), CouleurDeTag::jaune);
    EXPECT_EQ(liste.ajouter(u"Ete"_s), u"Ete"_s); // sans accent : un autre tag
}

TEST_F(AListeDesEtiquettes, renamesInTheListTheColoursAndThePhotos)
{
    ListeDesEtiquettes liste(&defauts);
    liste.ajouter(u"Voyage"_s, CouleurDeTag::vert);
    liste.ajouter(u"Plage"_s);
    liste.ajouter(u"Mer"_s);
    const auto deuxFois = photoAvecTags({u"Voyage"_s, u"Mer"_s, u"Voyage"_s});
    const auto sansLui = photoAvecTags({u"Mer"_s});
    int ecrituresSansLui = 0;
    // The first function reads the value to watch and the second runs when that value changes.
    // Watching the photo without the tag reveals a needless write, even one that would leave its
    // tags equal.
    suivreLesChangements([&] { (void)sansLui->etiquettes(); }, [&] { ++ecrituresSansLui; });

    // The new name is trimmed before use, so the list, the colours and the photos all receive it
    // without the outer blanks.
    EXPECT_TRUE(liste.renommer(u"Voyage"_s, u" Périple "_s, {deuxFois, sansLui}));

    // The renamed tag keeps its position in the list; it is not removed and added again at the
    // end.
    EXPECT_EQ(liste.noms(), (QStringList{u"Périple"_s, u"Plage"_s, u"Mer"_s}));
    EXPECT_EQ(liste.couleurs(), (Couleurs{{u"Périple"_s, CouleurDeTag::vert}}));
    // Each occurrence is replaced where it stands, so a tag present twice on a photo stays twice
    // and the order is kept.
    EXPECT_EQ(deuxFois->etiquettes(), (QStringList{u"Périple"_s, u"Mer"_s, u"Périple"_s}));
    EXPECT_EQ(ecrituresSansLui, 0);
    EXPECT_EQ(relus().dictionary(u"couleursEtiquettes"_s), (QVariantMap{{u"Périple"_s, u"vert"_s}}));

    // Sans couleur, les couleurs ne bougent pas.
    EXPECT_TRUE(liste.renommer(u"Plage"_s, u"Sable"_s, {}));
    EXPECT_EQ(liste.couleurs(), (Couleurs{{u"Périple"_s, CouleurDeTag::vert}}));
}

TEST_F(AListeDesEtiquettes, refusesARenamingToAnotherTagEvenInAnotherCase)
{
    ListeDesEtiquettes liste(&defauts);
    liste.ajouter(u"Voyage"_s, CouleurDeTag::rouge);
    liste.ajouter(u"Plage"_s);
    const auto photo = photoAvecTags({u"Voyage"_s});

    // The first three collide with Plage, as other tags are compared without case, and the last is
    // blank once trimmed. A refusal leaves the list and the photo untouched, which is checked
    // after the loop.
    for (const QString& refuse : {u"plage"_s, u"PLAGE"_s, u"Plage"_s, u"  "_s})
        EXPECT_FALSE(liste.renommer(u"Voyage"_s, refuse, {photo})) << refuse.toStdString();
    EXPECT_FALSE(liste.renommer(u"Inconnu"_s, u"Autre"_s, {photo}));
    EXPECT_FALSE(liste.renommer(u"voyage"_s, u"Autre"_s, {photo})); // l'ancien nom se compare exactement
    EXPECT_EQ(liste.noms(), (QStringList{u"Voyage"_s, u"Plage"_s}));
    EXPECT_EQ(photo->etiquettes(), QStringList{u"Voyage"_s});

    // Changer la seule casse de son propre nom est permis, et la couleur suit.
    EXPECT_TRUE(liste.renommer(u"Voyage"_s, u"VOYAGE"_s, {photo}));
    EXPECT_EQ(liste.noms(), (QStringList{u"VOYAGE"_s, u"Plage"_s}));
    EXPECT_EQ(liste.couleur(u"VOYAGE"_s), CouleurDeTag::rouge);
    // Colours are looked up with case, unlike the check for known names in ajouter. After the
    // renaming the old spelling therefore finds nothing, which also proves the entry was moved and
    // not copied.
    EXPECT_EQ(liste.couleur(u"Voyage"_s), std::nullopt);
    EXPECT_EQ(photo->etiquettes(), QStringList{u"VOYAGE"_s});
}

TEST_F(AListeDesEtiquettes, deletesATagEverywhereEvenWhenMissingFromTheList)
{
    ListeDesEtiquettes liste(&defauts);
    liste.ajouter(u"Voyage"_s);
    liste.ajouter(u"Plage"_s);
    // A colour can be given to a name the list does not hold. This prepares the case where
    // deletion has to clean the colours and the photos although the list has nothing to remove.
    liste.definirCouleur(CouleurDeTag::gris, u"Orphelin"_s); // une couleur sans tag
    const auto photo = photoAvecTags({u"Orphelin"_s, u"Plage"_s, u"Orphelin"_s, u"orphelin"_s});

    liste.supprimer(u"Orphelin"_s, {photo});
    EXPECT_EQ(liste.noms(), (QStringList{u"Voyage"_s, u"Plage"_s}));
    EXPECT_TRUE(liste.couleurs().isEmpty());
    // Both exact occurrences go, while the lower-case orphelin stays: deletion compares with case,
    // so it does not touch a tag that differs only by its capitals.
    EXPECT_EQ(photo->etiquettes(), (QStringList{u"Plage"_s, u"orphelin"_s}));

    liste.supprimer(u"Voyage"_s, {photo});
    EXPECT_EQ(liste.noms(), QStringList{u"Plage"_s});
    EXPECT_EQ(relus().stringList(u"etiquettesPerso"_s), QStringList{u"Plage"_s});
}

TEST_F(AListeDesEtiquettes, completesTheListWithThePhotosTagsComparedExactly)
{
    ListeDesEtiquettes liste(&defauts);
    liste.ajouter(u"Paris"_s);
    // Names are taken from the photos as they stand, in the order first met: paris is new, Paris
    // is known, " Lyon" is new and keeps its leading blank, and the second paris is already there.
    // ajouter would have trimmed the one and merged the other.
    liste.ajouterManquantes({photoAvecTags({u"paris"_s, u"Paris"_s}), photoAvecTags({u" Lyon"_s, u"paris"_s})});
    EXPECT_EQ(liste.noms(), (QStringList{u"Paris"_s, u"paris"_s, u" Lyon"_s}));
    EXPECT_EQ(relus().stringList(u"etiquettesPerso"_s), (QStringList{u"Paris"_s, u"paris"_s, u" Lyon"_s}));

    // Rien de nouveau : rien n'est écrit.
    defauts.remove(u"etiquettesPerso"_s);
    // The stored key was removed behind the back of the list, which still holds its names in
    // memory. A write would bring the key back, so its absence afterwards proves that nothing was
    // written.
    liste.ajouterManquantes({photoAvecTags({u"Paris"_s})});
    EXPECT_FALSE(relus().contains(u"etiquettesPerso"_s));
}

TEST_F(AListeDesEtiquettes, announcesOnlyRealChanges)
{
    ListeDesEtiquettes liste(&defauts);
    liste.ajouter(u"Voyage"_s, CouleurDeTag::rouge);
    int nomsChanges = 0;
    int couleursChangees = 0;
    // Watching starts after the first tag is created, so that creation is not counted. Names and
    // colours are watched apart because a change to one must not announce the other.
    suivreLesChangements([&] { (void)liste.noms(); }, [&] { ++nomsChanges; });
    suivreLesChangements([&] { (void)liste.couleurs(); }, [&] { ++couleursChangees; });

    liste.ajouter(u"voyage"_s);                             // déjà là
    liste.definirCouleur(CouleurDeTag::rouge, u"Voyage"_s); // même couleur
    liste.ajouterManquantes({photoAvecTags({u"Voyage"_s})});
    EXPECT_EQ(nomsChanges, 0);
    EXPECT_EQ(couleursChangees, 0);

    // A new colour for an existing tag alters the colours alone, so the counter of names has to
    // stay at zero.
    liste.definirCouleur(CouleurDeTag::bleu, u"Voyage"_s);
    EXPECT_EQ(nomsChanges, 0);
    EXPECT_EQ(couleursChangees, 1);
    liste.ajouter(u"Mer"_s);
    EXPECT_EQ(nomsChanges, 1);
}

TEST_F(AListeDesEtiquettes, readsBackWhatItWrote)
{
    {
        // The inner block destroys the first list before the second is built, so the names and
        // colours can reach the second only through the shared preferences.
        ListeDesEtiquettes liste(&defauts);
        liste.ajouter(u"Voyage"_s, CouleurDeTag::violet);
        liste.ajouter(u"Plage"_s, CouleurDeTag::orange);
    }
    ListeDesEtiquettes relue(&defauts);
    EXPECT_EQ(relue.noms(), (QStringList{u"Voyage"_s, u"Plage"_s}));
    EXPECT_EQ(relue.couleurs(), (Couleurs{{u"Voyage"_s, CouleurDeTag::violet}, {u"Plage"_s, CouleurDeTag::orange}}));
}

// A colour dictionary with one value of the wrong type used to read as no colours at all, and
// the next change then wrote that emptiness over every stored colour.
TEST_F(AListeDesEtiquettes, losesOnlyUnreadableColoursAndKeepsTheOthers)
{
    defauts.set(u"etiquettesPerso"_s, QStringList{u"Voyage"_s, u"Plage"_s});
    // Two of the six entries can be read. Plage holds a number, Ciel an unknown colour, Mer a
    // known colour in the wrong case and Nuit a nested dictionary. Orphelin is kept although no
    // listed tag bears that name.
    defauts.set(u"couleursEtiquettes"_s,
        QVariantMap{{u"Voyage"_s, u"rouge"_s}, {u"Plage"_s, qint64(3)}, {u"Ciel"_s, u"pink"_s}, {u"Mer"_s, u"Bleu"_s},
            {u"Nuit"_s, QVariantMap{{u"x"_s, u"gris"_s}}}, {u"Orphelin"_s, u"gris"_s}});

    ListeDesEtiquettes liste(&defauts);
    EXPECT_EQ(liste.couleurs(), (Couleurs{{u"Voyage"_s, CouleurDeTag::rouge}, {u"Orphelin"_s, CouleurDeTag::gris}}));

    // Adding a coloured tag rewrites the whole dictionary from memory. The two readable colours
    // survive beside the new one, and the four unreadable entries leave the file at this point.
    liste.ajouter(u"Montagne"_s, CouleurDeTag::vert);
    EXPECT_EQ(relus().dictionary(u"couleursEtiquettes"_s),
        (QVariantMap{{u"Voyage"_s, u"rouge"_s}, {u"Orphelin"_s, u"gris"_s}, {u"Montagne"_s, u"vert"_s}}));
    EXPECT_EQ(relus().stringList(u"etiquettesPerso"_s), (QStringList{u"Voyage"_s, u"Plage"_s, u"Montagne"_s}));
}

TEST_F(AListeDesEtiquettes, readsAMissingOrWronglyTypedListOfNamesAsEmpty)
{
    // A lone text is not taken as a list of one name, and a list is not taken as a dictionary:
    // either wrong type reads as empty.
    defauts.set(u"etiquettesPerso"_s, u"Voyage"_s);
    defauts.set(u"couleursEtiquettes"_s, QStringList{u"rouge"_s});
    ListeDesEtiquettes liste(&defauts);
    EXPECT_TRUE(liste.noms().isEmpty());
    EXPECT_TRUE(liste.couleurs().isEmpty());
}

TEST(CouleurDeTag, hasExactRawValuesAndTranslatedLabels)
{
    EXPECT_EQ(tousLesCas<CouleurDeTag>().size(), 7u);
    // Each value must survive the trip to its raw text and back, since that text is what the
    // preferences store.
    for (const CouleurDeTag couleur : tousLesCas<CouleurDeTag>())
        EXPECT_EQ(depuisRawValue<CouleurDeTag>(rawValue(couleur)), couleur);
    EXPECT_EQ(rawValue(CouleurDeTag::violet), u"violet"_s);
    // Raw texts are matched with case, which is why the entry "Bleu" is unreadable in the stored
    // colours tested above.
    EXPECT_EQ(depuisRawValue<CouleurDeTag>(u"Rouge"), std::nullopt);
    EXPECT_EQ(depuisRawValue<CouleurDeTag>(u"pink"), std::nullopt);

    EXPECT_EQ(libelle(CouleurDeTag::jaune), u"Jaune"_s);
    const SousLInterface sousLInterface(LangueInterface::anglais);
    EXPECT_EQ(libelle(CouleurDeTag::jaune), u"Yellow"_s);
}

TEST(NomDEtiquette, isTrimmedOfBlanksAndLineEnds)
{
    // Only the ends are cleaned: the inner blank and the apostrophe remain. A text with nothing
    // left gives no value rather than an empty name, which lets callers refuse it.
    EXPECT_EQ(nettoyerNomDEtiquette(u" \tVoyage d'été\n"_s), u"Voyage d'été"_s);
    EXPECT_EQ(nettoyerNomDEtiquette(u" \n "_s), std::nullopt);
    EXPECT_EQ(nettoyerNomDEtiquette(QString()), std::nullopt);
}

TEST(TexteDuGlisser, carriesTheIdentifiersThereAndBackInOrder)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    // The same identifier is passed twice on purpose: the text keeps both order and repeats, so
    // decoding gives the list back unchanged.
    const QString texte = encoderPhotosGlissees({b, a, b});
    EXPECT_EQ(texte,
        u"pictavo-photos:"_s + b.toString(QUuid::WithoutBraces).toUpper() + u","_s
            + a.toString(QUuid::WithoutBraces).toUpper() + u","_s + b.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(decoderPhotosGlissees(texte), (QList<QUuid>{b, a, b}));
}

TEST(TexteDuGlisser, decodesOnlyWellFormedIdentifiersAfterThePrefix)
{
    const QString id = u"6F1C3A2B-0D4E-4F5A-8B9C-0123456789AB"_s;
    const QUuid uuid = QUuid::fromString(id);
    struct Cas {
        QString texte;
        // No value means that the text is not a usable drop. An empty list is never expected here,
        // so a receiver has one single case to reject.
        std::optional<QList<QUuid>> attendu;
    };
    // After the exact prefix the text is cut at commas and unreadable pieces are skipped: ",,id"
    // gives one identifier and "id,x,id" gives two. When no piece is readable the result is no
    // value, which also covers an encoded empty list.
    const Cas cas[] = {
        {encoderPhotosGlissees({}), std::nullopt},
        {u"pictavo-photos:"_s, std::nullopt},
        {u"pictavo-photos:pas-un-id,123"_s, std::nullopt},
        {u"pictavo-photos:,,"_s + id, QList<QUuid>{uuid}},
        {u"pictavo-photos:"_s + id.toLower(), QList<QUuid>{uuid}},
        {u"pictavo-photos: "_s + id, std::nullopt},          // rien n'est rogné
        {u"pictavo-photos:{"_s + id + u"}"_s, std::nullopt}, // accolades refusées
        {u"pictavo-photos:"_s + id + u",x,"_s + id, QList<QUuid>{uuid, uuid}},
        {u"glisser pictavo-photos:"_s + id, std::nullopt}, // préfixe ailleurs qu'au début
        {u"PICTAVO-PHOTOS:"_s + id, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(decoderPhotosGlissees(c.texte), c.attendu) << c.texte.toStdString();
}
} // namespace
