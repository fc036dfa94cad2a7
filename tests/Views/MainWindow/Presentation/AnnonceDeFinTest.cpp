// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/AnnonceDeFin.h"

#include "Models/Langues/LangueInterface.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using T = TypeDeTravail;

// Table-driven checks of annonceDeFin: a row pairs an interface language and a finished job with
// the sheet flag and the banner expected from it. The parameterised test sets the row's language,
// calls annonceDeFin once, then compares the flag, the presence of a banner and its three fields.
// The current language is shared by the whole process, so the fixture keeps the one it found and
// puts it back after each row. The row names are plain sentences, turned into test names by the
// generator at the end.
struct CasDeFin {
    const char* nom;
    LangueInterface langue;
    // In the rows this holds, in order: the kind of work, its summary if there is one, whether the
    // sheet is open, the fatal message and the server's name.
    FinDeTravail fin;
    // The expected answer, not the sheet's state beforehand: the send of three photos passes false
    // inside `fin` and still expects true here.
    bool ferme;
    // Empty when no banner may be raised, which is a different expectation from a banner with an
    // empty text.
    std::optional<AnnonceDeFin::Texte> bandeau;
};

// Covers the rows whose batch left nothing unsent. Rows with unsent photos call
// BilanDeLot::nouveau directly with a fourth count, as in (1, 1, true, 3): 1 sent, 1 failed, 3 not
// sent.
BilanDeLot bilan(qint64 reussies, qint64 echecs, bool interrompu = false)
{
    return BilanDeLot::nouveau(reussies, echecs, interrompu);
}

const auto fr = LangueInterface::francais;
const auto en = LangueInterface::anglais;
const auto es = LangueInterface::espagnol;

// The rows pin these rules. Failures while the sheet is open give neither a close nor a banner. A
// fatal message takes the place of the counts for a translation or a send, while a fatal analysis
// raises no banner. Zero is singular in French ("0 réussie") and plural in Spanish ("0
// correctas"). A stopped send with unsent photos names its failures when it has some: (9, 0, true,
// 1) gives two parts, (1, 1, true, 3) gives three.
const CasDeFin casDeFin[] = {
    {"no summary", fr, {T::analyse, std::nullopt, false, {}, {}}, false, std::nullopt},
    {"one analysed photo", fr, {T::analyse, bilan(1, 0), true, {}, {}}, true,
        AnnonceDeFin::Texte{u"Analyse terminée"_s, u"1 photo analysée"_s, false}},
    {"three analysed photos in English", en, {T::analyse, bilan(3, 0), true, {}, {}}, true,
        AnnonceDeFin::Texte{u"Analysis complete"_s, u"3 photos analysed"_s, false}},
    {"nothing done nothing failed", fr, {T::analyse, bilan(0, 0), false, {}, {}}, false,
        AnnonceDeFin::Texte{u"Analyse terminée avec des échecs"_s, u"0 réussie, 0 en échec"_s, true}},
    {"nothing done nothing failed in Spanish", es, {T::analyse, bilan(0, 0), false, {}, {}}, false,
        AnnonceDeFin::Texte{u"Análisis terminado con errores"_s, u"0 correctas, 0 con error"_s, true}},
    {"two done one failed", fr, {T::analyse, bilan(2, 1), false, {}, {}}, false,
        AnnonceDeFin::Texte{u"Analyse terminée avec des échecs"_s, u"2 réussies, 1 en échec"_s, true}},
    {"one done one failed in Spanish", es, {T::analyse, bilan(1, 1), false, {}, {}}, false,
        AnnonceDeFin::Texte{u"Análisis terminado con errores"_s, u"1 correcta, 1 con error"_s, true}},
    {"a fatal analysis with its sheet closed", fr, {T::analyse, bilan(0, 0, true), false, u"Crédits épuisés"_s, {}},
        false, std::nullopt},
    {"failures while the sheet is open", fr, {T::analyse, bilan(2, 1), true, {}, {}}, false, std::nullopt},
    {"a translation of two photos", fr, {T::traduction, bilan(2, 0), true, {}, {}}, true,
        AnnonceDeFin::Texte{u"Traduction terminée"_s, u"2 photos traduites"_s, false}},
    {"a translation that reached its end with failures", fr, {T::traduction, bilan(2, 1), false, {}, {}}, false,
        AnnonceDeFin::Texte{u"Traduction terminée avec des échecs"_s, u"2 réussies, 1 en échec"_s, true}},
    {"an interrupted translation", fr, {T::traduction, bilan(2, 0, true), false, {}, {}}, false,
        AnnonceDeFin::Texte{u"Traduction interrompue"_s, u"2 réussies, 0 en échec"_s, true}},
    {"a translation stopped by a fatal message", fr,
        {T::traduction, bilan(0, 0, true), false, u"Service indisponible"_s, {}}, false,
        AnnonceDeFin::Texte{u"Traduction interrompue"_s, u"Service indisponible"_s, true}},
    {"a translation with failures and an open sheet", fr, {T::traduction, bilan(0, 3), true, {}, {}}, false,
        std::nullopt},
    {"a send of one photo without a server", fr, {T::envoi, bilan(1, 0), true, {}, {}}, true,
        AnnonceDeFin::Texte{u"Envoi terminé"_s, u"1 photo envoyée vers «  »"_s, false}},
    {"a send of three photos", fr, {T::envoi, bilan(3, 0), false, {}, u"NAS"_s}, true,
        AnnonceDeFin::Texte{u"Envoi terminé"_s, u"3 photos envoyées vers « NAS »"_s, false}},
    {"a send with failures", fr, {T::envoi, bilan(1, 2), false, {}, u"NAS"_s}, false,
        AnnonceDeFin::Texte{u"Envoi terminé avec des échecs"_s, u"1 envoyée, 2 en échec"_s, true}},
    {"a refused send", fr, {T::envoi, bilan(0, 0, true), false, u"Clé d'hôte inconnue"_s, u"NAS"_s}, false,
        AnnonceDeFin::Texte{u"Envoi terminé avec des échecs"_s, u"Clé d'hôte inconnue"_s, true}},
    {"a send with failures and its sheet open", fr, {T::envoi, bilan(1, 2), true, {}, u"NAS"_s}, false, std::nullopt},
    {"a stopped send in English", en, {T::envoi, BilanDeLot::nouveau(9, 0, true, 1), false, {}, u"NAS"_s}, false,
        AnnonceDeFin::Texte{u"Sending interrupted"_s, u"9 photos sent, 1 not sent."_s, true}},
    {"a stopped send with a failure", fr, {T::envoi, BilanDeLot::nouveau(1, 1, true, 3), false, {}, u"NAS"_s}, false,
        AnnonceDeFin::Texte{u"Envoi interrompu"_s, u"1 photo envoyée, 1 en échec, 3 non envoyées."_s, true}},
    // Counts grouped as the rest of the window writes numbers.
    {"a large analysis in English", en, {T::analyse, bilan(2500, 0), true, {}, {}}, true,
        AnnonceDeFin::Texte{u"Analysis complete"_s, u"2,500 photos analysed"_s, false}},
    {"a large analysis with failures in English", en, {T::analyse, bilan(1200, 3400), false, {}, {}}, false,
        AnnonceDeFin::Texte{u"Analysis finished with failures"_s, u"1,200 succeeded, 3,400 failed"_s, true}},
    {"a large stopped send in English", en,
        {T::envoi, BilanDeLot::nouveau(1019, 1500, true, 2000), false, {}, u"NAS"_s}, false,
        AnnonceDeFin::Texte{u"Sending interrupted"_s, u"1,019 photos sent, 1,500 failed, 2,000 not sent."_s, true}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasDeFin. Without it, a failing row would be printed as raw bytes instead of its name.
void PrintTo(const CasDeFin& cas, std::ostream* flux)
{
    *flux << cas.nom;
}

class UneFinDeTravail : public ::testing::TestWithParam<CasDeFin> {
protected:
    // Runs even when an ASSERT has left the test body early, so a failing row cannot pass its
    // language on to the next.
    void TearDown() override { definirLangueCourante(avant); }
    // Read while the fixture is being built, thus before the test body changes the language.
    LangueInterface avant = langueCourante();
};

} // namespace

TEST_P(UneFinDeTravail, fermeSaFeuilleEtMontreSonBandeauSelonLeBilan)
{
    const CasDeFin& cas = GetParam();
    // annonceDeFin takes no language argument: it writes its texts in the current one, which must
    // therefore be set before the call.
    definirLangueCourante(cas.langue);
    const AnnonceDeFin annonce = annonceDeFin(cas.fin);
    EXPECT_EQ(annonce.fermerLaFeuille, cas.ferme);
    // Fatal, because the comparisons below dereference annonce.bandeau and need it to hold a value
    // whenever the row expects one.
    ASSERT_EQ(annonce.bandeau.has_value(), cas.bandeau.has_value());
    if (cas.bandeau) {
        EXPECT_EQ(annonce.bandeau->titre, cas.bandeau->titre);
        EXPECT_EQ(annonce.bandeau->message, cas.bandeau->message);
        EXPECT_EQ(annonce.bandeau->isError, cas.bandeau->isError);
    }
}

// GoogleTest accepts letters, digits and underscores in a test name, so the spaces are dropped and
// the words capitalised: "one analysed photo" becomes OneAnalysedPhoto. Other punctuation is
// copied as it is, so row names must do without it, and two names must not differ by spaces or
// initial capitals alone.
INSTANTIATE_TEST_SUITE_P(Cas, UneFinDeTravail, ::testing::ValuesIn(casDeFin), [](const auto& info) {
    std::string nom;
    bool majuscule = true;
    for (const char* c = info.param.nom; *c; ++c) {
        // A space is not copied; it marks the next letter as the start of a word, and several in a
        // row count as one.
        if (*c == ' ') {
            majuscule = true;
            continue;
        }
        nom += majuscule ? char(std::toupper(*c)) : *c;
        majuscule = false;
    }
    return nom;
});
