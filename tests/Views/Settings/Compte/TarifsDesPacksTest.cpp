// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/TarifsDesPacks.h"

#include "Service/CreditPack.h"
#include "support/AffichageQt.h"
#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the packs that the tests below feed to TarifsDesPacks, which picks the best price and
// words the prices. Amounts are in cents, and remise is the reduced price itself, not the amount
// taken off. Its presence is what counts, so a remise of 0 still sets the last field to 20.
CreditPack pack(const QString& id, qint64 credits, qint64 centimes, std::optional<qint64> remise = std::nullopt,
    const QString& secours = {})
{
    return CreditPack{id, credits, centimes, secours, remise, remise ? 20 : 0};
}

} // namespace

TEST(TheBestPricePack, isTheStrictlyLowestPricePerCreditOfThePacksWithCredits)
{
    const struct {
        const char* cas;
        QList<CreditPack> packs;
        std::optional<QString> attendu;
    } cas[] = {
        {"no pack", {}, std::nullopt},
        {"one pack", {pack(u"a"_s, 50, 500)}, u"a"_s},
        {"the cheaper per credit, later in the list", {pack(u"a"_s, 50, 500), pack(u"b"_s, 200, 1800)}, u"b"_s},
        {"a tie keeps the earliest", {pack(u"a"_s, 100, 1000), pack(u"b"_s, 50, 500), pack(u"c"_s, 10, 100)}, u"a"_s},
        {"0 credits is never marked", {pack(u"z"_s, 0, 0), pack(u"a"_s, 10, 500)}, u"a"_s},
        {"only packs of 0 credits", {pack(u"z"_s, 0, 100), pack(u"y"_s, 0, 0)}, std::nullopt},
        {"a price of 0 wins when it has credits", {pack(u"a"_s, 10, 100), pack(u"b"_s, 5, 0)}, u"b"_s},
        {"the discounted price counts", {pack(u"a"_s, 100, 900), pack(u"b"_s, 100, 1000, 800)}, u"b"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Prices compare per credit after any discount: 1800/200 is 9 cents and beats 500/50 at
        // 10, and 800/100 beats 900/100. In the tie, all three packs cost 10 cents, so the first
        // one stays.
        EXPECT_EQ(TarifsDesPacks::meilleurPrix(c.packs), c.attendu);
    }
}

TEST(ThePricePerPhoto, isTheEffectivePriceOverTheCreditsWithThreeDecimalsAndOnlyWhenBothArePositive)
{
    const struct {
        LangueInterface langue;
        CreditPack pack;
        std::optional<QString> attendu;
    } cas[] = {
        {LangueInterface::francais, pack(u"a"_s, 300, 1000), u"0,033\u00a0€ la photo"_s},
        {LangueInterface::anglais, pack(u"a"_s, 300, 1000), u"€0.033 per photo"_s},
        {LangueInterface::francais, pack(u"a"_s, 100, 1000, 800), u"0,080\u00a0€ la photo"_s},
        {LangueInterface::francais, pack(u"a"_s, 0, 1000), std::nullopt},
        {LangueInterface::francais, pack(u"a"_s, 10, 0), std::nullopt},
        {LangueInterface::francais, pack(u"a"_s, 10, 1000, 0), std::nullopt},
    };
    for (const auto& c : cas) {
        SousLInterface langue(c.langue);
        SCOPED_TRACE(c.pack.credits);
        // 1000 cents over 300 credits is 3.33 cents, hence 0.033. In the last row the reduced
        // price of 0 replaces 1000, so there is no text.
        EXPECT_EQ(TarifsDesPacks::prixParPhoto(c.pack), c.attendu);
    }
}

TEST(ThePriceText, isTheAmountInEurosOrTheServicesLabelWithoutOne)
{
    SousLInterface francais(LangueInterface::francais);
    // The text gives the full 5.00 and not the reduced 4.00; the label is ignored because an
    // amount exists.
    EXPECT_EQ(TarifsDesPacks::texteDuPrix(pack(u"a"_s, 50, 500, 400, u"cinq euros"_s)), u"5,00\u00a0€"_s);
    EXPECT_EQ(TarifsDesPacks::texteDuPrix(pack(u"a"_s, 50, 0, 400, u"Sur devis"_s)), u"Sur devis"_s);
    // The same pack has a label for its text but still an effective price, since the reduced price
    // applies even when the full one is 0.
    EXPECT_EQ(TarifsDesPacks::prixEffectif(pack(u"a"_s, 50, 0, 400, u"Sur devis"_s)), 400);
    EXPECT_EQ(TarifsDesPacks::prixEffectif(pack(u"a"_s, 50, 500)), 500);
}
