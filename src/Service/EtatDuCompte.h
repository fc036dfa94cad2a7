// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The account as the service reports it.
struct EtatDuCompte {
    QString email;
    qint64 credits = 0;
    qint64 reserved = 0; // credits held by open batches
    friend bool operator==(const EtatDuCompte&, const EtatDuCompte&) = default;
};
