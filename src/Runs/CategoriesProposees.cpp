// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/CategoriesProposees.h"

#include "Models/Referentiels/MediaTopics.h"
#include "Models/Texte/Caracteres.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The runs of letters of a text, in order: every user-perceived character that is not a letter
// separates them; empty runs are dropped.
QStringList motsDeLettres(const QString& texte)
{
    QStringList mots;
    QString mot;
    for (const QStringView caractere : caracteres(texte)) {
        // Only the first code point of a character is tested, yet the whole character is added. An
        // "e" followed by a combining accent therefore stays inside its word instead of cutting it
        // in two.
        if (QChar::isLetter(premierPoint(caractere))) {
            mot += caractere;
        } else if (!mot.isEmpty()) {
            mots.append(std::exchange(mot, QString()));
        }
    }
    // A text that ends on a letter meets no separator after its last word, so that word is added
    // here.
    if (!mot.isEmpty())
        mots.append(mot);
    return mots;
}

bool estUnCodeHorsDeLaTable(const QString& texte)
{
    static const QRegularExpression codeNu(u"^medtop:[0-9]+$"_s, QRegularExpression::CaseInsensitiveOption);
    return codeNu.match(texte).hasMatch() && !MediaTopics::existe(texte);
}

} // namespace

const QStringList& categoriesProposees()
{
    static const QStringList lignes = [] {
        QStringList resultat;
        for (const MediaTopics::Sujet& sujet : MediaTopics::racines())
            resultat.append(sujet.code.toString() + u' ' + sujet.en.toString());
        return resultat;
    }();
    return lignes;
}

QString categorieDansLaListe(const QString& texte, const QStringList& liste)
{
    const QString net = texte.trimmed();
    // An empty text has to leave here: every line contains the empty string, so the second rule
    // would give the first line.
    if (net.isEmpty() || estUnCodeHorsDeLaTable(net))
        return {};

    // The whole list is tried for equality first, so that an exact line further down wins over an
    // earlier one that merely contains the text.
    for (const QString& ligne : liste) {
        if (ligne.compare(net, Qt::CaseInsensitive) == 0)
            return ligne;
    }

    const QString minuscule = net.toLower();
    for (const QString& ligne : liste) {
        const QString ligneMinuscule = ligne.toLower();
        if (minuscule.contains(ligneMinuscule) || ligneMinuscule.contains(minuscule))
            return ligne;
    }

    // Short words are dropped from the text's side only, which is enough: a short word of a line
    // then finds no equal in the set. "Culture & fun" leaves {"culture"}, as "fun" has three
    // letters, and so names a line with "culture" in it.
    QSet<QString> mots;
    for (const QString& mot : motsDeLettres(minuscule)) {
        if (longueur(mot) > 3)
            mots.insert(mot);
    }
    if (mots.isEmpty())
        return {};
    for (const QString& ligne : liste) {
        const QStringList motsDeLaLigne = motsDeLettres(ligne.toLower());
        if (std::any_of(
                motsDeLaLigne.cbegin(), motsDeLaLigne.cend(), [&](const QString& mot) { return mots.contains(mot); }))
            return ligne;
    }
    return {};
}
