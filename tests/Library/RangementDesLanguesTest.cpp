// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/RangementDesLangues.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/CouperAuMot.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using L = MetadataLanguage;
using RangementDesLangues::Fiches17;

namespace {

// Exercises the sorting of captions, titles, descriptions and keywords out of the English fields
// into those of the language they are written in. The first tests work on plain Fiches17 values,
// passed through the local helpers fiches and ranger, and compare the result with the input to
// show that nothing moved. The later ones start from a Photo: a sheet is read from it and written
// back with appliquer, or the record is changed directly by rangerALImport and
// retirerLesDoublonsDeLangue. The sample captions below are full sentences shared by the tests,
// one per language.
const QString legendeAllemande = u"Die Kinder spielen am Strand mit dem Hund"_s;
const QString legendeEspagnole
    = u"Los pescadores reparan sus redes en el muelle mientras las gaviotas vuelan sobre el puerto viejo de la ciudad"_s;
const QString legendeChinoise = u"一位渔民在码头上修补渔网，海鸥在他头顶盘旋。"_s;
const QString legendeAnglaise = u"Children playing on the beach with their dog"_s;

// Builds a sheet with an entry, even if empty, for each additional language. That is the shape a
// Fiches17 read from a Photo has, and it lets whole values be compared with EXPECT_EQ.
Fiches17 fiches(const QString& legende, const QString& titre = {})
{
    Fiches17 f;
    f.legende = legende;
    f.titre = titre;
    for (const L langue : languesSupplementaires)
        f.autres.insert(langue, FicheDeLangue{});
    return f;
}

// Sorts with a new recognition cache on each call, so no case depends on what an earlier one
// recognised. The optional arguments are an expected English title and the caption that the file
// marks as English.
Fiches17 ranger(const Fiches17& f, const QString& titreAnglais = {}, const QString& legendeMarquee = {})
{
    RangementDesLangues::CacheDeReconnaissance cache;
    return RangementDesLangues::ranger(f, titreAnglais, legendeMarquee, cache);
}

std::shared_ptr<Photo> nouvellePhoto()
{
    return std::make_shared<Photo>(u"a.jpg"_s, u"/photos/a.jpg"_s, u"jpg"_s);
}

TEST(RangementDesLangues, movesAForeignCaptionIntoTheEmptySheetOfItsLanguage)
{
    const Fiches17 rangees = ranger(fiches(legendeAllemande));
    EXPECT_TRUE(rangees.legende.isEmpty());
    EXPECT_EQ(rangees.autres.value(L::allemand).legende, legendeAllemande);

    // The German sheet already has a caption: it is not overwritten, and the one in the English
    // field is not dropped either, so the whole value comes back unchanged.
    Fiches17 occupee = fiches(legendeAllemande);
    occupee.autres[L::allemand].legende = u"Hunde am Meer"_s;
    EXPECT_EQ(ranger(occupee), occupee);

    // Le fichier la marque comme anglaise : elle reste.
    EXPECT_EQ(ranger(fiches(legendeAllemande), {}, legendeAllemande), fiches(legendeAllemande));
    EXPECT_EQ(ranger(fiches(legendeAnglaise)), fiches(legendeAnglaise));

    const Fiches17 chinoises = ranger(fiches(legendeChinoise));
    EXPECT_EQ(chinoises.autres.value(L::chinois).legende, legendeChinoise);
}

TEST(RangementDesLangues, movesATitleThatRepeatsTheCaptionAlongWithIt)
{
    // The title is the start of the caption, cut at a word within 64 characters. It is not equal
    // to the caption, yet it counts as repeating it and follows it.
    const QString titre = couperAuMot(legendeEspagnole, 64);
    // Guards the case itself: if the cut left the caption whole, the test would only cover a title
    // identical to the caption.
    ASSERT_LT(titre.size(), legendeEspagnole.size());
    const Fiches17 rangees = ranger(fiches(legendeEspagnole, titre));
    EXPECT_TRUE(rangees.legende.isEmpty());
    EXPECT_TRUE(rangees.titre.isEmpty());
    EXPECT_EQ(rangees.autres.value(L::espagnol).legende, legendeEspagnole);
    EXPECT_EQ(rangees.autres.value(L::espagnol).titre, titre);

    // Un titre déjà en place dans la fiche n'est pas écrasé.
    Fiches17 occupee = fiches(legendeEspagnole, titre);
    occupee.autres[L::espagnol].titre = u"El puerto"_s;
    const Fiches17 rangeeOccupee = ranger(occupee);
    EXPECT_EQ(rangeeOccupee.titre, titre);
    EXPECT_EQ(rangeeOccupee.autres.value(L::espagnol).titre, u"El puerto"_s);
}

TEST(RangementDesLangues, movesAForeignTitleBesideAnEnglishCaptionOnlyWhenExpected)
{
    const QString titre = u"Der Hund spielt mit dem Hasen im Garten"_s;
    // Without an expected English title, a German title beside an English caption stays where it
    // is.
    EXPECT_EQ(ranger(fiches(legendeAnglaise, titre)), fiches(legendeAnglaise, titre));

    // Same sheet, but now an English title is given: the German one leaves the English field for
    // its own sheet. The caption does not move, and the given title is not written in by ranger,
    // which leaves the field empty.
    const Fiches17 attendu = ranger(fiches(legendeAnglaise, titre), u"Dog playing with a hare in the garden"_s);
    EXPECT_TRUE(attendu.titre.isEmpty());
    EXPECT_EQ(attendu.autres.value(L::allemand).titre, titre);
    EXPECT_EQ(attendu.legende, legendeAnglaise);

    // Seul, sans autre légende, un titre sûrement allemand va dans sa langue.
    const Fiches17 seul = ranger(fiches({}, titre));
    EXPECT_EQ(seul.autres.value(L::allemand).titre, titre);
}

TEST(RangementDesLangues, movesChineseKeywordsReadFromTheFileIntoTheChineseSheet)
{
    Fiches17 f = fiches({});
    // The words moved are those both present in the English list and read from the file.
    f.motsCles = {u"sunset"_s, u"海滩"_s, u"日落"_s, u"港口"_s};
    // The order of this list decides the order of the result, and 灯塔, read from the file but no
    // longer among the keywords, is not brought back.
    f.motsLus = {u"日落"_s, u"港口"_s, u"海滩"_s, u"灯塔"_s};
    f.autres[L::chinois].motsCles = {u"风景"_s, u"港口"_s};
    const Fiches17 rangees = ranger(f);
    EXPECT_EQ(rangees.motsCles, QStringList{u"sunset"_s});
    // The moved words come first, in the order read: 日落, 港口, 海滩. The words already in the sheet
    // follow, without repeating 港口, which leaves 风景 at the end.
    EXPECT_EQ(rangees.autres.value(L::chinois).motsCles, (QStringList{u"日落"_s, u"港口"_s, u"海滩"_s, u"风景"_s}));

    // The words read from the file now mix Chinese and English, so the Chinese one stays too.
    // Above, "sunset" was among the keywords but not among the words read, which were entirely
    // Chinese.
    Fiches17 melange = fiches({});
    melange.motsCles = {u"海滩"_s, u"beach"_s};
    melange.motsLus = {u"海滩"_s, u"Beach"_s};
    EXPECT_EQ(ranger(melange), melange);

    // Les mots clés français restent anglais pour ce rangement.
    Fiches17 francais = fiches({});
    francais.motsCles = {u"coucher de soleil"_s, u"plage"_s, u"port de pêche"_s};
    francais.motsLus = francais.motsCles;
    EXPECT_EQ(ranger(francais), francais);
}

TEST(RangementDesLangues, readsASheetOnThePhotoAndWritesItFieldByField)
{
    auto photo = nouvellePhoto();
    photo->setCaptionEN(legendeAllemande);
    photo->setTitre(u"Am Strand"_s);
    photo->setTagsEN({u"Strand"_s});
    photo->setImportedTags({u"Strand"_s});
    photo->setCaptionFR(u"Enfants sur la plage"_s);
    photo->setTitreChinois(u"海滩"_s);

    // The English fields of the photo become the main fields of the sheet, and the imported tags
    // become motsLus.
    const Fiches17 avant(*photo);
    EXPECT_EQ(avant.legende, legendeAllemande);
    EXPECT_EQ(avant.titre, u"Am Strand"_s);
    EXPECT_EQ(avant.motsCles, QStringList{u"Strand"_s});
    EXPECT_EQ(avant.motsLus, QStringList{u"Strand"_s});
    EXPECT_EQ(avant.legendeFR, u"Enfants sur la plage"_s);
    // French is not one of these keys: it has fields of its own, such as legendeFR.
    EXPECT_EQ(avant.autres.keys(), (QList<L>{L::allemand, L::espagnol, L::chinois}));
    EXPECT_EQ(avant.autres.value(L::chinois).titre, u"海滩"_s);
    EXPECT_TRUE(avant.autres.value(L::allemand).estVide());

    Fiches17 apres = avant;
    apres.legende.clear();
    apres.autres[L::allemand].legende = legendeAllemande;
    // This change and the next one to legendeFR must have no effect: appliquer leaves the imported
    // tags and the French caption of the photo as they were, as checked below.
    apres.motsLus = {u"ignoré"_s};
    apres.legendeFR = u"ignorée"_s;
    RangementDesLangues::appliquer(*photo, avant, apres);
    EXPECT_TRUE(photo->captionEN().isEmpty());
    EXPECT_EQ(photo->legendeAllemand(), legendeAllemande);
    EXPECT_EQ(photo->titreChinois(), u"海滩"_s);
    EXPECT_EQ(photo->importedTags(), QStringList{u"Strand"_s});
    EXPECT_EQ(photo->captionFR(), u"Enfants sur la plage"_s);
    // Reading the photo again gives the same language sheets, so the German caption was added
    // without losing the Chinese title.
    EXPECT_EQ(Fiches17(*photo).autres, apres.autres);

    // Rien ne change quand les deux fiches sont égales : les octets partagés restent tels quels.
    const QByteArray octets = photo->autresLangues();
    RangementDesLangues::appliquer(*photo, apres, apres);
    EXPECT_EQ(photo->autresLangues(), octets);
}

TEST(RangementDesLangues, takesFrenchAsADestinationLikeTheOthersAtImport)
{
    auto photo = nouvellePhoto();
    photo->setCaptionEN(u"Coucher de soleil sur le vieux port de Marseille"_s);
    photo->setDescriptionEN(u"Des bateaux de pêche rentrent au port pendant que le soleil se couche"_s);
    photo->setTitre(u"Coucher de soleil sur le vieux port"_s);
    photo->setTagsEN({u"coucher de soleil"_s, u"vieux port"_s, u"bateaux de pêche"_s});
    photo->setTagsFR({u"Coucher de soleil"_s, u"mer"_s});
    // No caption is passed as read from the file, and none as marked English. Unlike ranger, which
    // leaves French keywords in place, the import moves them as well.
    RangementDesLangues::rangerALImport(*photo, std::nullopt, {}, {});
    EXPECT_TRUE(photo->captionEN().isEmpty());
    EXPECT_EQ(photo->captionFR(), u"Coucher de soleil sur le vieux port de Marseille"_s);
    EXPECT_TRUE(photo->descriptionEN().isEmpty());
    EXPECT_EQ(photo->descriptionFR(), u"Des bateaux de pêche rentrent au port pendant que le soleil se couche"_s);
    EXPECT_TRUE(photo->titre().isEmpty());
    EXPECT_EQ(photo->titreFR(), u"Coucher de soleil sur le vieux port"_s);
    EXPECT_TRUE(photo->tagsEN().isEmpty());
    // The moved tags come first and keep their form. "Coucher de soleil", already in the French
    // list, differs only by its capital and is dropped, then "mer" is added.
    EXPECT_EQ(photo->tagsFR(), (QStringList{u"coucher de soleil"_s, u"vieux port"_s, u"bateaux de pêche"_s, u"mer"_s}));
}

TEST(RangementDesLangues, movesATitleAfterTheCaptionReadAtImport)
{
    auto photo = nouvellePhoto();
    const QString titre = couperAuMot(legendeEspagnole, 64);
    photo->setCaptionEN(legendeEspagnole);
    photo->setTitre(titre);
    // The keywords are in another language than the caption: they go to the Chinese sheet while
    // caption and title go to the Spanish one.
    photo->setTagsEN({u"海滩"_s, u"日落"_s});
    RangementDesLangues::rangerALImport(*photo, legendeEspagnole, {}, {});
    EXPECT_TRUE(photo->captionEN().isEmpty());
    EXPECT_EQ(photo->legendeEspagnol(), legendeEspagnole);
    EXPECT_TRUE(photo->titre().isEmpty());
    EXPECT_EQ(photo->titreEspagnol(), titre);
    EXPECT_TRUE(photo->tagsEN().isEmpty());
    EXPECT_EQ(photo->motsClesChinois(), (QStringList{u"海滩"_s, u"日落"_s}));

    // Une légende que le fichier marque comme anglaise reste en place, et son titre avec elle.
    auto marquee = nouvellePhoto();
    marquee->setCaptionEN(legendeEspagnole);
    marquee->setTitre(titre);
    // The last argument equals the caption, which is what marks it as English here.
    RangementDesLangues::rangerALImport(*marquee, legendeEspagnole, {}, legendeEspagnole);
    EXPECT_EQ(marquee->captionEN(), legendeEspagnole);
    EXPECT_EQ(marquee->titre(), titre);
}

TEST(RangementDesLangues, keepsAnEnglishFrenchDuplicateInTheLanguageOfItsCaption)
{
    const QString francaise = u"Coucher de soleil sur le port de Marseille"_s;
    auto photo = nouvellePhoto();
    photo->setCaptionEN(francaise);
    photo->setCaptionFR(francaise);
    photo->setTitre(u"Sunset"_s);
    // "Sunset" and "sunset!" count as the same title: case and punctuation do not matter when
    // looking for duplicates.
    photo->setTitreFR(u"sunset!"_s);
    photo->setTagsEN({u"port"_s, u"Marseille"_s});
    // The same words as the English tags, in another order and case and with one repeated, still
    // make a duplicate. The French list then stays as it is, with its three entries.
    photo->setTagsFR({u"marseille"_s, u"Port"_s, u"port"_s});
    EXPECT_TRUE(RangementDesLangues::retirerLesDoublonsDeLangue(*photo));
    EXPECT_TRUE(photo->captionEN().isEmpty());
    EXPECT_EQ(photo->captionFR(), francaise);
    EXPECT_TRUE(photo->titre().isEmpty()); // la décision de la légende vaut pour le titre
    EXPECT_EQ(photo->titreFR(), u"sunset!"_s);
    EXPECT_TRUE(photo->tagsEN().isEmpty());
    EXPECT_EQ(photo->tagsFR().size(), 3);

    const QString anglaise = u"Sunset over the old harbour of Marseille"_s;
    auto autre = nouvellePhoto();
    autre->setCaptionEN(anglaise);
    autre->setCaptionFR(anglaise);
    // These titles differ by a word, so they are no duplicate: the French one survives although
    // the French caption is removed.
    autre->setTitre(u"Vieux port"_s);
    autre->setTitreFR(u"Le vieux port"_s);
    EXPECT_TRUE(RangementDesLangues::retirerLesDoublonsDeLangue(*autre));
    EXPECT_EQ(autre->captionEN(), anglaise);
    EXPECT_TRUE(autre->captionFR().isEmpty());
    EXPECT_EQ(autre->titreFR(), u"Le vieux port"_s);

    // Une légende allemande en double ne décide de rien, pas même pour le titre.
    auto allemande = nouvellePhoto();
    allemande->setCaptionEN(legendeAllemande);
    allemande->setCaptionFR(legendeAllemande);
    allemande->setTitre(u"Coucher de soleil sur le port"_s);
    allemande->setTitreFR(u"Coucher de soleil sur le port"_s);
    // False reports that nothing was removed.
    EXPECT_FALSE(RangementDesLangues::retirerLesDoublonsDeLangue(*allemande));
    EXPECT_EQ(allemande->titre(), u"Coucher de soleil sur le port"_s);
}

TEST(RangementDesLangues, keepsTheFirstFormWhenAddingWithoutDuplicates)
{
    // "plage" and "MER" match the existing words whatever their case. "Sable" is new and is added,
    // after which "sable" matches it.
    EXPECT_EQ(ajouterSansDoublon({u"Plage"_s, u"mer"_s}, {u"plage"_s, u"Sable"_s, u"MER"_s, u"sable"_s}),
        (QStringList{u"Plage"_s, u"mer"_s, u"Sable"_s}));
    // The second form writes its accents as combining characters. It still equals "Été", and
    // duplicates within the added words are found even when the starting list is empty.
    EXPECT_EQ(ajouterSansDoublon({}, {u"Été"_s, u"e\u0301te\u0301"_s}), QStringList{u"Été"_s});
}

} // namespace
