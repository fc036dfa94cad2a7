// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The host key a server presented is not the one recorded for it.
struct HoteInconnu {
    QString empreinte; // the presented key's fingerprint
};
