// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/FournisseurDeConnexion.h"
#include "Service/PVError.h"
#include "platform/Result/Resultat.h"

#include <QString>
#include <QUrl>

class PVClient;

// The pieces of a sign-in with Google or Apple that need no network: the PKCE proof, the start
// address of the service's page, and the reading of the address the page comes back with.
namespace ConnexionWeb {

// A PKCE pair (RFC 7636, method S256), made afresh for each sign-in.
struct PaireDePreuve {
    QString verifier;  // 32 random bytes, URL-safe base64 without padding: 43 characters
    QString challenge; // the SHA-256 of the verifier's text, encoded the same way

    // From the system's random generator.
    [[nodiscard]] static PaireDePreuve nouvelle();
    [[nodiscard]] static QString challengeDe(const QString& verifier);
};

// v1/auth/<provider>/start under the client's base URL, with the challenge, the device name and
// the referral code (trimmed; left out when nothing is left).
[[nodiscard]] QUrl adresseDeDepart(const PVClient& client, FournisseurDeConnexion fournisseur, const QString& challenge,
    const QString& appareil, const QString& parrainage);

// The code that the callback address carries, or the error it says. The first "error" item that
// has a value, even an empty one ("error=", not "error"), wins: "annule" is a cancellation, the
// other values give the provider's sentences. Otherwise the first "code" item with a value;
// badResponse when there is none.
[[nodiscard]] Resultat<QString, PVError> codeDuRetour(const QUrl& retour, FournisseurDeConnexion fournisseur);

} // namespace ConnexionWeb
