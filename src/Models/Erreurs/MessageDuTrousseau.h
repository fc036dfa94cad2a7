// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keychain/ErreurDeTrousseau.h"

#include <QString>

// The user text of a keychain failure, in the interface language.
[[nodiscard]] QString messagePourErreur(const ErreurDeTrousseau& erreur);
