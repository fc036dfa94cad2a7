// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Avertissement.h"
#include "Views/MainWindow/AvisDuService.h"
#include "Views/MainWindow/ColonnesDeLaFenetre.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ColonnesDeLaFenetre;

// Runs tables of inputs through the window's rules without building a window: column widths
// derived from stored ones, the service notices that remain for a given build, and the reason for
// the account banner. Notices are reduced to short codes on the way in and joined back into one
// string on the way out, so a whole filtered list, order included, is compared at once.
TEST(LesColonnesDeLaFenetre, bornentLesLargeursStockeesALaLecture)
{
    struct Cas {
        double stockee;
        double detail;
        double attendue;
    };
    // The inspector: the detail's measured width bounds it, and nothing measured yet gives 380.
    for (const Cas& c : {Cas{900, 1600, 760}, Cas{900, 700, 380}, Cas{300, 1600, 380}, Cas{500, 0, 380},
             Cas{500, 1000, 500}, Cas{700, 1000, 579}}) {
        // The detail's width sets the upper bound: 1000 lets 500 through and cuts 700 to 579,
        // while 1600 cuts 900 to 760. A detail of 700 still gives 380, the same value 300 is
        // raised to.
        EXPECT_EQ(largeurDeLInspecteur(c.stockee, c.detail), c.attendue) << c.stockee << " / " << c.detail;
    }
    // The left column: at most 440, at least its minimum.
    for (const Cas& c : {Cas{600, 0, 440}, Cas{100, 0, 200}, Cas{300, 0, 300}, Cas{300, 0, 300}}) {
        EXPECT_EQ(largeurGauche(200, c.stockee), c.attendue) << c.stockee;
    }
    EXPECT_EQ(largeurGauche(500, 250), 440) << "a minimum beyond 440 still gives 440";
}

namespace {

// Leaving out jusquAuBuild gives a notice with no last build, which is not the same as a last
// build of 0.
Avertissement avis(const QString& code, std::optional<qint64> jusquAuBuild = std::nullopt)
{
    Avertissement a;
    a.code = code;
    a.jusquAuBuild = jusquAuBuild;
    a.titre.insert(u"fr"_s, code);
    return a;
}

QString codes(const QList<Avertissement>& avertissements)
{
    QStringList resultat;
    for (const auto& a : avertissements)
        resultat << a.code;
    return resultat.join(u' ');
}

} // namespace

TEST(LesAvisDuService, gardentLesAvisNonMasquesPourCeBuildOuUnSuivant)
{
    // "a" and "A" differ only by case, to show that masking one leaves the other. The 0 of "d" is
    // a real limit: the notice is gone on build 42.
    const QList<Avertissement> tous
        = {avis(u"a"_s, 41), avis(u"b"_s, 42), avis(u"c"_s), avis(u"A"_s), avis(u"d"_s, 0), avis(u"e"_s)};
    struct Cas {
        QString masques;
        qint64 build;
        QString attendus;
    };
    for (const Cas& c : {
             Cas{u""_s, 42, u"b c A e"_s},      // up to build 42 shown on 42, not on 43
             Cas{u""_s, 43, u"c A e"_s},        //
             Cas{u""_s, 0, u"a b c A d e"_s},   // build unknown: 0
             Cas{u",c,,e,"_s, 0, u"a b A d"_s}, // empty parts dropped, codes exact
             Cas{u"a,A"_s, 41, u"b c e"_s},     //
         }) {
        EXPECT_EQ(codes(AvisDuService::visibles(tous, c.masques, c.build)), c.attendus)
            << c.masques.toStdString() << c.build;
    }
    // The new code goes last, and the list is rewritten without its empty parts, so stray commas
    // do not build up from one masking to the next.
    EXPECT_EQ(AvisDuService::apresMasquage(u",c,,e,"_s, u"b"_s), u"c,e,b"_s);
    EXPECT_EQ(AvisDuService::apresMasquage(u""_s, u"b"_s), u"b"_s);
}

TEST(LeBandeauDuCompte, suitLaConnexionLesCreditsEtCeQueLUtilisateurAMasque)
{
    using R = ManualModeBanner::Reason;
    struct Cas {
        bool connecte;
        qint64 credits;
        bool sansCompteMasque;
        bool sansCreditMasque;
        std::optional<R> attendue;
    };
    // Being signed out comes before having no credits, and masking it does not fall through to
    // noCredits, even with 0 credits. Each mask silences its own reason only: a signed-in user
    // with 0 credits still gets noCredits when the other mask is set.
    for (const Cas& c : {Cas{false, 0, false, false, R::notSignedIn}, Cas{false, 0, true, false, std::nullopt},
             Cas{true, 0, true, false, R::noCredits}, Cas{true, 0, false, true, std::nullopt},
             Cas{true, 5, false, false, std::nullopt}}) {
        EXPECT_EQ(
            AvisDuService::raisonDuBandeau(c.connecte, c.credits, c.sansCompteMasque, c.sansCreditMasque), c.attendue)
            << c.connecte << c.credits << c.sansCompteMasque << c.sansCreditMasque;
    }
}
