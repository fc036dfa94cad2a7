// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/FermetureDuSysteme.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The atom of `nom` on the display's connection; none when it cannot be had.
std::optional<xcb_atom_t> atome(xcb_connection_t* connexion, const char* nom)
{
    const xcb_intern_atom_cookie_t demande
        = xcb_intern_atom(connexion, 1, static_cast<std::uint16_t>(std::strlen(nom)), nom);
    xcb_intern_atom_reply_t* reponse = xcb_intern_atom_reply(connexion, demande, nullptr);
    if (reponse == nullptr)
        return std::nullopt;
    const xcb_atom_t valeur = reponse->atom;
    std::free(reponse);
    if (valeur == XCB_ATOM_NONE)
        return std::nullopt;
    return valeur;
}

} // namespace

bool FermetureDuSysteme::estDemandee(const QWidget& fenetre, const QByteArray& type, const void* message)
{
    if (type != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* evenement = static_cast<const xcb_generic_event_t*>(message);
    if ((evenement->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->window != static_cast<xcb_window_t>(fenetre.winId()))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return false;
    // The atoms do not change while the display stays open.
    static const std::optional<xcb_atom_t> protocoles = atome(x11->connection(), "WM_PROTOCOLS");
    static const std::optional<xcb_atom_t> fermeture = atome(x11->connection(), "WM_DELETE_WINDOW");
    return protocoles && fermeture && client->type == *protocoles && client->data.data32[0] == *fermeture;
}
