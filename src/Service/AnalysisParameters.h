// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QJsonObject;

// How the analysis run prepares and sends the photos of a batch, as the service asks; the values
// are taken as sent, with no bound applied.
struct AnalysisParameters {
    qint64 maxImageEdge = 1092;
    double jpegQuality = 0.72;
    qint64 concurrency = 4;
    bool premiereSeule = true; // one photo alone before the parallel ones

    // The "analysis" object of a batch opening; each missing or mistyped key keeps its default.
    [[nodiscard]] static AnalysisParameters depuisJSON(const QJsonObject& objet);

    friend bool operator==(const AnalysisParameters&, const AnalysisParameters&) = default;
};
