// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/FenetreDeConnexion.h"

#include "Service/RetoursDeConnexion.h"
#include "Service/SuiteUnique.h"

#include <QDesktopServices>

#include <memory>

namespace {
using Attente = SuiteUnique<Resultat<QUrl, PVError>>;
// The sign-in that waits, if any.
std::weak_ptr<Attente> courante;
} // namespace

// Runs a sign-in through an outside browser and waits for the first outcome: a returned address, a
// stop, a newer sign-in or a failed launch. All of them settle one shared waiting object, which
// ouvrir awaits.
FenetreDeConnexion::FenetreDeConnexion(Navigateur n) : navigateur(std::move(n))
{
    if (!navigateur)
        navigateur = [](const QUrl& adresse) { return QDesktopServices::openUrl(adresse); };
}

QCoro::Task<Resultat<QUrl, PVError>> FenetreDeConnexion::ouvrir(QUrl depart, std::stop_token arret)
{
    if (const auto precedente = courante.lock())
        precedente->tenir(PVError::cancelled());
    const auto attente = std::make_shared<Attente>();
    courante = attente;

    RetoursDeConnexion& retours = RetoursDeConnexion::centre();
    // Listening starts before the browser opens, so a quick return is not missed.
    const QMetaObject::Connection ecoute = QObject::connect(&retours, &RetoursDeConnexion::adresseRecue, &retours,
        [attente](const QUrl& retour) { attente->tenir(retour); });
    // A stop can be requested from another thread, hence the passage through the main one.
    const std::stop_callback surArret(
        arret, [attente] { FilPrincipal::executer([attente] { attente->tenir(PVError::cancelled()); }); });
    if (!navigateur(depart))
        attente->tenir(PVError::badResponse());

    auto resultat = co_await *attente;
    QObject::disconnect(ecoute);
    // A newer sign-in may have taken this place during the wait; its entry must stay.
    if (courante.lock() == attente)
        courante.reset();
    co_return resultat;
}
