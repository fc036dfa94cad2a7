// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/DemoDeLaConstruction.h"

// Returns a compile-time macro, which has to expand to a string literal, as a QString.
QString dossierDeDemoDeLaConstruction()
{
#ifdef PICTAVO_DEMO_DE_LA_CONSTRUCTION
    return QStringLiteral(PICTAVO_DEMO_DE_LA_CONSTRUCTION);
#else
    return {};
#endif
}
