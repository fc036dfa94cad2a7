// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The rules of the account tab that depend on nothing but their inputs: when its buttons are
// enabled, and the texts it builds from the account's figures.
namespace ReglesDuCompte {

// "Recevoir un code": any typed text (blanks included) while no account request runs.
[[nodiscard]] bool peutDemanderUnCode(const QString& email, bool occupe);
// "Valider": at least six characters as typed, whatever they are, while no request runs.
[[nodiscard]] bool peutValider(const QString& code, bool occupe);

// "crédit disponible" or "crédits disponibles" by the interface language's rule for the count.
[[nodiscard]] QString creditsDisponibles(qint64 credits);

// The line under the sign-out buttons after other devices were signed out: none when the request
// failed, else the count of sessions closed.
[[nodiscard]] QString bilanAutresMac(std::optional<qint64> fermees);

// The text shared to invite a photographer: the code, the discount, then the product's web address.
[[nodiscard]] QString texteDePartage(const QString& code, qint64 pourcentage);
// The product's web address, from the build configuration.
[[nodiscard]] QString adresseDuSite();
// A new e-mail in the user's mail program, with the shared text as its body.
[[nodiscard]] QUrl courrielDePartage(const QString& texte);

} // namespace ReglesDuCompte
