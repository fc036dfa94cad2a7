// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/LangueEcrite.h"

#include "Models/Vocabulaires/MetadataLanguage.h"

using namespace Qt::StringLiterals;

QString rawValue(LangueEcrite langue)
{
    switch (langue) {
    case LangueEcrite::francais: return u"francais"_s;
    case LangueEcrite::anglais: return u"anglais"_s;
    case LangueEcrite::allemand: return u"allemand"_s;
    case LangueEcrite::espagnol: return u"espagnol"_s;
    case LangueEcrite::chinois: return u"chinois"_s;
    }
    Q_UNREACHABLE();
    return {};
}

MetadataLanguage metadataLanguage(LangueEcrite langue)
{
    switch (langue) {
    case LangueEcrite::francais: return MetadataLanguage::francais;
    case LangueEcrite::anglais: return MetadataLanguage::anglais;
    case LangueEcrite::allemand: return MetadataLanguage::allemand;
    case LangueEcrite::espagnol: return MetadataLanguage::espagnol;
    case LangueEcrite::chinois: return MetadataLanguage::chinois;
    }
    Q_UNREACHABLE();
    return MetadataLanguage::anglais;
}
