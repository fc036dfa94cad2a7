// SPDX-License-Identifier: GPL-3.0-or-later
// The account's referral facts, the payment page of a pack and the purchase list.
#include "Service/PVAccount.h"

#include "Service/AdresseAOuvrir.h"

// Each coroutine here wraps one PVClient request in appeler, awaits its Resultat and turns it into
// account state or a return value. A failed checkout leaves a message in the last error, while
// chargerParrainage and purchases report no failure here.
QCoro::Task<void> PVAccount::chargerParrainage(std::stop_token arret)
{
    if (!isSignedIn_)
        co_return;
    auto appel = appeler([](const PVClient& c, std::stop_token a) { return c.referral(a); }, arret);
    const auto lu = co_await appel;
    if (lu.aUneValeur())
        setParrainage(*lu);
}

QCoro::Task<std::optional<QUrl>> PVAccount::checkout(QString packId, std::stop_token arret)
{
    auto appel = appeler([packId](const PVClient& c, std::stop_token a) { return c.checkout(packId, a); }, arret);
    const auto page = co_await appel;
    if (!page.aUneValeur()) {
        setLastError(messagePour(page.echec()));
        co_return std::nullopt;
    }
    // A request that succeeded is not enough: when refus returns a message for this address, the
    // caller gets nullopt, as after a failed request.
    if (auto refus = AdresseAOuvrir::refus(*page)) {
        setLastError(std::move(refus));
        co_return std::nullopt;
    }
    co_return *page;
}

QCoro::Task<QList<PurchaseRecord>> PVAccount::purchases(std::stop_token arret)
{
    auto appel = appeler([](const PVClient& c, std::stop_token a) { return c.purchases(a); }, arret);
    const auto liste = co_await appel;
    // A failure becomes an empty list.
    co_return liste.aUneValeur() ? *liste : QList<PurchaseRecord>{};
}
