// SPDX-License-Identifier: GPL-3.0-or-later
// The build's own update settings, given by CMake (PICTAVO_FLUX_DES_MISES_A_JOUR,
// PICTAVO_CLE_DES_MISES_A_JOUR, PICTAVO_NUMERO_DE_CONSTRUCTION); kept to this file so that a
// change of them rebuilds nothing else.
#include "platform/Mises/Actualiseur.h"

#ifndef PICTAVO_FLUX_DES_MISES_A_JOUR
#define PICTAVO_FLUX_DES_MISES_A_JOUR ""
#endif
#ifndef PICTAVO_CLE_DES_MISES_A_JOUR
#define PICTAVO_CLE_DES_MISES_A_JOUR ""
#endif
#ifndef PICTAVO_NUMERO_DE_CONSTRUCTION
#define PICTAVO_NUMERO_DE_CONSTRUCTION 1
#endif

Actualiseur::Configuration Actualiseur::configurationDeLaConstruction()
{
    Configuration configuration;
    configuration.flux = QUrl(QStringLiteral(PICTAVO_FLUX_DES_MISES_A_JOUR));
    // A key that is not 32 bytes of base64 verifies nothing: no download is ever kept.
    configuration.clePublique = QByteArray::fromBase64(QByteArrayLiteral(PICTAVO_CLE_DES_MISES_A_JOUR));
    configuration.buildActuel = PICTAVO_NUMERO_DE_CONSTRUCTION;
    return configuration;
}
