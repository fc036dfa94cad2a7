// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Image/BaliseXMP.h"

#include <QList>

class MetadonneesDImage;

// Every top-level property of the XMP with everything it holds, in the order the metadata
// library keeps them. The namespaces of EspacesDeNomsXMP carry their prefixes there at every
// level, whatever prefix the file bound to them, so that names compare as namespace and name.
// The entries of a language alternative come x-default first.
[[nodiscard]] QList<BaliseXMP> proprietesXMP(const MetadonneesDImage& metadonnees);
