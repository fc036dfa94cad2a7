// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/PVError.h"
#include "platform/Result/Resultat.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <stop_token>

// Where the sign-in page of Google or Apple is shown: the system browser, or a window of the
// views. The account reaches it only through this interface.
class SurfaceDeConnexion {
public:
    virtual ~SurfaceDeConnexion() = default;

    // Shows the start address and waits for the service's callback: the address of the scheme
    // "pictavo", complete with its query. PVError::cancelled when the user gave up or `arret`
    // was requested; the surface's own failure otherwise.
    virtual QCoro::Task<Resultat<QUrl, PVError>> ouvrir(QUrl depart, std::stop_token arret) = 0;
};
