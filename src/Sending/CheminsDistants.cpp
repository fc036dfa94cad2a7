// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/CheminsDistants.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {
QString prefixe(const QString& chemin)
{
    return chemin.startsWith(u'/') ? u"/"_s : QString();
}
} // namespace

QStringList composantsDeChemin(const QString& chemin)
{
    QStringList composants = chemin.split(u'/', Qt::SkipEmptyParts);
    composants.removeAll(u"."_s);
    return composants;
}

QStringList cheminsSuccessifs(const QString& chemin)
{
    const QString debut = prefixe(chemin);
    const QStringList composants = composantsDeChemin(chemin);
    QStringList chemins;
    chemins.reserve(composants.size());
    for (qsizetype i = 1; i <= composants.size(); ++i)
        chemins.append(debut + composants.first(i).join(u'/'));
    return chemins;
}

QString cheminJoint(const QString& base, const QString& relatif)
{
    return prefixe(base) + (composantsDeChemin(base) + composantsDeChemin(relatif)).join(u'/');
}

QString nomProvisoire(const QString& nom)
{
    const QByteArray empreinte = QCryptographicHash::hash(nom.toUtf8(), QCryptographicHash::Sha256);
    return u".pictavo-"_s + QString::fromLatin1(empreinte.first(8).toHex()) + u".part"_s;
}

QString cheminMisDeCote(const QString& chemin)
{
    const qsizetype debutDuNom = chemin.lastIndexOf(u'/') + 1;
    return chemin.left(debutDuNom) + nomProvisoire(u'/' + chemin.mid(debutDuNom));
}
