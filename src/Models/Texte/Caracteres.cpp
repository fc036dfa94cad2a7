// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/Caracteres.h"

#include <QTextBoundaryFinder>

QList<QStringView> caracteres(const QString& texte)
{
    QList<QStringView> resultat;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
    qsizetype debut = 0;
    for (qsizetype fin = limites.toNextBoundary(); fin != -1; fin = limites.toNextBoundary()) {
        if (fin > debut)
            resultat.push_back(QStringView(texte).mid(debut, fin - debut));
        debut = fin;
    }
    return resultat;
}

qsizetype longueur(const QString& texte)
{
    return caracteres(texte).size();
}

char32_t premierPoint(QStringView caractere)
{
    if (caractere.isEmpty())
        return 0;
    if (caractere.size() > 1 && caractere.at(0).isHighSurrogate() && caractere.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(caractere.at(0), caractere.at(1));
    return caractere.at(0).unicode();
}

QString premiersCaracteres(const QString& texte, qsizetype nombre)
{
    if (nombre <= 0)
        return {};
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
    qsizetype compte = 0;
    qsizetype fin = 0;
    for (qsizetype suivante = limites.toNextBoundary(); suivante != -1; suivante = limites.toNextBoundary()) {
        if (suivante == fin)
            continue;
        if (compte == nombre)
            return texte.left(fin);
        ++compte;
        fin = suivante;
    }
    return texte;
}

namespace {

template <class Predicat>
QString sansLesBoutsSi(const QString& texte, Predicat aOter)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && aOter(texte.at(debut)))
        ++debut;
    while (fin > debut && aOter(texte.at(fin - 1)))
        --fin;
    return texte.mid(debut, fin - debut);
}

} // namespace

QString sansEspacesAuxBouts(const QString& texte)
{
    return sansLesBoutsSi(texte, [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; });
}

QString sansLesBouts(const QString& texte, QStringView aOter)
{
    return sansLesBoutsSi(texte, [aOter](QChar c) { return aOter.contains(c); });
}
