// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/EspacesDeNomsXMP.h"

using namespace Qt::StringLiterals;

namespace EspacesDeNomsXMP {

// Supplies the fixed table of prefix and URI pairs, built on the first call and shared by
// reference afterwards.
const QList<EspaceDeNoms>& tous()
{
    // Initialisation of a local static is thread-safe in C++, so concurrent first calls build the
    // list once; being const, it needs no lock afterwards.
    static const QList<EspaceDeNoms> espaces{
        {u"dc"_s, u"http://purl.org/dc/elements/1.1/"_s},
        {u"photoshop"_s, u"http://ns.adobe.com/photoshop/1.0/"_s},
        {u"Iptc4xmpCore"_s, u"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"_s},
        {u"xmpRights"_s, u"http://ns.adobe.com/xap/1.0/rights/"_s},
        {u"Iptc4xmpExt"_s, u"http://iptc.org/std/Iptc4xmpExt/2008-02-29/"_s},
        {u"plus"_s, u"http://ns.useplus.org/ldf/xmp/1.0/"_s},
        {u"xmpMM"_s, u"http://ns.adobe.com/xap/1.0/mm/"_s},
        {u"pv"_s, QString(pictavo)},
    };
    return espaces;
}

} // namespace EspacesDeNomsXMP
