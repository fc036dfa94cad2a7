// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/CouperAuMot.h"

#include "Models/LangueDuTexte.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {
// The code-unit length of the first `limite` characters; -1 when the text has no more than that.
qsizetype finDuPrefixe(const QString& texte, qsizetype limite)
{
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
    qsizetype compte = 0;
    qsizetype fin = 0;
    for (qsizetype suivante = limites.toNextBoundary(); suivante != -1; suivante = limites.toNextBoundary()) {
        if (suivante == fin)
            continue;
        if (compte == limite)
            return fin;
        ++compte;
        fin = suivante;
    }
    return -1;
}

QString sansSeparateursAuxBouts(const QString& texte)
{
    static const QString separateurs = u" ,;:-，。、；："_s;
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && separateurs.contains(texte.at(debut)))
        ++debut;
    while (fin > debut && separateurs.contains(texte.at(fin - 1)))
        --fin;
    return texte.mid(debut, fin - debut);
}
} // namespace

QString couperAuMot(const QString& texte, qsizetype limite)
{
    const qsizetype fin = finDuPrefixe(texte, std::max<qsizetype>(limite, 0));
    if (fin < 0)
        return texte;
    const QString prefixe = texte.left(fin);
    const QString coupures = LangueDuTexte::contientDesIdeogrammes(prefixe) ? u"，。、；："_s : u" "_s;
    qsizetype coupure = -1;
    for (qsizetype i = prefixe.size() - 1; i >= 0; --i) {
        if (coupures.contains(prefixe.at(i))) {
            coupure = i;
            break;
        }
    }
    if (coupure < 0)
        return prefixe;
    // A break at the very start (a text opening with a space) would leave nothing of the text.
    QString coupe = sansSeparateursAuxBouts(prefixe.left(coupure));
    return coupe.isEmpty() ? prefixe : coupe;
}
