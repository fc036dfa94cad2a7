// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Image/ErreurDImage.h"
#include "platform/Image/ProprietesDImage.h"

#include <QString>

// The properties of a camera raw file that the metadata library does not know (Sigma's X3F,
// among others) or does not read (a CR3 its parser refuses), as LibRaw reads them without
// decoding pixels: pixel size, orientation, camera, lens, exposure, date and position. A content
// that another type of the metadata library claims (a video container, above all) is refused as
// formatIllisible before LibRaw sees it, as is a file LibRaw does not take for a raw file.
[[nodiscard]] ResultatDImage<ProprietesDImage> lireUnRAWParLibRaw(const QString& chemin);
