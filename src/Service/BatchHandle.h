// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/AnalysisParameters.h"

#include <QString>

#include <optional>

// A batch opened at the service.
struct BatchHandle {
    QString id;
    qint64 reserved = 0;         // credits reserved for the batch
    qint64 creditsRemaining = 0; // the balance after the reservation
    AnalysisParameters parameters;

    // None without a "batchId" text; "reserved" defaults to the photo count asked for.
    [[nodiscard]] static std::optional<BatchHandle> depuisJSON(const QJsonObject& objet, qint64 photoCount);

    friend bool operator==(const BatchHandle&, const BatchHandle&) = default;
};
