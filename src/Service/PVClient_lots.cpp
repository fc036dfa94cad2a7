// SPDX-License-Identifier: GPL-3.0-or-later
// The batch requests: opening, analyses, translations and closing.
#include "Service/PVClient.h"

#include "Service/LectureDeReponse.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {
// Opens a batch, submits analyses and translations to it and closes it, each as one authenticated
// POST. The batch identifier passed to the later calls becomes part of their path: "b1" with
// "/close" gives "v1/batches/b1/close". Analyses and translations share travail, which reads the
// job out of the reply or fails with badResponse.
QString cheminDuLot(const QString& batch, QStringView fin)
{
    return u"v1/batches/"_s + batch + fin;
}

Resultat<TravailDuService, PVError> travail(const Resultat<QJsonObject, PVError>& reponse)
{
    return reponse.ensuite([](const QJsonObject& objet) -> Resultat<TravailDuService, PVError> {
        if (auto lu = TravailDuService::depuisJSON(objet))
            return std::move(*lu);
        return PVError::badResponse();
    });
}
} // namespace

Resultat<BatchHandle, PVError> PVClient::openBatch(qint64 photoCount, std::stop_token arret) const
{
    // photoCount is both sent and captured, because the reader of the reply needs the requested
    // count to build the handle.
    return request(u"POST"_s, u"v1/batches"_s, QJsonObject{{u"photoCount"_s, photoCount}}, true, std::move(arret))
        .ensuite([photoCount](const QJsonObject& objet) -> Resultat<BatchHandle, PVError> {
            if (auto lot = BatchHandle::depuisJSON(objet, photoCount))
                return std::move(*lot);
            return PVError::badResponse();
        });
}

Resultat<PVClient::Liberation, PVError> PVClient::closeBatch(
    const QString& batch, const QString& reason, std::stop_token arret) const
{
    return request(u"POST"_s, cheminDuLot(batch, u"/close"), QJsonObject{{u"reason"_s, reason}}, true, std::move(arret))
        .ensuite([](const QJsonObject& objet) -> Resultat<Liberation, PVError> {
            using namespace LectureDeReponse;
            // A close that succeeded stays a success even when the amounts are absent; they then
            // read as zero.
            return Liberation{entier(objet, u"released").value_or(0), entier(objet, u"available").value_or(0)};
        });
}

Resultat<TravailDuService, PVError> PVClient::analyze(const QString& batch, const QString& idempotencyKey,
    const QByteArray& image, const QString& mediaType, const AnalysisContext& context, std::stop_token arret) const
{
    // The idempotency key comes from the caller and is not made here, so a repeated call can reuse
    // the same key. Base64 turns every 3 bytes of the image into 4 characters, so the body is
    // about a third larger than the image.
    const QJsonObject corps{
        {u"idempotencyKey"_s, idempotencyKey},
        {u"imageBase64"_s, QString::fromLatin1(image.toBase64())},
        {u"mediaType"_s, mediaType},
        {u"context"_s, context.versJSON()},
    };
    return travail(request(u"POST"_s, cheminDuLot(batch, u"/analyses"), corps, true, std::move(arret)));
}

Resultat<TravailDuService, PVError> PVClient::translate(const QString& batch, const QString& idempotencyKey,
    const DemandeDeTraduction& demande, std::stop_token arret) const
{
    QJsonObject corps{
        {u"idempotencyKey"_s, idempotencyKey},
        {u"from"_s, code(demande.de)},
        {u"to"_s, code(demande.vers)},
    };
    // Only the parts present in the request are sent. An optional that holds an empty text or list
    // is still sent, as "" or [], unlike one that holds nothing.
    if (demande.titre)
        corps.insert(u"title"_s, *demande.titre);
    if (demande.legende)
        corps.insert(u"caption"_s, *demande.legende);
    if (demande.motsCles)
        corps.insert(u"keywords"_s, QJsonArray::fromStringList(*demande.motsCles));
    return travail(request(u"POST"_s, cheminDuLot(batch, u"/translations"), corps, true, std::move(arret)));
}
