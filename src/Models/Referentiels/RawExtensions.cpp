// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Referentiels/RawExtensions.h"

using namespace Qt::StringLiterals;

// Returns a reference to one function-local set; lookups compare exact text, so a file's suffix
// must arrive in lower case and without its dot.
const QSet<QString>& rawExtensions()
{
    static const QSet<QString> extensions{u"dng"_s, u"cr2"_s, u"cr3"_s, u"crw"_s, u"nef"_s, u"nrw"_s, u"arw"_s,
        u"srf"_s, u"sr2"_s, u"raf"_s, u"orf"_s, u"rw2"_s, u"pef"_s, u"raw"_s, u"erf"_s, u"3fr"_s, u"mef"_s, u"mos"_s,
        u"iiq"_s, u"gpr"_s, u"dcr"_s, u"kdc"_s, u"x3f"_s, u"srw"_s, u"fff"_s};
    return extensions;
}
