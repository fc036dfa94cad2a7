// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/DepuisErreur.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/Protocols/OperationsAnnulables.h"
#include "platform/Network/RequeteURL.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <QCoro/QCoroTask>

#include <optional>

// The time limits of S3 and WebDAV requests: a minute without activity, a day in all.
[[nodiscard]] LimitesDeTemps limitesHTTPDEnvoi();

// Runs one request of the shared URL session on a worker thread, without blocking the caller.
// Gives the reply whatever its status; a transfer that gets no reply is thrown as the
// ErreurDEnvoi of its failure (depuisErreur), one that `operations` cancels as `annule`. A user
// name or password holding a control character is thrown as `autre`, naming the field, unsent.
QCoro::Task<ResultatDeTransfert> transfererHTTP(RequeteURL requete, OperationsAnnulables& operations);

// A signed decimal integer: an optional "+" or "-" then digits only, within 64 bits; none
// otherwise (empty, spaces, anything around it).
[[nodiscard]] std::optional<qint64> entierDecimal(QByteArrayView texte);

// Nesting of a listing reply beyond which it is refused as unreadable: a WebDAV multi-status
// reply needs 6 levels, an S3 listing 4.
inline constexpr qsizetype profondeurMaximaleDUneListe = 64;

// A status that no rule of the protocol names: "Le serveur a répondu %d." in the interface
// language, as `reseau` for a server error (500 to 599, which the send queue retries), else as
// `autre`.
[[nodiscard]] ErreurDEnvoi serveurARepondu(long statut);
