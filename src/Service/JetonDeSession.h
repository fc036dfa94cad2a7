// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class RangementDeSecrets;

// The session token of the signed-in account, kept across launches as one keychain item of the
// service "com.pictavo.metadata" and the account "session-token". The functions hold no state:
// each goes to the keychain given (the user's keychain by default).
namespace JetonDeSession {

// The user's keychain, for the service of the token.
[[nodiscard]] RangementDeSecrets& trousseauDuJeton();

} // namespace JetonDeSession

// What a reading of the stored token found.
struct JetonLu {
    std::optional<QString> jeton;
    // The keychain kept the item locked (its unlock prompt dismissed, or none could be shown): a
    // session may be stored there, and unlocking the keychain finds it.
    bool verrouille = false;
};

// The stored token when the item holds non-empty UTF-8, returned as stored; none otherwise, and
// none when the keychain refuses to read (the refusal goes to the system log).
[[nodiscard]] std::optional<QString> readSessionToken(
    RangementDeSecrets& trousseau = JetonDeSession::trousseauDuJeton());
// The same reading, telling a keychain that stayed locked from one without a token.
[[nodiscard]] JetonLu lireLeJeton(RangementDeSecrets& trousseau = JetonDeSession::trousseauDuJeton());
// Stores the token trimmed of white space and line ends, replacing the one item in place; a token
// left empty by the trimming deletes the item. Throws ErreurDeTrousseau when the keychain refuses:
// the token is then nowhere on disk, never in a file of ours.
void saveSessionToken(const QString& token, RangementDeSecrets& trousseau = JetonDeSession::trousseauDuJeton());
// Deletes the item; a refusal goes to the system log only.
void deleteSessionToken(RangementDeSecrets& trousseau = JetonDeSession::trousseauDuJeton());
