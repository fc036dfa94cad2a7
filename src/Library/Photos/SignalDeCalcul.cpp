// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/SignalDeCalcul.h"

// Keeps a counter behind a registrar: reads declare an access, changes run inside modifier, and
// setting an equal value returns before it.
qint64 SignalDeCalcul::tours() const
{
    registrar.acces(proprieteTours);
    return tours_;
}

void SignalDeCalcul::setTours(qint64 tours)
{
    if (tours == tours_)
        return;
    registrar.modifier(proprieteTours, [&] { tours_ = tours; });
}

void SignalDeCalcul::avancer()
{
    registrar.modifier(proprieteTours, [&] { ++tours_; });
}
