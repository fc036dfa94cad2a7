// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/MetadonneesDImage.h"
#include "platform/Image/CheminXMP.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Genre = CheminXMP::Etape::Genre;
using Type = BaliseXMP::Type;

TEST(CheminXMP, readsPropertiesIndexesFieldsAndLanguages)
{
    const auto chemin = CheminXMP::lire(u"Iptc4xmpExt:AboutCvTerm[2].Iptc4xmpExt:CvTermName[x-default]");
    ASSERT_TRUE(chemin);
    EXPECT_EQ(chemin->prefixe, u"Iptc4xmpExt"_s);
    EXPECT_EQ(chemin->nom, u"AboutCvTerm"_s);
    const QList<CheminXMP::Etape> attendues{{Genre::index, 2, {}, {}},
        {Genre::champ, 0, u"Iptc4xmpExt"_s, u"CvTermName"_s}, {Genre::langue, 0, {}, u"x-default"_s}};
    EXPECT_EQ(chemin->etapes, attendues);
    EXPECT_TRUE(chemin->choisitUneLangue());
}

TEST(CheminXMP, refusesTextsOutsideItsGrammar)
{
    for (const QString& texte : {u""_s, u"title"_s, u"dc:"_s, u":title"_s, u"dc:title["_s, u"dc:title[]"_s,
             u"dc:title[x-default].dc:x"_s, u"dc:title[-1]"_s, u"dc:title.x"_s, u"dc:title[a b]"_s, u"dc:title]"_s})
        EXPECT_FALSE(CheminXMP::lire(texte)) << texte.toStdString();
}

TEST(AnImageMetadata, keepsTextsAsGivenAndReadsThemBackByPath)
{
    MetadonneesDImage m;
    const QList<std::pair<QString, QString>> valeurs{
        {u"photoshop:City"_s, u"type=Bag Zürich"_s}, // a leading "type=" is text, not an option
        {u"dc:title[x-default]"_s, u"lang=fr Titre"_s},
        {u"dc:title[fr]"_s, u"Titre français"_s},
        {u"Iptc4xmpCore:CreatorContactInfo.Iptc4xmpCore:CiEmailWork"_s, u"a@example.org"_s},
        {u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvId"_s, u"http://cv.iptc.org/newscodes/mediatopic/"_s},
        {u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvTermName[x-default]"_s, u"Sport"_s},
        {u"Iptc4xmpExt:AboutCvTerm[1].Iptc4xmpExt:CvId"_s, u"http://example.org/cv/"_s},
        {u"pv:Fields"_s, u"{\"a\": 1}"_s},
    };
    for (const auto& [chemin, texte] : valeurs)
        ASSERT_TRUE(m.poserTexte(chemin, texte)) << chemin.toStdString();
    for (const auto& [chemin, texte] : valeurs)
        EXPECT_EQ(m.texte(chemin), texte) << chemin.toStdString();
    EXPECT_EQ(m.texte(u"dc:title"), u"lang=fr Titre"_s) << "an alternative named alone gives its x-default entry";
    EXPECT_FALSE(m.texte(u"dc:title[de]"));
    EXPECT_FALSE(m.texte(u"Iptc4xmpExt:AboutCvTerm")) << "a container has no text";

    const auto termes = m.balise(u"Iptc4xmpExt:AboutCvTerm");
    ASSERT_TRUE(termes);
    EXPECT_EQ(termes->type, Type::sac);
    ASSERT_EQ(termes->elements.size(), 2);
    EXPECT_EQ(termes->elements[0].type, Type::structure);
    EXPECT_EQ(termes->elements[1].elements.value(0).nom, u"CvId"_s);
}

TEST(AnImageMetadata, refusesPathsItCannotWriteAndChangesNothing)
{
    MetadonneesDImage m;
    ASSERT_TRUE(m.poserTexte(u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvId", u"a"_s));
    ASSERT_TRUE(m.poserTexte(u"photoshop:City", u"Lyon"_s));
    const auto avant = m.balise(u"Iptc4xmpExt:AboutCvTerm");
    for (const QString& chemin : {u"Iptc4xmpExt:AboutCvTerm[2].Iptc4xmpExt:CvId"_s, // skips item 1
             u"inconnu:Nom"_s, u"photoshop:City.photoshop:Nom"_s, u"photoshop:City[0].dc:x"_s, u"dc:title["_s})
        EXPECT_FALSE(m.poserTexte(chemin, u"x"_s)) << chemin.toStdString();
    EXPECT_EQ(m.balise(u"Iptc4xmpExt:AboutCvTerm"), avant);
    EXPECT_EQ(m.texte(u"photoshop:City"), u"Lyon"_s);
}

TEST(AnImageMetadata, replacesAPropertyWithANewTagAndItsItems)
{
    MetadonneesDImage m;
    ASSERT_TRUE(m.poserTexte(u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvId", u"ancien"_s));
    ASSERT_TRUE(
        m.poserBalise(u"Iptc4xmpExt:AboutCvTerm", BaliseXMP::vide(Type::sac, u"Iptc4xmpExt"_s, u"AboutCvTerm"_s)));
    EXPECT_FALSE(m.texte(u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvId"));
    ASSERT_TRUE(m.poserTexte(u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvId", u"nouveau"_s));
    EXPECT_EQ(m.texte(u"Iptc4xmpExt:AboutCvTerm[0].Iptc4xmpExt:CvId"), u"nouveau"_s);

    const auto categories = BaliseXMP::textes(Type::sac, u"photoshop"_s, u"SupplementalCategories"_s, {u"A"_s, u"B"_s});
    ASSERT_TRUE(m.poserBalise(u"photoshop:SupplementalCategories", categories));
    EXPECT_EQ(m.texte(u"photoshop:SupplementalCategories[1]"), u"B"_s);
    ASSERT_TRUE(m.poserTexte(u"photoshop:SupplementalCategories[2]", u"C"_s));
    EXPECT_EQ(m.balise(u"photoshop:SupplementalCategories")->elements.size(), 3);

    ASSERT_TRUE(
        m.poserBalise(u"xmpRights:UsageTerms", BaliseXMP::vide(Type::alternative, u"xmpRights"_s, u"UsageTerms"_s)));
    EXPECT_FALSE(m.texte(u"xmpRights:UsageTerms[x-default]"));
}

TEST(AnImageMetadata, setsEachIptcValueWithItsXmpTwin)
{
    struct Cas {
        CleIPTC cle;
        QStringList valeurs;
        QString chemin;
        QString attendu;
    };
    const QList<Cas> cas{
        {CleIPTC::city, {u"Zürich"_s}, u"photoshop:City"_s, u"Zürich"_s},
        {CleIPTC::headline, {u"Un titre"_s, u"ignoré"_s}, u"photoshop:Headline"_s, u"Un titre"_s},
        {CleIPTC::captionAbstract, {u"Légende"_s}, u"dc:description[x-default]"_s, u"Légende"_s},
        {CleIPTC::keywords, {u"a"_s, u""_s, u"b"_s}, u"dc:subject[1]"_s, u"b"_s},
        {CleIPTC::byline, {u"Ana"_s}, u"dc:creator[0]"_s, u"Ana"_s},
        {CleIPTC::dateCreated, {u"20230714"_s}, u"photoshop:DateCreated"_s, u"2023-07-14"_s},
        {CleIPTC::rightsUsageTerms, {u"Éditorial"_s}, u"xmpRights:UsageTerms[x-default]"_s, u"Éditorial"_s},
    };
    for (const Cas& c : cas) {
        MetadonneesDImage m;
        m.poserIPTC(c.cle, c.valeurs);
        EXPECT_EQ(m.texte(c.chemin), c.attendu) << c.chemin.toStdString();
    }
    MetadonneesDImage m;
    m.poserIPTC(CleIPTC::keywords, {u"a"_s, u"b"_s});
    EXPECT_EQ(m.balise(u"dc:subject")->type, Type::sac);
    m.poserIPTC(CleIPTC::byline, {u"Ana"_s});
    EXPECT_EQ(m.balise(u"dc:creator")->type, Type::sequence);
}

} // namespace
