// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/PeopleCount.h"

using namespace Qt::StringLiterals;

namespace {
// Spaces of every kind and the tab; line breaks are not blanks here.
bool estBlanc(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}
} // namespace

QString rawValue(PeopleCount nombre)
{
    switch (nombre) {
    case PeopleCount::aucune: return u"aucune"_s;
    case PeopleCount::une: return u"une"_s;
    case PeopleCount::deux: return u"deux"_s;
    case PeopleCount::trois: return u"trois"_s;
    case PeopleCount::quatrePlus: return u"quatrePlus"_s;
    }
    // The switch covers each enumerator, so this point is reached only by a value cast from
    // outside the enum, which is undefined behaviour.
    Q_UNREACHABLE();
    return {};
}

PeopleCount peopleCountDepuisService(const QString& texte)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    // Both loops stop when the bounds meet, so a blank text ends as an empty view. For " 4+ ",
    // debut stops at 1 and fin at 3, leaving "4+".
    while (debut < fin && estBlanc(texte.at(debut)))
        ++debut;
    while (fin > debut && estBlanc(texte.at(fin - 1)))
        --fin;
    const QStringView mot = QStringView(texte).mid(debut, fin - debut);

    if (mot == u"0" || mot == u"none" || mot == u"aucune")
        return PeopleCount::aucune;
    if (mot == u"1")
        return PeopleCount::une;
    if (mot == u"2")
        return PeopleCount::deux;
    if (mot == u"3")
        return PeopleCount::trois;
    if (mot == u"4+" || mot == u"4" || mot == u"many")
        return PeopleCount::quatrePlus;
    // Raw values other than "aucune" are not read here: "deux" ends up as aucune, as does "5".
    return PeopleCount::aucune;
}
