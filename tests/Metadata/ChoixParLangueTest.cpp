// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/ChoixParLangue.h"

#include "Models/Reglages/JeuDeChamps.h"

#include "support/AffichageQt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks which language supplies the title, description and keywords when one value must be chosen
// from records in several languages. The language set in the field set is tried first and others
// follow if it yields nothing. Texts are judged after the text rules were applied, so a rule that
// empties a text also passes the choice on to another language.
JeuDeChamps jeuEn(LangueEcrite langue)
{
    return JeuDeChamps(u"Jeu"_s, {}, langue, u"/"_s);
}

const ReglesDeTexte sansRegle{false, {}, false};
// Characters without an ASCII form are dropped under this rule, which can empty a Chinese text
// completely.
const ReglesDeTexte asciiSeul{true, {}, false};

const QString legendeAllemande
    = u"Fischerboote liegen am Abend im alten Hafen der Stadt, die Sonne geht langsam unter"_s;

TEST(LanguageChoice, derivesTheTitleFromTheFirstLanguageThatGivesOne)
{
    struct Cas {
        const char* nom;
        FichesParLangue fiches;
        LangueEcrite langue;
        ReglesDeTexte regles;
        QString titre;
        bool choisi;
    };
    // A title can be the user's own or derived from a caption, and the last column tells which.
    // The long German caption is cut after "die", at a word boundary. "港口" disappears under the
    // ASCII rule, so the Spanish caption supplies "Barcos" as a derived title. A caption of spaces
    // gives an empty title that counts as not chosen.
    const Cas cas[] = {
        {"German set, German caption only",
            {{MetadataLanguage::allemand, {u""_s, legendeAllemande, {}}},
                {MetadataLanguage::anglais, {u""_s, u"Boats"_s, {}}}},
            LangueEcrite::allemand, sansRegle, u"Fischerboote liegen am Abend im alten Hafen der Stadt, die"_s, false},
        {"German set, German title", {{MetadataLanguage::allemand, {u"Hafen"_s, legendeAllemande, {}}}},
            LangueEcrite::allemand, sansRegle, u"Hafen"_s, true},
        {"English title under upper case", {{MetadataLanguage::anglais, {u"harbour at dusk"_s, u""_s, {}}}},
            LangueEcrite::francais, ReglesDeTexte{false, {}, true}, u"HARBOUR AT DUSK"_s, true},
        {"French title elsewhere in the order",
            {{MetadataLanguage::francais, {u"Port"_s, u""_s, {}}}, {MetadataLanguage::chinois, {u"港口"_s, u""_s, {}}}},
            LangueEcrite::chinois, sansRegle, u"港口"_s, true},
        {"Chinese title emptied by ASCII only",
            {{MetadataLanguage::chinois, {u"港口"_s, u""_s, {}}},
                {MetadataLanguage::espagnol, {u""_s, u"Barcos"_s, {}}}},
            LangueEcrite::chinois, asciiSeul, u"Barcos"_s, false},
        {"blank everywhere", {{MetadataLanguage::anglais, {u""_s, u"   "_s, {}}}}, LangueEcrite::anglais, sansRegle,
            u""_s, false},
    };
    for (const Cas& c : cas) {
        const JeuDeChamps jeu = jeuEn(c.langue);
        EXPECT_EQ(texteDuTitre(c.fiches, jeu, c.regles), c.titre) << c.nom;
        EXPECT_EQ(titreChoisi(c.fiches, jeu, c.regles), c.choisi) << c.nom;
    }
}

TEST(LanguageChoice, cutsALongChosenTitleForWriting)
{
    const QString titre = u"word "_s.repeated(60);
    const FichesParLangue fiches{{MetadataLanguage::anglais, {titre, u""_s, {}}}};
    // The title has 300 characters. 51 words without the final space make 254, a 52nd would make
    // 259, so the cut falls between whole words.
    EXPECT_EQ(texteDuTitre(fiches, jeuEn(LangueEcrite::anglais), sansRegle), u"word "_s.repeated(51).trimmed());
}

TEST(LanguageChoice, choosesTheDescriptionAsPrepared)
{
    // The Spanish description is just white space, so although Spanish is the set language the
    // choice moves on to English, ahead of French.
    const FichesParLangue fiches{
        {MetadataLanguage::espagnol, {u""_s, u"  \n"_s, {}}},
        {MetadataLanguage::anglais, {u""_s, u" Boats  in the harbour "_s, {}}},
        {MetadataLanguage::francais, {u""_s, u"Bateaux"_s, {}}},
    };
    // Without rules the odd spacing is kept as typed; the ASCII rule below also trims the ends and
    // joins the double space.
    EXPECT_EQ(descriptionChoisie(fiches, jeuEn(LangueEcrite::espagnol), sansRegle), u" Boats  in the harbour "_s);
    EXPECT_EQ(descriptionChoisie(fiches, jeuEn(LangueEcrite::espagnol), asciiSeul), u"Boats in the harbour"_s);
    // With no records at all the result is an empty text, not a failure.
    EXPECT_EQ(descriptionChoisie({}, jeuEn(LangueEcrite::espagnol), sansRegle), u""_s);
}

TEST(LanguageChoice, choosesTheFirstKeywordListLeftWithAKeyword)
{
    const FichesParLangue fiches{
        {MetadataLanguage::chinois, {u""_s, u""_s, {u"港口"_s, u"渔船"_s}}},
        {MetadataLanguage::anglais, {u""_s, u""_s, {u"Harbour"_s, u"harbour"_s, u"Boat"_s}}},
        {MetadataLanguage::francais, {u""_s, u""_s, {u" "_s}}},
    };
    EXPECT_EQ(motsClesChoisis(fiches, jeuEn(LangueEcrite::chinois), sansRegle), (QStringList{u"港口"_s, u"渔船"_s}));
    // The ASCII rule leaves no Chinese keyword, so the English list is used. Its "harbour" is
    // dropped as a repeat of "Harbour", the first spelling being kept.
    EXPECT_EQ(motsClesChoisis(fiches, jeuEn(LangueEcrite::chinois), asciiSeul), (QStringList{u"Harbour"_s, u"Boat"_s}));
    // The French list holds one blank keyword and so counts as empty. Without rules the English
    // list keeps both spellings.
    EXPECT_EQ(motsClesChoisis(fiches, jeuEn(LangueEcrite::francais), sansRegle),
        (QStringList{u"Harbour"_s, u"harbour"_s, u"Boat"_s}));
    EXPECT_TRUE(motsClesDe(MetadataLanguage::allemand, fiches).isEmpty());
}

} // namespace
