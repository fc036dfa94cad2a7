// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Sheets/Travaux/ChoixDeLAnalyse.h"
#include "Views/Sheets/Travaux/DecompteDeTraduction.h"
#include "Views/Sheets/Travaux/PhotosDeTest.h"

#include "Models/Langues/LangueInterface.h"
#include "Runs/PlanDeTraduction.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "support/BibliothequeTemporaire.h"
#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ChoixDeLAnalyse;

namespace {

const QList<MetadataLanguage> deuxLangues{MetadataLanguage::anglais, MetadataLanguage::francais};

class TheJobChoices : public ::testing::Test, public BibliothequeTemporaire {
protected:
    TheJobChoices() : BibliothequeTemporaire(enMemoire) {}
    std::shared_ptr<Photo> photo(const QString& nom = u"a.jpg"_s) { return photoDeTest(contexte(), nom); }
};

} // namespace

// The completeness decides what is sent; the place rule holds a city to its region, country and
// code, while a photo without any place can be complete.
TEST_F(TheJobChoices, sortPhotosIntoCompleteAndToAnalyseByTheirPlace)
{
    struct Cas {
        const char* nom;
        QString ville, region, pays, code;
        bool complete;
    };
    const Cas cas[] = {
        {"no place at all", {}, {}, {}, {}, true},
        {"city without region", u"Lyon"_s, {}, u"France"_s, u"FR"_s, false},
        {"city with region, country and code", u"Lyon"_s, u"Rhône"_s, u"France"_s, u"FR"_s, true},
        {"country without code", {}, {}, u"France"_s, {}, false},
        {"country with code", {}, {}, u"France"_s, u"FR"_s, true},
    };
    for (const Cas& c : cas) {
        auto p = photo();
        completerEnAnglais(*p);
        p->setCity(c.ville);
        p->setRegion(c.region);
        p->setCountry(c.pays);
        p->setCodePays(c.code);
        const Tri tri = trier({p}, MetadataLanguage::anglais, false);
        EXPECT_EQ(tri.photosCompletes.size(), c.complete ? 1 : 0) << c.nom;
        EXPECT_EQ(tri.photosAAnalyser.size(), c.complete ? 0 : 1) << c.nom;
        // Complete in English says nothing of French; the replace option sends everything.
        EXPECT_EQ(photosAAnalyser({p}, MetadataLanguage::francais, false).size(), 1) << c.nom;
        EXPECT_EQ(photosAAnalyser({p}, MetadataLanguage::anglais, true).size(), 1) << c.nom;
    }
}

TEST_F(TheJobChoices, keepTheOrderOfThePhotosInBothLists)
{
    QList<std::shared_ptr<Photo>> photos;
    for (int i = 0; i < 5; ++i) {
        photos.append(photo(u"p%1.jpg"_s.arg(i)));
        if (i % 2 == 1)
            completerEnAnglais(*photos.last());
    }
    const Tri tri = trier(photos, MetadataLanguage::anglais, false);
    EXPECT_EQ(tri.photosAAnalyser, (QList{photos[0], photos[2], photos[4]}));
    EXPECT_EQ(tri.photosCompletes, (QList{photos[1], photos[3]}));
}

// The language falls back to English when not served; starting waits for the offer only when the
// default language may still be announced.
TEST(TheAnalysisLanguage, fallsBackAndHoldsTheStartAroundTheOffer)
{
    using L = MetadataLanguage;
    const QList<L> cinq{L::anglais, L::francais, L::allemand, L::espagnol, L::chinois};
    struct Cas {
        const char* nom;
        std::optional<L> choix;
        L parDefaut;
        std::optional<QList<L>> annoncees;
        bool enLecture;
        L effective;
        bool attente;
    };
    const Cas cas[] = {
        {"no offer, German default, reading", std::nullopt, L::allemand, std::nullopt, true, L::anglais, true},
        {"no offer, German default, read", std::nullopt, L::allemand, std::nullopt, false, L::anglais, false},
        {"offer with German, reading", std::nullopt, L::allemand, cinq, true, L::allemand, false},
        {"French default is always served", std::nullopt, L::francais, std::nullopt, true, L::francais, false},
        {"a choice never waits", L::francais, L::allemand, std::nullopt, true, L::francais, false},
        {"a choice no longer served falls back", L::chinois, L::francais, deuxLangues, false, L::anglais, false},
    };
    for (const Cas& c : cas) {
        const auto servies = languesServies(c.annoncees);
        EXPECT_EQ(langueEffective(c.choix, c.parDefaut, servies), c.effective) << c.nom;
        EXPECT_EQ(enAttenteDeLOffre(c.enLecture, c.choix, c.parDefaut, servies), c.attente) << c.nom;
    }
    EXPECT_EQ(languesServies(std::nullopt), deuxLangues);
}

TEST(TheAnalysisStart, needsPhotosABalanceThatCoversThemAndNoOfferToWaitFor)
{
    struct Cas {
        qsizetype n;
        qint64 credits;
        bool attente;
        bool permis;
    };
    for (const Cas& c : {Cas{0, 10, false, false}, Cas{3, 2, false, false}, Cas{3, 3, false, true},
             Cas{3, 30, true, false}, Cas{1, 1, false, true}})
        EXPECT_EQ(peutDemarrer(c.n, c.credits, c.attente), c.permis) << c.n << " " << c.credits << " " << c.attente;
}

TEST_F(TheJobChoices, shareAContextOnlyWhenEveryPhotoHoldsTheSameText)
{
    auto a = photo(), b = photo(), c = photo();
    a->setContextNote(u"Mariage"_s);
    b->setContextNote(u"Mariage"_s);
    EXPECT_EQ(contexteCommun({a, b}).commun, u"Mariage"_s);
    EXPECT_FALSE(contexteCommun({a, b}).multiples);
    c->setContextNote(u"Mariage "_s); // compared exactly
    EXPECT_EQ(contexteCommun({a, b, c}).commun, QString());
    EXPECT_TRUE(contexteCommun({a, b, c}).multiples);
    EXPECT_FALSE(contexteCommun({}).multiples);
}

// Typing in the field over several contexts and erasing it again must keep every photo's own
// context; clearing a shared context empties it; a typed word is stored trimmed.
TEST(TheContextToStore, isTheTypedTextOnlyWhenItDiffersFromWhatTheFieldShowed)
{
    struct Cas {
        const char* nom;
        std::optional<QString> saisi;
        QString commun;
        std::optional<QString> stocke;
    };
    const Cas cas[] = {
        {"untouched", std::nullopt, u"Mariage"_s, std::nullopt},
        {"typed and erased over several contexts", QString(), QString(), std::nullopt},
        {"spaces only over several contexts", u"  "_s, QString(), std::nullopt},
        {"the shared context cleared", QString(), u"Mariage"_s, QString()},
        {"a word with spaces", u"  Fête  "_s, QString(), u"Fête"_s},
        {"the shared context typed again", u"Mariage"_s, u"Mariage"_s, std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(contexteAEnregistrer(c.saisi, c.commun), c.stocke) << c.nom;
}

// Each photo falls into exactly one group of the count, for the target and the served languages.
TEST_F(TheJobChoices, countOnePhotoPerTranslationGroup)
{
    auto aTraduire = photo(u"titre-en.jpg"_s);
    aTraduire->setTitre(u"Harbour"_s);
    auto deja = photo(u"deja.jpg"_s);
    deja->setTitre(u"Harbour"_s);
    deja->setTitreFR(u"Port"_s);
    auto inverse = photo(u"fr-seul.jpg"_s);
    inverse->setTitreFR(u"Port"_s);
    auto allemand = photo(u"de-seul.jpg"_s);
    allemand->enregistrerFiche({u"Hafen"_s, {}, {}}, MetadataLanguage::allemand);
    auto vide = photo(u"vide.jpg"_s);

    const auto d
        = DecompteDeTraduction::de({aTraduire, deja, inverse, allemand, vide}, MetadataLanguage::francais, deuxLangues);
    EXPECT_EQ(d.aTraduire, (QList{aTraduire}));
    EXPECT_EQ(d.deja, 1);
    EXPECT_EQ(d.inverses, 1);
    EXPECT_EQ(d.nonServies, 1);
    EXPECT_EQ(d.vides, 1);
}

TEST_F(TheJobChoices, proposeTheLeastFilledServedLanguageAsTarget)
{
    auto p = photo();
    p->setTitre(u"Harbour"_s);
    p->setCaptionEN(u"Boats"_s);
    using L = MetadataLanguage;
    // English text, French interface: French proposed.
    EXPECT_EQ(langueCibleProposee({p}, L::anglais, LangueInterface::francais, toutesLesLangues()), L::francais);
    // English interface, German default with nothing in German: German is kept as the default and is the
    // least filled.
    EXPECT_EQ(langueCibleProposee({p}, L::allemand, LangueInterface::anglais, toutesLesLangues()), L::allemand);
    // The proposal outside the served list is made again among them.
    EXPECT_EQ(cibleEffective(std::nullopt, L::allemand, {p}, L::allemand, LangueInterface::anglais, deuxLangues),
        L::francais);
    EXPECT_EQ(
        cibleEffective(L::chinois, L::allemand, {p}, L::allemand, LangueInterface::anglais, deuxLangues), L::francais);
    EXPECT_EQ(cibleEffective(std::nullopt, L::allemand, {p}, L::allemand, LangueInterface::anglais, toutesLesLangues()),
        L::allemand);
    EXPECT_TRUE(traductionEnAttenteDeLOffre(true, std::nullopt, L::allemand, deuxLangues));
    EXPECT_FALSE(traductionEnAttenteDeLOffre(false, std::nullopt, L::allemand, deuxLangues));
    EXPECT_FALSE(traductionEnAttenteDeLOffre(true, L::francais, L::allemand, deuxLangues));
}

// Counted texts: 0 takes the singular in French and the plural elsewhere.
TEST(TheJobTexts, chooseTheirCountFormByTheInterfaceLanguage)
{
    struct Cas {
        LangueInterface langue;
        qint64 n;
        QString attendu;
    };
    const Cas cas[] = {
        {LangueInterface::francais, 0, u"0 photo"_s},
        {LangueInterface::francais, 1, u"1 photo"_s},
        {LangueInterface::francais, 2, u"2 photos"_s},
        {LangueInterface::anglais, 0, u"0 photos"_s},
        {LangueInterface::anglais, 1, u"1 photo"_s},
        {LangueInterface::anglais, 2, u"2 photos"_s},
    };
    for (const Cas& c : cas) {
        const SousLInterface interface(c.langue);
        EXPECT_EQ(formaterSelonLeNombre(c.n, u"%d photo"_s, u"%d photos"_s), c.attendu) << c.n;
    }
    const SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(formaterSelonLeNombre(0, u"Lancer l'analyse — %d crédit"_s, u"Lancer l'analyse — %d crédits"_s),
        u"Start the analysis — 0 credits"_s);
}

// The sheets read the photos untracked and follow them through the main context's change counter:
// a change of a photo reaches a tracker through the counter alone.
TEST_F(TheJobChoices, followPhotosThroughTheContextCounterAndNotThroughEachRead)
{
    auto p = photo();
    int parLesLectures = 0;
    int parLeCompteur = 0;
    suivreLesChangements(
        [&] {
            const LecturesNonSuivies sansSuivi;
            (void)trier({p}, MetadataLanguage::anglais, false);
        },
        [&] { ++parLesLectures; });
    suivreLesChangements(
        [&] {
            (void)contexte().changements().compteur();
            const LecturesNonSuivies sansSuivi;
            (void)trier({p}, MetadataLanguage::anglais, false);
        },
        [&] { ++parLeCompteur; });
    p->setTitre(u"Port"_s);
    EXPECT_EQ(parLesLectures, 0);
    EXPECT_EQ(parLeCompteur, 1);
}
