// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Observation/ObservationRegistrar.h"

#include <QtGlobal>

// An observable change counter: readers that read `tours` under observation hear of every change.
// Setting it to its current value notifies nobody. Main thread.
class SignalDeCalcul {
public:
    SignalDeCalcul() = default;
    SignalDeCalcul(const SignalDeCalcul&) = delete;
    SignalDeCalcul& operator=(const SignalDeCalcul&) = delete;

    [[nodiscard]] qint64 tours() const;
    void setTours(qint64 tours);
    // tours += 1, always a real change.
    void avancer();

private:
    enum Propriete : int { proprieteTours };
    mutable ObservationRegistrar registrar;
    qint64 tours_ = 0;
};
