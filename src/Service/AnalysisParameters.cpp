// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/AnalysisParameters.h"

#include "Service/LectureDeReponse.h"

// Reads each setting on its own, so one bad value does not disturb the other three.
AnalysisParameters AnalysisParameters::depuisJSON(const QJsonObject& objet)
{
    using namespace LectureDeReponse;
    // A default-built instance supplies the fallbacks, which keeps their values in the struct
    // alone.
    const AnalysisParameters defaut;
    return AnalysisParameters{entier(objet, u"maxImageEdge").value_or(defaut.maxImageEdge),
        decimal(objet, u"jpegQuality").value_or(defaut.jpegQuality),
        entier(objet, u"concurrency").value_or(defaut.concurrency),
        booleen(objet, u"warmupFirst").value_or(defaut.premiereSeule)};
}
