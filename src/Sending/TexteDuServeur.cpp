// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/TexteDuServeur.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// Characters that must not reach a sentence as they are: controls (C0, DEL, C1), line and
// paragraph separators, and the bidirectional embeddings, overrides and isolates, which would
// turn the rest of the sentence around.
bool aEcarter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: break;
    }
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString texteDuServeur(const QString& texte)
{
    QString propre;
    propre.reserve(texte.size());
    for (const char32_t c : QStringView(texte).toUcs4()) {
        if (aEcarter(c))
            propre.append(u' ');
        else
            propre.append(QChar::fromUcs4(c));
    }
    propre = propre.simplified();

    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, propre);
    int vus = 0;
    for (qsizetype fin = graphemes.toNextBoundary(); fin != -1; fin = graphemes.toNextBoundary()) {
        if (++vus < texteDuServeurMaximum)
            continue;
        if (fin < propre.size())
            return propre.first(fin).trimmed() + u'…';
        break;
    }
    return propre;
}
