// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/DepuisErreur.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/Protocols/OperationsAnnulables.h"
#include "platform/Network/RequeteURL.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <optional>

// How long an S3 or WebDAV server may keep a send waiting.
struct DelaisHTTP {
    // A transfer is given up after this long with fewer than `vitesseMinimale` bytes a second
    // moving either way (whole seconds), or this long waiting to connect. A server that trickles
    // a reply, or takes a whole upload and never answers it, is told apart from a slow line.
    std::chrono::milliseconds fenetre{std::chrono::seconds(60)};
    long vitesseMinimale = 512;
    // A small reply (the properties of one resource, the head of a file) must be whole within this.
    std::chrono::milliseconds petiteReponse{std::chrono::seconds(60)};
    // Any transfer in all.
    std::chrono::milliseconds totale{std::chrono::hours(24)};

    [[nodiscard]] LimitesDeTemps pourUnTransfert() const
    {
        LimitesDeTemps limites;
        limites.inactivite = fenetre;
        limites.totale = totale;
        limites.vitesseMinimale = vitesseMinimale;
        return limites;
    }
    [[nodiscard]] LimitesDeTemps pourUnePetiteReponse() const
    {
        LimitesDeTemps limites = pourUnTransfert();
        limites.totale = std::min(petiteReponse, totale);
        return limites;
    }
};

// The time limits of S3 and WebDAV transfers, as DelaisHTTP sets them by default.
[[nodiscard]] LimitesDeTemps limitesHTTPDEnvoi();

// Runs one request of the shared URL session on a worker thread, without blocking the caller.
// Gives the reply whatever its status; a transfer that gets no reply is thrown as the
// ErreurDEnvoi of its failure (depuisErreur), one that ran out of its time limits as
// ErreurDEnvoi::sansReponse, one that `operations` cancels as `annule`. A user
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
// `autre`; a gateway's or an unavailable server's (502, 503, 504) says so
// (ErreurDEnvoi::serveurIndisponible).
[[nodiscard]] ErreurDEnvoi serveurARepondu(long statut);
