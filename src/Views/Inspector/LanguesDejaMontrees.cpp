// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LanguesDejaMontrees.h"

void LanguesDejaMontrees::retenir(const Moment& moment)
{
    pour = moment.cible;
    langues = QSet<MetadataLanguage>(moment.langues.cbegin(), moment.langues.cend());
}

QSet<MetadataLanguage> LanguesDejaMontrees::languesPour(const QSet<QUuid>& photos) const
{
    return pour == photos ? langues : QSet<MetadataLanguage>{};
}
