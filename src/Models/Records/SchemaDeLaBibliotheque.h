// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/Schema.h"

// The schema of the photo store: version "1.0.0", with Photo, Preset and ExportProfile.
const Schema& schemaDeLaBibliotheque();
