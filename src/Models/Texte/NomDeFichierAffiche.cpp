// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/NomDeFichierAffiche.h"

namespace {

constexpr char16_t remplacement = u'\uFFFD';
constexpr char16_t debutDIsolement = u'\u2068';
constexpr char16_t finDIsolement = u'\u2069';

bool formatageDirectionnel(char32_t point)
{
    return point == 0x061C || point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E)
        || (point >= 0x2066 && point <= 0x2069);
}

bool droiteAGauche(char32_t point)
{
    switch (QChar::direction(point)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN: return true;
    default: return false;
    }
}

} // namespace

QString nomDeFichierAffiche(const QString& nom)
{
    QString montre;
    montre.reserve(nom.size() + 2);
    bool isoler = false;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const QChar c = nom.at(i);
        char32_t point = c.unicode();
        if (c.isHighSurrogate() && i + 1 < nom.size() && nom.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, nom.at(i + 1));
            montre.append(c);
            montre.append(nom.at(++i));
        } else if (c.isSurrogate()) {
            montre.append(remplacement);
            continue;
        } else if (point < 0x20) {
            montre.append(QChar(char16_t(0x2400 + point)));
            continue;
        } else if (point == 0x7F) {
            montre.append(QChar(char16_t(0x2421)));
            continue;
        } else if ((point >= 0x80 && point < 0xA0) || point == 0x2028 || point == 0x2029) {
            montre.append(remplacement);
            continue;
        } else if (formatageDirectionnel(point)) {
            montre.append(remplacement);
            isoler = true;
            continue;
        } else {
            montre.append(c);
        }
        if (droiteAGauche(point))
            isoler = true;
    }
    if (!isoler)
        return montre;
    return debutDIsolement + montre + finDIsolement;
}
