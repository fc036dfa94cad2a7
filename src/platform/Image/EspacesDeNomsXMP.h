// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

// The XMP namespaces the metadata writer names by prefix, bound once for the whole process (the
// metadata library keeps one registry shared by every thread).
namespace EspacesDeNomsXMP {

struct EspaceDeNoms {
    QString prefixe;
    QString uri;
};

// The application's own namespace, prefix "pv". The URI is part of every file the application
// has written: it never changes.
inline constexpr QLatin1StringView pictavo{"http://ns.pictavo.app/xmp/1.0/"};

// dc, photoshop, Iptc4xmpCore, xmpRights, Iptc4xmpExt, plus, xmpMM and pv, in this order.
[[nodiscard]] const QList<EspaceDeNoms>& tous();

} // namespace EspacesDeNomsXMP
