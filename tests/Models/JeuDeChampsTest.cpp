// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Reglages/JeuDeChamps.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// Checks the field sets that say which XMP fields to write, in which language and with which
// separator, and above all how stored JSON is read. A table of stored objects goes through
// JeuDeChamps::depuisJson, which brings older forms up to version 2. Further tests read whole
// lists with lireJeuxDeChamps, where a bad item is skipped and its index noted, and check that
// ecrireJeuxDeChamps gives back the same sets. The last ones cover field order, language order and
// the exact names of the enumerations.
static void PrintTo(const QStringList& liste, std::ostream* flux)
{
    *flux << '[' << liste.join(u", "_s).toStdString() << ']';
}

namespace {
const QString idStocke = u"1F0C6A52-3B7E-4C1D-9A8B-2E5F6D7C8B9A"_s;

// Added to an old set without a name, after the fields it already had. The order is the one
// expected in the result, so it matters.
const QStringList huitChampsAjoutes{u"photoshop:Source"_s, u"Iptc4xmpCore:CountryCode"_s, u"plus:ModelReleaseStatus"_s,
    u"plus:PropertyReleaseStatus"_s, u"Iptc4xmpCore:IntellectualGenre"_s, u"photoshop:Category"_s,
    u"photoshop:SupplementalCategories"_s, u"Iptc4xmpExt:DigitalSourceType"_s};

struct FormeStockee {
    const char* cas;
    QByteArray element;
    QString nom;
    // An old set is put in declaration order and loses unknown names; a named one that holds
    // Credit also gains Source, so [Credit, title] gives [title, Credit, Source]. A set already at
    // version 2 keeps its list untouched, with its order, its unknown names and its duplicates.
    QStringList noms;
    // The old value "lesDeux" reads as French. A missing, unknown or wrongly typed value gives
    // English, and case counts: "Francais" is unknown.
    LangueEcrite langue;
    QString separateur;
};

void PrintTo(const FormeStockee& f, std::ostream* flux)
{
    *flux << f.cas;
}

class AStoredFieldSet : public ::testing::TestWithParam<FormeStockee> {};

TEST_P(AStoredFieldSet, readsAsVersion2)
{
    const FormeStockee& f = GetParam();
    const std::optional<JeuDeChamps> jeu = JeuDeChamps::depuisJson(QJsonDocument::fromJson(f.element).object());
    // The value is dereferenced below, so a refused object has to end the test here.
    ASSERT_TRUE(jeu.has_value());
    EXPECT_EQ(jeu->nom, f.nom);
    EXPECT_EQ(jeu->noms, f.noms);
    EXPECT_EQ(jeu->langue, f.langue);
    EXPECT_EQ(jeu->separateur, f.separateur);
    EXPECT_EQ(jeu->version, 2);
    // A stored object without an identifier still gets one.
    EXPECT_FALSE(jeu->id.isNull());
    // Only the rows that store the identifier can expect it back. Upper case is applied first
    // because one row stores it in lower case, which must read as the same QUuid.
    if (f.element.toUpper().contains(idStocke.toLatin1())) {
        EXPECT_EQ(jeu->id, QUuid::fromString(idStocke));
    }
}

// Only a whole number of 2 or more counts as the new form: 7.0 is read that way and brought back
// to 2, while a missing version, 1, the string "2" and 2.5 are all treated as old. Null members
// count as absent, and a missing separator gives "/".
INSTANTIATE_TEST_SUITE_P(JeuDeChamps, AStoredFieldSet,
    ::testing::Values(
        FormeStockee{"ancienJeuNommeGagneLaSourceAvecLeCredit",
            R"({"nom":"Agence","noms":["photoshop:Credit","dc:title"],"langue":"lesDeux"})", u"Agence"_s,
            {u"dc:title"_s, u"photoshop:Credit"_s, u"photoshop:Source"_s}, LangueEcrite::francais, u"/"_s},
        FormeStockee{"ancienJeuNommeSansCreditNeGagneRien",
            R"({"nom":"Agence","noms":["dc:subject","dc:title"],"version":1})", u"Agence"_s,
            {u"dc:title"_s, u"dc:subject"_s}, LangueEcrite::anglais, u"/"_s},
        FormeStockee{"ancienJeuParDefautGagneLesHuitChamps",
            R"({"nom":"","noms":["dc:title","photoshop:Credit"],"separateur":";"})", QString(),
            QStringList{u"dc:title"_s, u"photoshop:Credit"_s} + huitChampsAjoutes, LangueEcrite::anglais, u";"_s},
        FormeStockee{"ancienJeuSansAucuneCle", R"({})", QString(), huitChampsAjoutes, LangueEcrite::anglais, u"/"_s},
        FormeStockee{"ancienJeuPerdSesNomsInconnus",
            R"({"id":")" + idStocke.toLatin1() + R"(","nom":"A","noms":["dc:title","xmp:Rating"],"version":"2"})",
            u"A"_s, {u"dc:title"_s}, LangueEcrite::anglais, u"/"_s},
        FormeStockee{"version2GardeSesNomsTelsQuels",
            R"({"id":")" + idStocke.toLower().toLatin1()
                + R"(","nom":"","noms":["photoshop:Credit","dc:title","xmp:Rating","dc:title"],"langue":"chinois","separateur":",","version":2})",
            QString(), {u"photoshop:Credit"_s, u"dc:title"_s, u"xmp:Rating"_s, u"dc:title"_s}, LangueEcrite::chinois,
            u","_s},
        FormeStockee{"versionFutureRameneeA2", R"({"nom":"B","noms":["dc:title"],"langue":"allemand","version":7.0})",
            u"B"_s, {u"dc:title"_s}, LangueEcrite::allemand, u"/"_s},
        FormeStockee{"versionFractionnaireTraiteeCommeAbsente",
            R"({"nom":"B","noms":["photoshop:Credit"],"version":2.5})", u"B"_s,
            {u"photoshop:Credit"_s, u"photoshop:Source"_s}, LangueEcrite::anglais, u"/"_s},
        FormeStockee{"langueEtSeparateurMalTypesPrennentLeurDefaut",
            R"({"nom":"C","noms":[],"langue":3,"separateur":false,"version":2})", u"C"_s, {}, LangueEcrite::anglais,
            u"/"_s},
        FormeStockee{"langueInconnueDonneLAnglais", R"({"nom":"C","langue":"Francais","version":2})", u"C"_s, {},
            LangueEcrite::anglais, u"/"_s},
        FormeStockee{"membresNulsCommeAbsents", R"({"id":null,"nom":null,"noms":null,"version":2})", QString(), {},
            LangueEcrite::anglais, u"/"_s}),
    [](const ::testing::TestParamInfo<FormeStockee>& info) { return std::string(info.param.cas); });

TEST(JeuDeChamps, skipsAnUnreadableItemAndKeepsTheOthers)
{
    // Items 0 and 7 are good. The others have, in order, a bad identifier, a numeric name, a
    // string in place of the list, a number inside the list, an identifier in braces, and a string
    // in place of the object. The braces need their own refusal, since QUuid::fromString accepts
    // them.
    const QByteArray donnees = R"([{"id":")" + idStocke.toLatin1()
        + R"(","nom":"Bon","noms":["dc:title"],"version":2},)"
          R"({"id":"pas-un-uuid","nom":"Mauvais id"},)"
          R"({"nom":42},)"
          R"({"noms":"dc:title"},)"
          R"({"noms":["dc:title",3]},)"
          R"({"id":"{)"
        + idStocke.toLatin1()
        + R"(}"},)"
          R"("pas un objet",)"
          R"({"nom":"Ancien","noms":["photoshop:Credit"]}])";
    const LectureDesJeuxDeChamps lecture = lireJeuxDeChamps(donnees);
    EXPECT_FALSE(lecture.illisible);
    // Skipped items make the reading incomplete without making it unreadable.
    EXPECT_FALSE(lecture.complete());
    EXPECT_EQ(lecture.elementsIgnores, (QList<qsizetype>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(lecture.jeux.size(), 2);
    EXPECT_EQ(lecture.jeux.at(0).id, QUuid::fromString(idStocke));
    EXPECT_EQ(lecture.jeux.at(0).nom, u"Bon"_s);
    EXPECT_EQ(lecture.jeux.at(1).nom, u"Ancien"_s);
    // The update of old sets applies to items of a list too: Credit brings Source with it.
    EXPECT_EQ(lecture.jeux.at(1).noms, (QStringList{u"photoshop:Credit"_s, u"photoshop:Source"_s}));
}

TEST(JeuDeChamps, cannotReadDataThatIsNotAnArray)
{
    // No bytes at all is unreadable, unlike "[]" below, which is a complete reading of an empty
    // list.
    for (const QByteArray& donnees : {QByteArray(), QByteArray("{}"), QByteArray("[{"), QByteArray("texte")}) {
        const LectureDesJeuxDeChamps lecture = lireJeuxDeChamps(donnees);
        EXPECT_TRUE(lecture.illisible) << donnees.constData();
        EXPECT_TRUE(lecture.jeux.isEmpty());
    }
    const LectureDesJeuxDeChamps vide = lireJeuxDeChamps("[]");
    EXPECT_TRUE(vide.complete());
    EXPECT_TRUE(vide.jeux.isEmpty());
}

TEST(JeuDeChamps, readsTheWrittenSetsBackUnchanged)
{
    JeuDeChamps nomme(u"Agence / AFP"_s, {ChampXMP::legende, ChampXMP::titre}, LangueEcrite::espagnol, u";"_s);
    // Appended directly to noms, this name belongs to no ChampXMP. It must survive the round trip
    // because the set is written at version 2.
    nomme.noms.append(u"xmp:Rating"_s);
    const QList<JeuDeChamps> jeux{JeuDeChamps::parDefaut(), nomme};
    const QByteArray donnees = ecrireJeuxDeChamps(jeux);
    const LectureDesJeuxDeChamps lecture = lireJeuxDeChamps(donnees);
    EXPECT_TRUE(lecture.complete());
    EXPECT_EQ(lecture.jeux, jeux);
}

TEST(JeuDeChamps, writesItsIdentifierInUpperCaseWithoutBraces)
{
    JeuDeChamps jeu = JeuDeChamps::parDefaut();
    // A QUuid does not remember the case it was read from, so the upper case expected below comes
    // from versJson; QUuid::toString would give lower case and braces.
    jeu.id = QUuid::fromString(idStocke.toLower());
    const QJsonObject objet = jeu.versJson();
    EXPECT_EQ(objet.value(u"id"_s).toString(), idStocke);
    EXPECT_EQ(objet.value(u"langue"_s).toString(), u"anglais"_s);
    EXPECT_EQ(objet.value(u"separateur"_s).toString(), u"/"_s);
    EXPECT_EQ(objet.value(u"version"_s).toInteger(), 2);
    // QJsonObject returns its keys sorted, so this checks which members exist and not the order in
    // which they were added.
    EXPECT_EQ(objet.keys(), (QStringList{u"id"_s, u"langue"_s, u"nom"_s, u"noms"_s, u"separateur"_s, u"version"_s}));
}

TEST(JeuDeChamps, writesTheTwentyFieldsInEnglishByDefault)
{
    const JeuDeChamps jeu = JeuDeChamps::parDefaut();
    EXPECT_TRUE(jeu.nom.isEmpty());
    EXPECT_EQ(jeu.champs().size(), 20);
    EXPECT_EQ(jeu.noms.first(), u"dc:title"_s);
    EXPECT_EQ(jeu.noms.last(), u"Iptc4xmpExt:DigitalSourceType"_s);
    EXPECT_EQ(jeu.langue, LangueEcrite::anglais);
    EXPECT_EQ(jeu.separateur, u"/"_s);
    // Each call makes a new identifier, so two default sets are never the same set.
    EXPECT_NE(jeu.id, JeuDeChamps::parDefaut().id);
}

TEST(JeuDeChamps, keepsTheFieldsInDeclarationOrder)
{
    JeuDeChamps jeu(
        u"J"_s, {ChampXMP::sourceNumerique, ChampXMP::titre, ChampXMP::titre}, LangueEcrite::anglais, u"/"_s);
    // The title was given last and twice; it comes out first and once.
    EXPECT_EQ(jeu.noms, (QStringList{u"dc:title"_s, u"Iptc4xmpExt:DigitalSourceType"_s}));
    jeu.definirChamps({ChampXMP::ville, ChampXMP::credit});
    EXPECT_EQ(jeu.noms, (QStringList{u"photoshop:Credit"_s, u"photoshop:City"_s}));
    // Assigning noms directly skips that ordering, so champs() has to do it on reading: it drops
    // the unknown name and the second City and puts the title first.
    jeu.noms = {u"photoshop:City"_s, u"inconnu"_s, u"photoshop:City"_s, u"dc:title"_s};
    EXPECT_EQ(jeu.champs(), (QList<ChampXMP>{ChampXMP::titre, ChampXMP::ville}));
}

TEST(JeuDeChamps, putsItsLanguageFirstInTheOrderOfLanguages)
{
    const JeuDeChamps allemand(u"J"_s, {}, LangueEcrite::allemand, u"/"_s);
    // After its own language come the others in a fixed order: English, French, German, Spanish,
    // Chinese.
    EXPECT_EQ(allemand.ordreDesLangues(),
        (QList<MetadataLanguage>{MetadataLanguage::allemand, MetadataLanguage::anglais, MetadataLanguage::francais,
            MetadataLanguage::espagnol, MetadataLanguage::chinois}));
    const JeuDeChamps francais(u"J"_s, {}, LangueEcrite::francais, u"/"_s);
    EXPECT_EQ(francais.ordreDesLangues(),
        (QList<MetadataLanguage>{MetadataLanguage::francais, MetadataLanguage::anglais, MetadataLanguage::allemand,
            MetadataLanguage::espagnol, MetadataLanguage::chinois}));
}

TEST(ChampXMP, knowsOnlyTheTwentyExactXMPNames)
{
    EXPECT_EQ(tousLesCas<ChampXMP>().size(), 20U);
    EXPECT_EQ(depuisRawValue<ChampXMP>(u"photoshop:SupplementalCategories"), ChampXMP::categoriesSupp);
    EXPECT_EQ(depuisRawValue<ChampXMP>(u"xmpRights:UsageTerms"), ChampXMP::conditions);
    // The match is exact: a capital letter is enough to fail, and the name of the enumerator is
    // not accepted either.
    EXPECT_EQ(depuisRawValue<ChampXMP>(u"dc:Title"), std::nullopt);
    EXPECT_EQ(depuisRawValue<ChampXMP>(u"titre"), std::nullopt);
}

TEST(LangueEcrite, givesTheMetadataLanguageOfTheSameName)
{
    // The two enumerations are tied by their raw texts, so renaming a language in one requires the
    // same change in the other.
    for (const LangueEcrite langue : tousLesCas<LangueEcrite>())
        EXPECT_EQ(rawValue(metadataLanguage(langue)), rawValue(langue));
}
} // namespace
