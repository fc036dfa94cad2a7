// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/VerificationDesPages.h"

#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/FichierDeMagasin.h"

#include <sqlite3.h>

// Runs SQLite's quick_check through the store file's settings and turns the outcome into
// exceptions: a check that could not run is an opening failure with its own code, a report other
// than "ok" is damage.
void VerificationDesPages::verifier(const FichierDeMagasin& fichier, qint64 tailleDuFichier)
{
    // A file of exactly 16 MiB is still checked.
    if (tailleDuFichier > tailleMaximaleVerifiee)
        return;
    const Resultat<QString> resultat = fichier.reglage(QStringLiteral("quick_check"));
    if (!resultat)
        throw ErreurDeStockage(ErreurDeStockage::Genre::ouverture, resultat.echec().code,
            QStringLiteral("vérification : ") + resultat.echec().message);
    // "ok", or the first damage found.
    if (*resultat != QLatin1String("ok"))
        throw ErreurDeStockage(
            ErreurDeStockage::Genre::abimee, SQLITE_CORRUPT, QStringLiteral("vérification : ") + *resultat);
}
