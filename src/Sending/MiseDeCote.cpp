// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/MiseDeCote.h"

RepriseDeLaMiseDeCote repriseDeLaMiseDeCote(bool misDeCotePresent, bool nomPris)
{
    if (!misDeCotePresent)
        return RepriseDeLaMiseDeCote::rien;
    return nomPris ? RepriseDeLaMiseDeCote::retirer : RepriseDeLaMiseDeCote::remettre;
}
