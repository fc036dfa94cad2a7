// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/TexteDuServeur.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// What becomes of one character of a server's text.
enum class Sort : std::uint8_t { garde, espace, retire };

// Controls (C0, DEL, C1) and line and paragraph separators part words: they become spaces. Format
// characters are invisible or change how the rest of the sentence reads (bidirectional marks,
// embeddings, overrides and isolates would turn it around): they go.
Sort sortDe(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return Sort::espace;
    case QChar::Other_Format: return Sort::retire;
    default: return Sort::garde;
    }
}

// The end of the last whole code point at or before `fin`: a pair of UTF-16 halves is not split.
qsizetype finDeCaractere(const QString& texte, qsizetype fin)
{
    if (fin > 0 && fin < texte.size() && texte.at(fin).isLowSurrogate() && texte.at(fin - 1).isHighSurrogate())
        return fin - 1;
    return fin;
}

} // namespace

QString texteDuServeur(const QString& texte)
{
    return texteDuServeur(texte, texteDuServeurMaximum);
}

QString texteDuServeur(const QString& texte, int maximum)
{
    QString propre;
    propre.reserve(texte.size());
    for (const char32_t c : QStringView(texte).toUcs4()) {
        switch (sortDe(c)) {
        case Sort::garde: propre.append(QChar::fromUcs4(c)); break;
        case Sort::espace: propre.append(u' '); break;
        case Sort::retire: break;
        }
    }
    propre = propre.simplified();

    const qsizetype unitesMaximum = 2 * qsizetype(std::max(maximum, 1));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, propre);
    int vus = 0;
    qsizetype finDuPrecedent = 0;
    for (qsizetype fin = graphemes.toNextBoundary(); fin != -1; fin = graphemes.toNextBoundary()) {
        if (fin > unitesMaximum) {
            // The grapheme goes beyond the units allowed: it stops before it, or within it when it
            // is the first (its base letter and some of its marks).
            const qsizetype coupe = finDuPrecedent > 0 ? finDuPrecedent : finDeCaractere(propre, unitesMaximum);
            return propre.first(coupe).trimmed() + u'…';
        }
        finDuPrecedent = fin;
        if (++vus < maximum)
            continue;
        if (fin < propre.size())
            return propre.first(fin).trimmed() + u'…';
        break;
    }
    return propre;
}
