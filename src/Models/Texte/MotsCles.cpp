// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/MotsCles.h"

#include "Models/Texte/Caracteres.h"

#include <QSet>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace {
// Full case folding of the Unicode tables, the same in every locale ("ß" -> "ss").
QString casPlie(const QString& texte)
{
    if (texte.isEmpty())
        return texte;
    const auto* source = reinterpret_cast<const UChar*>(texte.utf16());
    const auto longueur = int32_t(texte.size());
    UErrorCode erreur = U_ZERO_ERROR;
    const int32_t requis = u_strFoldCase(nullptr, 0, source, longueur, U_FOLD_CASE_DEFAULT, &erreur);
    if (erreur != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(erreur))
        return texte.toCaseFolded();
    QString plie(requis, Qt::Uninitialized);
    erreur = U_ZERO_ERROR;
    u_strFoldCase(reinterpret_cast<UChar*>(plie.data()), requis, source, longueur, U_FOLD_CASE_DEFAULT, &erreur);
    if (U_FAILURE(erreur))
        return texte.toCaseFolded();
    return plie;
}

QSet<QString> motsPlies(const QStringList& motsCles)
{
    QSet<QString> plies;
    for (const QString& motCle : motsCles) {
        QString plie = plierMotCle(motCle);
        if (!plie.isEmpty())
            plies.insert(std::move(plie));
    }
    return plies;
}
} // namespace

QString plierMotCle(const QString& motCle)
{
    // Decomposed before folding so that a capital with an accent folds like its base letter
    // ("İ" -> "I" + dot -> "i"), and again after, because a folded letter may come out
    // precomposed.
    const QString decompose = casPlie(sansLargeur(motCle).normalized(QString::NormalizationForm_D))
                                  .normalized(QString::NormalizationForm_D);
    QString resultat;
    resultat.reserve(decompose.size());
    for (const char32_t point : decompose.toUcs4()) {
        // Marks are neither letters nor numbers: dropping everything else drops the accents too.
        if (QChar::isLetterOrNumber(point))
            resultat += QString::fromUcs4(&point, 1);
    }
    return resultat;
}

bool memeMotCle(const QString& a, const QString& b)
{
    const QString plieA = plierMotCle(a);
    if (plieA.isEmpty())
        return false;
    return plieA == plierMotCle(b);
}

bool memesMotsCles(const QStringList& a, const QStringList& b)
{
    const QSet<QString> plisA = motsPlies(a);
    if (plisA.isEmpty())
        return false;
    return plisA == motsPlies(b);
}
