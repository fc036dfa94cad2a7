// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/Caracteres.h"

#include <QTextBoundaryFinder>

#include <cstdint>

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

namespace {

enum class Sort : std::uint8_t { garde, espace, ote };

Sort sortDe(const QString& texte, qsizetype i, Lignes lignes)
{
    const char16_t c = texte.at(i).unicode();
    if (c == u'\t' || c == u'\n' || c == u'\r') {
        if (lignes == Lignes::plusieurs)
            return Sort::garde;
        // A CR LF pair makes one space.
        return c == u'\r' && i + 1 < texte.size() && texte.at(i + 1) == u'\n' ? Sort::ote : Sort::espace;
    }
    if (c < 0x20 || c == 0x7f || c == 0xfffe || c == 0xffff)
        return Sort::ote;
    if (QChar::isHighSurrogate(c))
        return i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate() ? Sort::garde : Sort::ote;
    if (QChar::isLowSurrogate(c))
        return i > 0 && texte.at(i - 1).isHighSurrogate() ? Sort::garde : Sort::ote;
    return Sort::garde;
}

} // namespace

bool contientDesCaracteresDeControle(const QString& texte, Lignes lignes)
{
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (sortDe(texte, i, lignes) != Sort::garde)
            return true;
    }
    return false;
}

QString sansCaracteresDeControle(const QString& texte, Lignes lignes)
{
    if (!contientDesCaracteresDeControle(texte, lignes))
        return texte;
    QString propre;
    propre.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        switch (sortDe(texte, i, lignes)) {
        case Sort::garde: propre.append(texte.at(i)); break;
        case Sort::espace: propre.append(u' '); break;
        case Sort::ote: break;
        }
    }
    return propre;
}
