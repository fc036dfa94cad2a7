// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/BatchHandle.h"

#include "Service/LectureDeReponse.h"

// Reads the reply to a batch opening, where only the identifier is indispensable.
std::optional<BatchHandle> BatchHandle::depuisJSON(const QJsonObject& objet, qint64 photoCount)
{
    using namespace LectureDeReponse;
    const auto id = texte(objet, u"batchId");
    if (!id)
        return std::nullopt;
    // The qualified name is needed because the parameter objet hides the function. Without
    // "analysis", an empty object yields the default parameters.
    return BatchHandle{*id, entier(objet, u"reserved").value_or(photoCount), entier(objet, u"credits").value_or(0),
        AnalysisParameters::depuisJSON(LectureDeReponse::objet(objet, u"analysis").value_or(QJsonObject()))};
}
