// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Addresses that the service hands over to be opened in the user's browser (a payment page, the
// link of a notice). Only web addresses are opened: any other scheme could start a local program.
namespace AdresseAOuvrir {

// None when the address is an http or https address with a host; otherwise the user's message.
[[nodiscard]] std::optional<QString> refus(const QUrl& adresse);

// Opens a web address with `navigateur` (the user's default browser by default). None when it
// opened; the user's message when it was refused or the browser could not be started.
[[nodiscard]] std::optional<QString> ouvrir(
    const QUrl& adresse, const std::function<bool(const QUrl&)>& navigateur = {});

} // namespace AdresseAOuvrir
