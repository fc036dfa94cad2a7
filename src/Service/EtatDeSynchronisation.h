// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class UserDefaults;

// What the settings synchronisation keeps between launches: the stamp of each item key (the
// date of its last local change, or of the last received item applied to it) and the keys
// changed here that the account has not accepted yet.
struct EtatDeSynchronisation {
    QHash<QString, QDateTime> modifieLe;
    QSet<QString> aPousser;

    // From "synchro.modifieLe" (key -> seconds since 1970 as a number; one value that is not a
    // number empties every stamp) and "synchro.aPousser" (a list of keys).
    [[nodiscard]] static EtatDeSynchronisation lire(const UserDefaults& defaults);
    // Writes both entries, the pending keys in ascending order.
    void enregistrer(UserDefaults& defaults) const;

    [[nodiscard]] QStringList clesAPousser() const;
};
