// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/AvisDuService.h"

#include "Service/Avertissement.h"

#include <QStringList>

#ifndef PICTAVO_NUMERO_DE_CONSTRUCTION
// Decides which notices and which account banner to show purely from the values passed in; the
// hidden codes travel as one comma-separated string.
#define PICTAVO_NUMERO_DE_CONSTRUCTION 0
#endif

namespace AvisDuService {

qint64 numeroDeBuild()
{
    return PICTAVO_NUMERO_DE_CONSTRUCTION;
}

QSet<QString> codesMasques(const QString& stockes)
{
    const QStringList parties = stockes.split(u',', Qt::SkipEmptyParts);
    return {parties.begin(), parties.end()};
}

QList<Avertissement> visibles(const QList<Avertissement>& avertissements, const QString& masques, qint64 build)
{
    const QSet<QString> caches = codesMasques(masques);
    QList<Avertissement> resultat;
    for (const auto& avertissement : avertissements) {
        if (caches.contains(avertissement.code))
            continue;
        // The limit is inclusive: a notice with limit 12 still shows in build 12 and is gone in
        // build 13. Without a limit it does not expire.
        if (avertissement.jusquAuBuild && *avertissement.jusquAuBuild < build)
            continue;
        resultat.append(avertissement);
    }
    return resultat;
}

QString apresMasquage(const QString& masques, const QString& code)
{
    QStringList parties = masques.split(u',', Qt::SkipEmptyParts);
    // A code already present is appended again; codesMasques reads the text into a set, so the
    // repeat changes nothing.
    parties.append(code);
    return parties.join(u',');
}

std::optional<ManualModeBanner::Reason> raisonDuBandeau(
    bool connecte, qint64 credits, bool sansCompteMasque, bool sansCreditMasque)
{
    // Being signed out settles the answer, whatever the credits.
    if (!connecte)
        return sansCompteMasque ? std::nullopt : std::optional(ManualModeBanner::Reason::notSignedIn);
    if (credits == 0 && !sansCreditMasque)
        return ManualModeBanner::Reason::noCredits;
    return std::nullopt;
}

} // namespace AvisDuService
