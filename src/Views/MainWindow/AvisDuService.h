// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Bandeaux/ManualModeBanner.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct Avertissement;

// Which notices the grid pane shows above the grid, from the account and the stored settings.
namespace AvisDuService {

// This build's number, fixed when the program is built (0 when none was given).
[[nodiscard]] qint64 numeroDeBuild();
// The hidden codes: the stored text split at ",", empty parts dropped.
[[nodiscard]] QSet<QString> codesMasques(const QString& stockes);
// The service's notices to show, in order: not hidden, and meant for this build or a later one.
[[nodiscard]] QList<Avertissement> visibles(
    const QList<Avertissement>& avertissements, const QString& masques, qint64 build);
// The stored text once `code` is hidden too.
[[nodiscard]] QString apresMasquage(const QString& masques, const QString& code);
// The account banner's reason, if one shows.
[[nodiscard]] std::optional<ManualModeBanner::Reason> raisonDuBandeau(
    bool connecte, qint64 credits, bool sansCompteMasque, bool sansCreditMasque);

} // namespace AvisDuService
