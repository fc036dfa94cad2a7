// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/InitialisationExiv2.h"

#include "platform/Image/EspacesDeNomsXMP.h"

#include <exiv2/bmffimage.hpp>
#include <exiv2/properties.hpp>

#include <exiv2/xmp_exiv2.hpp>

#include <mutex>

namespace {

std::recursive_mutex& verrouXMP()
{
    static std::recursive_mutex verrou;
    return verrou;
}

void verrouillerXMP(void*, bool verrouiller)
{
    if (verrouiller)
        verrouXMP().lock();
    else
        verrouXMP().unlock();
}

// Binds each prefix whose namespace the library knows under another prefix ("iptcExt" and "iptc"
// for the IPTC namespaces) or not at all ("pv"), so that packets are written with these prefixes:
// the text patches of the writer look for the literal names.
void enregistrerLesEspacesDeNoms()
{
    for (const auto& espace : EspacesDeNomsXMP::tous()) {
        const std::string uri = espace.uri.toStdString();
        const std::string prefixe = espace.prefixe.toStdString();
        if (Exiv2::XmpProperties::prefix(uri) != prefixe)
            Exiv2::XmpProperties::registerNs(uri, prefixe);
    }
}

} // namespace

void initialiserExiv2()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        Exiv2::XmpParser::initialize(verrouillerXMP, nullptr);
        enregistrerLesEspacesDeNoms();
        // Canon's CR3 files are ISO media files, which the library reads only once asked to.
        Exiv2::enableBMFF(true);
    });
}
