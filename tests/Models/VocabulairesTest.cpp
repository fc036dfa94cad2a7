// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/LangueInterface.h"
#include "Models/Vocabulaires/DigitalSourceType.h"
#include "Models/Vocabulaires/LicenseType.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Models/Vocabulaires/PeopleCount.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "support/SousLInterface.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// Checks the enumerated vocabularies: the texts they are stored as, their labels in the interface
// language, and the functions that derive a case from a service text, a size in pixels or a
// language code. A shared template checks the stored forms of seven vocabularies, and most other
// tests run a table of inputs with the expected case. This function makes GoogleTest print a
// QString as readable text in failures. It stays outside the unnamed namespace because GoogleTest
// finds it through the namespace of QString.
static void PrintTo(const QString& texte, std::ostream* flux)
{
    *flux << '"' << texte.toStdString() << '"';
}

namespace {
// Every stored form reads back as its case, and only the exact text does.
template <typename E>
void verifierLesFormesStockees(const QStringList& attendues)
{
    QStringList formes;
    // Goes through the cases in the order they are listed, so the comparison after the loop
    // notices a case that was added, removed, renamed or moved.
    for (const E cas : tousLesCas<E>()) {
        formes.append(rawValue(cas));
        EXPECT_EQ(depuisRawValue<E>(rawValue(cas)), cas);
        // This holds because each form has at least one lower case letter, so its upper case
        // version is a different text.
        EXPECT_EQ(depuisRawValue<E>(rawValue(cas).toUpper()), std::nullopt) << rawValue(cas).toStdString();
        // A leading space is not trimmed either.
        EXPECT_EQ(depuisRawValue<E>(QString(u' ' + rawValue(cas))), std::nullopt);
    }
    EXPECT_EQ(formes, attendues);
    EXPECT_EQ(depuisRawValue<E>(QString()), std::nullopt);
}

// The order differs between vocabularies: the metadata languages start with English and the
// interface languages with French.
TEST(Vocabulaires, readEachStoredFormBackExactlyAndCaseSensitively)
{
    verifierLesFormesStockees<MetadataLanguage>(
        {u"anglais"_s, u"francais"_s, u"allemand"_s, u"espagnol"_s, u"chinois"_s});
    verifierLesFormesStockees<PhotoStatus>(
        {u"aTraiter"_s, u"enAnalyse"_s, u"pret"_s, u"exportPartiel"_s, u"exporte"_s, u"erreur"_s});
    verifierLesFormesStockees<PeopleCount>({u"aucune"_s, u"une"_s, u"deux"_s, u"trois"_s, u"quatrePlus"_s});
    verifierLesFormesStockees<LicenseType>({u"rf"_s, u"rm"_s});
    verifierLesFormesStockees<LangueInterface>(
        {u"francais"_s, u"anglais"_s, u"allemand"_s, u"espagnol"_s, u"chinois"_s});
    verifierLesFormesStockees<PhotoOrientation>({u"paysage"_s, u"portrait"_s, u"panoramique"_s, u"carre"_s});
    verifierLesFormesStockees<DigitalSourceType>({u"digitalCapture"_s, u"negativeFilm"_s, u"positiveFilm"_s, u"print"_s,
        u"minorHumanEdits"_s, u"compositeCapture"_s, u"algorithmicallyEnhanced"_s,
        u"compositeWithTrainedAlgorithmicMedia"_s, u"trainedAlgorithmicMedia"_s});
}

TEST(Vocabulaires, readNoCaseFromTextsCloseToTheStoredForms)
{
    EXPECT_EQ(depuisRawValue<PhotoStatus>(u"Pret"), std::nullopt);
    EXPECT_EQ(depuisRawValue<PhotoStatus>(u"prêt"), std::nullopt);
    EXPECT_EQ(depuisRawValue<PhotoOrientation>(u"carré"), std::nullopt);
    EXPECT_EQ(depuisRawValue<MetadataLanguage>(u"Anglais"), std::nullopt);
    // "lesDeux" is a value of the setting read by depuisReglage, not a language, so the plain
    // reading must refuse it.
    EXPECT_EQ(depuisRawValue<MetadataLanguage>(u"lesDeux"), std::nullopt);
    // The stored form is the code at the end of the address, here "print"; the full address is not
    // read back.
    EXPECT_EQ(depuisRawValue<DigitalSourceType>(uri(DigitalSourceType::print)), std::nullopt);
}

// Labels cannot be derived from the stored forms: "pret" is shown as "Analysé".
TEST(Vocabulaires, labelInFrenchUnderAFrenchInterface)
{
    const SousLInterface francais(LangueInterface::francais);
    QStringList statuts;
    for (const PhotoStatus statut : tousLesCas<PhotoStatus>())
        statuts.append(libelle(statut));
    EXPECT_EQ(statuts,
        (QStringList{u"À traiter"_s, u"En analyse"_s, u"Analysé"_s, u"Export partiel"_s, u"Exporté"_s, u"Erreur"_s}));
    QStringList langues;
    QStringList enLangue;
    for (const MetadataLanguage langue : tousLesCas<MetadataLanguage>()) {
        langues.append(libelle(langue));
        enLangue.append(libelleEnLangue(langue));
    }
    EXPECT_EQ(
        langues, (QStringList{u"Anglais"_s, u"Français"_s, u"Allemand"_s, u"Espagnol"_s, u"Chinois simplifié"_s}));
    EXPECT_EQ(enLangue,
        (QStringList{
            u"en anglais"_s, u"en français"_s, u"en allemand"_s, u"en espagnol"_s, u"en chinois simplifié"_s}));
    EXPECT_EQ(libelle(PhotoOrientation::carre), u"Carré"_s);
    EXPECT_EQ(libelle(DigitalSourceType::compositeWithTrainedAlgorithmicMedia), u"Composite avec une IA générative"_s);
    EXPECT_EQ(libelle(DigitalSourceType::trainedAlgorithmicMedia), u"Générée par IA"_s);
}

// The language changes halfway through, and the same case then gives "Analysé" instead of
// "Analysed", so a label must not be kept from an earlier read.
TEST(Vocabulaires, labelInTheInterfaceLanguageOfEachRead)
{
    const SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(libelle(PhotoStatus::pret), u"Analysed"_s);
    EXPECT_EQ(libelle(MetadataLanguage::chinois), u"Simplified Chinese"_s);
    definirLangueCourante(LangueInterface::francais);
    EXPECT_EQ(libelle(PhotoStatus::pret), u"Analysé"_s);
}

TEST(DigitalSourceType, hasTheVocabularyAddressFollowedByTheCodeAsItsUri)
{
    EXPECT_EQ(uri(DigitalSourceType::print), u"http://cv.iptc.org/newscodes/digitalsourcetype/print"_s);
    EXPECT_EQ(uri(DigitalSourceType::trainedAlgorithmicMedia),
        u"http://cv.iptc.org/newscodes/digitalsourcetype/trainedAlgorithmicMedia"_s);
}

// One row: a text as received and the count it must give.
struct TexteDuService {
    QString texte;
    PeopleCount attendu;
};

// Tabs and Unicode spaces around the text are trimmed, including U+00A0 and U+3000, but a line end
// is not, so "2\n" is not read as two. What is not recognised gives aucune rather than an error:
// "5", "Many" with a capital, or an empty text.
TEST(PeopleCount, readsTheServiceTextExactlyOnceSpacesAndTabsAreTrimmed)
{
    const TexteDuService cas[] = {
        {u"0"_s, PeopleCount::aucune},
        {u"none"_s, PeopleCount::aucune},
        {u"aucune"_s, PeopleCount::aucune},
        {u"1"_s, PeopleCount::une},
        {u"2"_s, PeopleCount::deux},
        {u"3"_s, PeopleCount::trois},
        {u"4"_s, PeopleCount::quatrePlus},
        {u" 4+ "_s, PeopleCount::quatrePlus},
        {u"\t\u00a0many\u3000"_s, PeopleCount::quatrePlus},
        {u"Many"_s, PeopleCount::aucune},
        {u"None"_s, PeopleCount::aucune},
        {u"2\n"_s, PeopleCount::aucune},
        {u"5"_s, PeopleCount::aucune},
        {u"deux"_s, PeopleCount::aucune},
        {QString(), PeopleCount::aucune},
    };
    for (const TexteDuService& c : cas)
        EXPECT_EQ(peopleCountDepuisService(c.texte), c.attendu) << c.texte.toStdString();
}

// One row: width, height and the expected orientation.
struct Dimensions {
    qint64 largeur;
    qint64 hauteur;
    PhotoOrientation attendue;
};

// The longer side is compared with the shorter. Up to 1.05 the photo is square (1050 by 1000), and
// from 2 it is panoramic, even when upright (1500 by 3000). Just past or below these limits, 1051
// by 1000 and 2999 by 1500 are landscape. A zero or negative side gives landscape instead of a
// ratio.
TEST(PhotoOrientation, followsTheRatioOfTheSides)
{
    const Dimensions cas[] = {
        {0, 500, PhotoOrientation::paysage},
        {500, -1, PhotoOrientation::paysage},
        {3000, 1500, PhotoOrientation::panoramique},
        {1500, 3000, PhotoOrientation::panoramique},
        {2999, 1500, PhotoOrientation::paysage},
        {1000, 1050, PhotoOrientation::carre},
        {1050, 1000, PhotoOrientation::carre},
        {1000, 1051, PhotoOrientation::portrait},
        {1051, 1000, PhotoOrientation::paysage},
        {800, 800, PhotoOrientation::carre},
    };
    for (const Dimensions& c : cas)
        EXPECT_EQ(orientationDepuisPixels(c.largeur, c.hauteur), c.attendue) << c.largeur << " x " << c.hauteur;
}

// Neither case nor a longer tag is tolerated here, unlike in depuisCode, which accepts "zh-Hans".
TEST(MetadataLanguage, comparesTheTwoLetterCodeExactly)
{
    EXPECT_EQ(metadataLanguageDuCode(u"zh"), MetadataLanguage::chinois);
    EXPECT_EQ(metadataLanguageDuCode(u"de"), MetadataLanguage::allemand);
    EXPECT_EQ(metadataLanguageDuCode(u"EN"), std::nullopt);
    EXPECT_EQ(metadataLanguageDuCode(u"zh-Hans"), std::nullopt);
    EXPECT_EQ(metadataLanguageDuCode(u""), std::nullopt);
    // Reading back the code of each language keeps the two functions in step when a language is
    // added.
    for (const MetadataLanguage langue : tousLesCas<MetadataLanguage>())
        EXPECT_EQ(metadataLanguageDuCode(code(langue)), langue);
}

// English and French are offered whatever the value holds, even when it is not an array. Entries
// that are not a known lower case code are skipped.
TEST(MetadataLanguage, offersItsLanguagesInDeclarationOrder)
{
    const QList<MetadataLanguage> deBase{MetadataLanguage::anglais, MetadataLanguage::francais};
    EXPECT_EQ(disponibles(QJsonValue(QJsonValue::Undefined)), deBase);
    EXPECT_EQ(disponibles(QJsonObject{{u"de"_s, true}}), deBase);
    EXPECT_EQ(disponibles(QJsonArray()), deBase);
    EXPECT_EQ(disponibles(QJsonArray{u"DE"_s}), deBase);
    // The number and "xx" are ignored, and German comes before Chinese although the array names
    // Chinese first.
    EXPECT_EQ(disponibles(QJsonArray{u"zh"_s, 3, u"de"_s, u"xx"_s}),
        (QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais, MetadataLanguage::allemand,
            MetadataLanguage::chinois}));
}

TEST(MetadataLanguage, fallsBackOnEnglishForALanguageNotOffered)
{
    EXPECT_EQ(siDisponible(MetadataLanguage::espagnol, {MetadataLanguage::anglais, MetadataLanguage::francais}),
        MetadataLanguage::anglais);
    EXPECT_EQ(siDisponible(MetadataLanguage::espagnol, {MetadataLanguage::espagnol}), MetadataLanguage::espagnol);
    // English is returned even when the list of offered languages does not contain it.
    EXPECT_EQ(siDisponible(MetadataLanguage::chinois, {}), MetadataLanguage::anglais);
}

// The language given is left out and the rest keep their declaration order.
TEST(MetadataLanguage, givesTheFourOthersInOrderAsOtherLanguages)
{
    EXPECT_EQ(autres(MetadataLanguage::allemand),
        (QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais, MetadataLanguage::espagnol,
            MetadataLanguage::chinois}));
}

// The "lesDeux" setting becomes a single language: English under an English interface, French
// under the others or when the interface language is unknown. A missing, empty or unrecognised
// setting gives no language, and the caller must handle that.
TEST(MetadataLanguage, readsTheBothSettingByTheInterfaceLanguage)
{
    EXPECT_EQ(depuisReglage(std::nullopt, LangueInterface::anglais), std::nullopt);
    EXPECT_EQ(depuisReglage(u"lesDeux"_s, LangueInterface::anglais), MetadataLanguage::anglais);
    for (const LangueInterface interface :
        {LangueInterface::francais, LangueInterface::allemand, LangueInterface::espagnol, LangueInterface::chinois})
        EXPECT_EQ(depuisReglage(u"lesDeux"_s, interface), MetadataLanguage::francais);
    EXPECT_EQ(depuisReglage(u"lesDeux"_s, std::nullopt), MetadataLanguage::francais);
    EXPECT_EQ(depuisReglage(u"espagnol"_s, LangueInterface::anglais), MetadataLanguage::espagnol);
    EXPECT_EQ(depuisReglage(u"Anglais"_s, LangueInterface::anglais), std::nullopt);
    EXPECT_EQ(depuisReglage(QString(), std::nullopt), std::nullopt);
}

// One row: a language tag and the expected reading, or no value when the tag must be refused. The
// flag in the reading is true for the plain tag of the language and false for a variant.
struct Etiquette {
    QString tag;
    std::optional<LangueDuCode> attendue;
};

// Spaces around the tag, its case and empty parts are ignored, so "es--" reads as "es". For
// Chinese the plain tag is "zh-Hans"; "zh" alone and "zh-CN" are variants. Tags for Traditional
// Chinese, by script or by region, are refused instead of being read as simplified.
TEST(MetadataLanguage, readsXMPLanguageTags)
{
    const Etiquette cas[] = {
        {u" EN "_s, LangueDuCode{MetadataLanguage::anglais, true}},
        {u"en-GB"_s, LangueDuCode{MetadataLanguage::anglais, false}},
        {u"fr"_s, LangueDuCode{MetadataLanguage::francais, true}},
        {u"de-DE"_s, LangueDuCode{MetadataLanguage::allemand, false}},
        {u"es--"_s, LangueDuCode{MetadataLanguage::espagnol, true}},
        {u"zh-Hans"_s, LangueDuCode{MetadataLanguage::chinois, true}},
        {u"zh-Hans-CN"_s, LangueDuCode{MetadataLanguage::chinois, false}},
        {u"zh-CN"_s, LangueDuCode{MetadataLanguage::chinois, false}},
        {u"zh"_s, LangueDuCode{MetadataLanguage::chinois, false}},
        {u"zh-Hant-TW"_s, std::nullopt},
        {u"zh-TW"_s, std::nullopt},
        {u"zh-HK"_s, std::nullopt},
        {u"zh-mo"_s, std::nullopt},
        {u"it"_s, std::nullopt},
        {u"x-default"_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Etiquette& c : cas)
        EXPECT_EQ(depuisCode(c.tag), c.attendue) << c.tag.toStdString();
}
} // namespace
