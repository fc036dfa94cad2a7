// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTemporaryDir;

// Points the XDG folders and the temporary folder of this process into `racine`, so that nothing a
// test program writes lands in the user's real folders. Call it before the application object.
void redirigerLesDossiers(const QTemporaryDir& racine);
