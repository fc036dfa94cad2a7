// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Image/EspacesDeNomsXMP.h"

#include <QLatin1StringView>

// The application's own XMP namespace and its two properties.
namespace EspacePictavo {

inline constexpr QLatin1StringView uri = EspacesDeNomsXMP::pictavo;
inline constexpr QLatin1StringView prefixe{"pv"};

// The JSON text of the photo's EditorialPayload.
inline constexpr QLatin1StringView fields{"Fields"};
inline constexpr QLatin1StringView nomQualifieFields{"pv:Fields"};
// The JSON text of its other-language sheets alone.
inline constexpr QLatin1StringView langues{"Langues"};
inline constexpr QLatin1StringView nomQualifieLangues{"pv:Langues"};

} // namespace EspacePictavo
