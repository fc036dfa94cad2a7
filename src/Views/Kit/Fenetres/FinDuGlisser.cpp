// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/FinDuGlisser.h"

FinDuGlisser& FinDuGlisser::centre()
{
    static FinDuGlisser instance;
    return instance;
}

void FinDuGlisser::publier()
{
    Q_EMIT centre().pictavoFinDuGlisser();
}
