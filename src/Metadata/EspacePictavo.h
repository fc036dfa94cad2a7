// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>

// The application's own XMP namespace and its two properties. The URI is part of every file the
// application has written: it never changes.
namespace EspacePictavo {

inline constexpr QLatin1StringView uri{"http://ns.pictavo.app/xmp/1.0/"};
inline constexpr QLatin1StringView prefixe{"pv"};

// The JSON text of the photo's EditorialPayload.
inline constexpr QLatin1StringView fields{"Fields"};
inline constexpr QLatin1StringView nomQualifieFields{"pv:Fields"};
// The JSON text of its other-language sheets alone.
inline constexpr QLatin1StringView langues{"Langues"};
inline constexpr QLatin1StringView nomQualifieLangues{"pv:Langues"};

} // namespace EspacePictavo
