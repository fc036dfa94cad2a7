// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/SurfaceDeConnexion.h"

#include <functional>

// The Google sign-in in the user's default browser: the start page opens there, and the service's
// page ends on an address of the scheme "pictavo" that comes back to this program through
// RetoursDeConnexion. At most one such sign-in waits at a time: a newer one ends the older with a
// cancellation. The user gives up with the stop of the waiting task.
class FenetreDeConnexion : public SurfaceDeConnexion {
public:
    // Opens an address in the browser; false when it could not.
    using Navigateur = std::function<bool(const QUrl&)>;

    // The system browser (QDesktopServices) by default.
    explicit FenetreDeConnexion(Navigateur navigateur = {});

    // badResponse when the browser cannot be started.
    QCoro::Task<Resultat<QUrl, PVError>> ouvrir(QUrl depart, std::stop_token arret) override;

private:
    Navigateur navigateur;
};
