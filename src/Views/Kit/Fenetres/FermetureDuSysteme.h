// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QWidget;

// The window system's request to close a window (its title bar's close button), read from the
// native event of the X11 window system: Qt drops the request unseen while a sheet blocks the
// window, so a window that must answer it even then reads it here. Main thread only.
namespace FermetureDuSysteme {

// Whether the native event `message` of type `type`, delivered to `fenetre`, is the window system's
// request to close it.
[[nodiscard]] bool estDemandee(const QWidget& fenetre, const QByteArray& type, const void* message);

} // namespace FermetureDuSysteme
