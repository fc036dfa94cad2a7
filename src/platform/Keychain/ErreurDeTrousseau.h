// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Why the keychain could not do what it was asked. The user text is messagePourErreur's
// (Models/MessageDuTrousseau.h).
struct ErreurDeTrousseau {
    enum class Cause : std::uint8_t {
        injoignable, // no Secret Service answers on the session bus
        verrouille,  // the keychain is locked, or the user dismissed its unlock prompt
        autre,       // any other refusal; `description` tells what the service said
    };

    Cause cause = Cause::autre;
    // The service's own description, untranslated; never holds a secret.
    QString description;

    bool operator==(const ErreurDeTrousseau&) const = default;
};
