// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUuid>

// The summary of a finished or refused run (analysis, translation or send), which the main
// window reports. Each summary has an id of its own, so that two runs with the same figures still
// make two different summaries.
struct BilanDeLot {
    QUuid id;
    qint64 reussies = 0;     // photos handled with success
    qint64 echecs = 0;       // photos that failed
    bool interrompu = false; // refused, stopped, or ended before every photo was handled
    qint64 laissees = 0;     // photos left unhandled by a stop or an early end (not failures)

    [[nodiscard]] static BilanDeLot nouveau(qint64 reussies, qint64 echecs, bool interrompu, qint64 laissees = 0)
    {
        return {QUuid::createUuid(), reussies, echecs, interrompu, laissees};
    }

    friend bool operator==(const BilanDeLot&, const BilanDeLot&) = default;
};
