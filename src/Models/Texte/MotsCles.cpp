// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/MotsCles.h"

#include "Models/Texte/ComparaisonDeTextes.h"

#include <QSet>

namespace {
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
    const QString plie = plierCasseEtDiacritiques(sansLargeur(motCle));
    QString resultat;
    resultat.reserve(plie.size());
    for (const char32_t point : plie.toUcs4()) {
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
