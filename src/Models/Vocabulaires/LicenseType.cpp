// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/LicenseType.h"

using namespace Qt::StringLiterals;

QString rawValue(LicenseType licence)
{
    switch (licence) {
    case LicenseType::rf: return u"rf"_s;
    case LicenseType::rm: return u"rm"_s;
    }
    Q_UNREACHABLE();
    return {};
}
