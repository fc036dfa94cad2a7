// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/SaisieDuLot.h"

#include "Models/Calculs/BatchValues.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

const QDateTime midi(QDate(2024, 6, 1), QTime(12, 0));

// An entry as a selection of photos that share a title, a city, keywords and flags loads it.
SaisieDuLot initiale()
{
    SaisieDuLot s = SaisieDuLot::vide();
    s.date = midi;
    s.titre = u"Port"_s;
    s.ville = u"Lyon"_s;
    s.motsClesEN = {u"Mer"_s, u"plage"_s};
    s.categorie = u"medtop:01000000"_s;
    s.modele = true;
    s.autres.insert(MetadataLanguage::allemand, FicheDeLangue{u"Hafen"_s, QString(), {}});
    return s;
}

struct Cas {
    const char* nom;
    std::function<void(SaisieDuLot&, SaisieDuLot&)> modifier; // (entry, initial entry)
    std::function<void(BatchValues&)> attendu;                // from the edits of an unchanged entry
};

// What an unchanged entry still carries: the German sheet holding text, as it is.
BatchValues sansModification()
{
    BatchValues v;
    v.autresLangues.insert(MetadataLanguage::allemand, DescriptionDuLot{u"Hafen"_s, std::nullopt, {}});
    return v;
}

void comparer(const BatchValues& attendu, const BatchValues& obtenu)
{
    EXPECT_EQ(attendu.titre, obtenu.titre);
    EXPECT_EQ(attendu.titreFR, obtenu.titreFR);
    EXPECT_EQ(attendu.captionEN, obtenu.captionEN);
    EXPECT_EQ(attendu.city, obtenu.city);
    EXPECT_EQ(attendu.region, obtenu.region);
    EXPECT_EQ(attendu.codePays, obtenu.codePays);
    EXPECT_EQ(attendu.contextNote, obtenu.contextNote);
    EXPECT_EQ(attendu.lieuPrecis, obtenu.lieuPrecis);
    EXPECT_EQ(attendu.primaryCategory, obtenu.primaryCategory);
    EXPECT_EQ(attendu.sourceNumerique, obtenu.sourceNumerique);
    EXPECT_EQ(attendu.modelRelease, obtenu.modelRelease);
    EXPECT_EQ(attendu.propertyRelease, obtenu.propertyRelease);
    EXPECT_EQ(attendu.jourImpose, obtenu.jourImpose);
    EXPECT_EQ(attendu.motsClesEN, obtenu.motsClesEN);
    EXPECT_EQ(attendu.motsClesFR, obtenu.motsClesFR);
    EXPECT_EQ(attendu.autresLangues, obtenu.autresLangues);
}

TEST(ABatchEntry, TurnsItsChangesAgainstTheInitialEntryIntoBatchValues)
{
    const Cas cas[] = {
        {"an entry against itself", [](SaisieDuLot&, SaisieDuLot&) {}, [](BatchValues&) {}},
        {"a mixed field left untouched", [](SaisieDuLot& s, SaisieDuLot& i) { s.region = i.region = QString(); },
            [](BatchValues&) {}},
        {"a mixed field typed into", [](SaisieDuLot& s, SaisieDuLot&) { s.region = u"  Rhône \n"_s; },
            [](BatchValues& v) { v.region = u"Rhône"_s; }},
        {"a mixed field given spaces", [](SaisieDuLot& s, SaisieDuLot&) { s.region = u"   "_s; },
            [](BatchValues& v) { v.region = QString(); }},
        {"a common title cleared", [](SaisieDuLot& s, SaisieDuLot&) { s.titre.clear(); },
            [](BatchValues& v) { v.titre = QString(); }},
        {"a title in another normal form",
            [](SaisieDuLot& s, SaisieDuLot& i) {
                i.ville = u"Orl\u00e9ans"_s;
                s.ville = u"Orle\u0301ans"_s;
            },
            [](BatchValues&) {}},
        {"the country code", [](SaisieDuLot& s, SaisieDuLot&) { s.codePays = u" fr "_s; },
            [](BatchValues& v) { v.codePays = u"FR"_s; }},
        {"an emptied category", [](SaisieDuLot& s, SaisieDuLot&) { s.categorie.clear(); }, [](BatchValues&) {}},
        {"another category", [](SaisieDuLot& s, SaisieDuLot&) { s.categorie = u"medtop:04000000"_s; },
            [](BatchValues& v) { v.primaryCategory = u"medtop:04000000"_s; }},
        {"an origin chosen", [](SaisieDuLot& s, SaisieDuLot&) { s.origine = u"trainedAlgorithmicMedia"_s; },
            [](BatchValues& v) { v.sourceNumerique = u"trainedAlgorithmicMedia"_s; }},
        {"a context note", [](SaisieDuLot& s, SaisieDuLot&) { s.contexte = u" Mariage "_s; },
            [](BatchValues& v) { v.contextNote = u"Mariage"_s; }},
        {"a mixed flag set", [](SaisieDuLot& s, SaisieDuLot& i) { s.propriete = true, i.propriete.reset(); },
            [](BatchValues& v) { v.propertyRelease = true; }},
        {"a common flag turned off", [](SaisieDuLot& s, SaisieDuLot&) { s.modele = false; },
            [](BatchValues& v) { v.modelRelease = false; }},
        {"a common flag set back to mixed", [](SaisieDuLot& s, SaisieDuLot&) { s.modele.reset(); },
            [](BatchValues&) {}},
        {"the day imposed, the date as shown", [](SaisieDuLot& s, SaisieDuLot&) { s.imposerDate = true; },
            [](BatchValues&) {}},
        {"the day imposed and changed",
            [](SaisieDuLot& s, SaisieDuLot&) {
                s.imposerDate = true;
                s.date = midi.addDays(3);
            },
            [](BatchValues& v) { v.jourImpose = midi.addDays(3); }},
        {"a date changed, the day not imposed", [](SaisieDuLot& s, SaisieDuLot&) { s.date = midi.addDays(3); },
            [](BatchValues&) {}},
        {"Mer, plage edited to mer, Soleil",
            [](SaisieDuLot& s, SaisieDuLot&) {
                s.motsClesEN = {u"mer"_s, u"Soleil"_s};
            },
            [](BatchValues& v) {
                v.motsClesEN = {{u"Soleil"_s}, {u"plage"_s}};
            }},
        {"the German sheet removed",
            [](SaisieDuLot& s, SaisieDuLot&) { s.setTitreDansLaLangue(MetadataLanguage::allemand, QString()); },
            [](BatchValues& v) {
                v.autresLangues[MetadataLanguage::allemand] = {QString(), std::nullopt, {}};
            }},
        {"a German keyword added",
            [](SaisieDuLot& s, SaisieDuLot&) { s.setMotsClesDansLaLangue(MetadataLanguage::allemand, {u"Meer"_s}); },
            [](BatchValues& v) {
                v.autresLangues[MetadataLanguage::allemand] = {std::nullopt, std::nullopt, {{u"Meer"_s}, {}}};
            }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieDuLot depart = initiale();
        SaisieDuLot saisie = depart;
        c.modifier(saisie, depart);
        BatchValues attendu = sansModification();
        c.attendu(attendu);
        comparer(attendu, saisie.valeurs(depart));
    }
}

TEST(ABatchEntry, RemovesASheetLeftWithNothing)
{
    SaisieDuLot s = initiale();
    s.setTitreDansLaLangue(MetadataLanguage::allemand, QString());
    EXPECT_FALSE(s.autres.contains(MetadataLanguage::allemand));
    s.setMotsClesDansLaLangue(MetadataLanguage::chinois, {u"海"_s});
    EXPECT_EQ(s.motsClesDansLaLangue(MetadataLanguage::chinois), QStringList{u"海"_s});
    EXPECT_EQ(s.titreDansLaLangue(MetadataLanguage::espagnol), QString());
}

TEST(ABatchEntry, LeavesTheContextThePlaceAndAnUnimposedDateOutOfItsSignature)
{
    const SaisieDuLot a = initiale();
    const std::function<void(SaisieDuLot&)> memes[] = {
        [](SaisieDuLot& s) { s.contexte = u"note"_s; },
        [](SaisieDuLot& s) { s.lieuPrecis = u"quai"_s; },
        [](SaisieDuLot& s) { s.date = s.date.addDays(1); },
    };
    for (const auto& modifier : memes) {
        SaisieDuLot b = a;
        modifier(b);
        EXPECT_EQ(a.signature(), b.signature());
        EXPECT_FALSE(a == b);
    }
    SaisieDuLot imposee = a;
    imposee.imposerDate = true;
    SaisieDuLot autreJour = imposee;
    autreJour.date = autreJour.date.addDays(1);
    EXPECT_NE(imposee.signature(), autreJour.signature());
    EXPECT_EQ(a.signature().size(), 31);
}

TEST(ABatchEntry, KeepsOnlyWhatAppliesAtOnceWithoutItsFreeTexts)
{
    SaisieDuLot a = initiale();
    a.setLegendeDansLaLangue(MetadataLanguage::espagnol, u"Puerto"_s);
    const SaisieDuLot libre = a.sansTextesLibres();
    EXPECT_TRUE(libre.titre.isEmpty());
    EXPECT_TRUE(libre.ville.isEmpty());
    EXPECT_TRUE(libre.autres.isEmpty());
    EXPECT_EQ(libre.motsClesEN, a.motsClesEN);
    EXPECT_EQ(libre.modele, a.modele);
    EXPECT_EQ(libre.categorie, a.categorie);
}

} // namespace
