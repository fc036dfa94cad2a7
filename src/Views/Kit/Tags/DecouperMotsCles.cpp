// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/DecouperMotsCles.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Cuts typed text into keywords by walking it one grapheme at a time: at a separator, the piece
// gathered since the previous one is trimmed and kept unless empty.
bool estUnSeparateur(QStringView caractere)
{
    return caractere.size() == 1
        && std::ranges::find(separateursDeMotsCles, caractere.front().unicode()) != separateursDeMotsCles.end();
}

void garder(QStringList& motsCles, QStringView morceau)
{
    const QStringView nettoye = morceau.trimmed();
    if (!nettoye.isEmpty())
        motsCles.push_back(nettoye.toString());
}

} // namespace

QStringList decouperMotsCles(const QString& texte)
{
    QStringList motsCles;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texte);
    qsizetype debutDuMorceau = 0;
    qsizetype debut = 0;
    while (debut < texte.size()) {
        qsizetype fin = graphemes.toNextBoundary();
        // The finder returns -1 when it has no further boundary. Taking the rest of the text as
        // the last grapheme keeps the loop moving forward to its end.
        if (fin <= debut)
            fin = texte.size();
        if (estUnSeparateur(QStringView(texte).sliced(debut, fin - debut))) {
            garder(motsCles, QStringView(texte).sliced(debutDuMorceau, debut - debutDuMorceau));
            debutDuMorceau = fin;
        }
        debut = fin;
    }
    // The last piece has no separator after it. For "a;;b" the loop keeps "a" and drops the empty
    // piece, and this line adds "b".
    garder(motsCles, QStringView(texte).sliced(debutDuMorceau));
    return motsCles;
}
