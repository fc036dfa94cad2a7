// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service-standin/ReponseHttp.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The service's refusals: each code with its HTTP status and the service's own message. Session
// errors answer 401, a spent balance 402, a suspended account 403; every other code stays
// outside 401 to 403, so that a client never takes it for one of those.
namespace ErreursDuService {

// Every code the service answers, in a fixed order.
[[nodiscard]] const QStringList& codes();

// The status of a code; 400 for a code the table does not hold.
[[nodiscard]] int statut(const QString& code);

// {"error": code, "message": message} with the members of `autres`, under the code's status. An
// empty message takes the code's own.
[[nodiscard]] ReponseHttp refus(const QString& code, const QString& message = {}, const QJsonObject& autres = {});

// 404 {"error": "introuvable"}: a path the service does not serve.
[[nodiscard]] ReponseHttp introuvable();

} // namespace ErreursDuService
