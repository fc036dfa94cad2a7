// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Apparence.h"

#include <QPalette>

// The application palette built from the application's colours: window and panels in `fond`,
// fields and buttons in `fondDeControle`, the accent as highlight and link. Its window colour
// decides the appearance of every view (apparenceDe), so that the palette and the views agree.
[[nodiscard]] QPalette paletteDeLApplication(Apparence apparence);

// Installs the application palette of the appearance on the widget application, under the kit's
// style (StyleDuKit); every widget then receives a palette change and repaints.
void appliquerLApparence(Apparence apparence);

// At start-up, before the first window: installs the palette of the appearance that the desktop's
// own palette (the platform theme's) shows.
void installerLaPaletteDeLApplication();
