// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/NotificationsPictavo.h"

NotificationsPictavo& NotificationsPictavo::centre()
{
    static NotificationsPictavo instance;
    return instance;
}
