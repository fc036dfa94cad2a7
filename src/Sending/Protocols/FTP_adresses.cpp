// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP destination: URLs of the server and of remote paths, listings, path checks.
#include "Sending/Protocols/FTP.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CheminsDistants.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 portDuTLSImplicite = 990;
} // namespace

QByteArray FTP::urlDeBase(const ServeurDEnvoi& serveur)
{
    const bool implicite = serveur.tls && serveur.port == portDuTLSImplicite;
    QByteArray hote = serveur.adresse.trimmed().toUtf8();
    // An IPv6 address goes between brackets, or its colons would be read as the port's.
    if (hote.contains(':') && !hote.startsWith('['))
        hote = '[' + hote + ']';
    return (implicite ? "ftps://" : "ftp://") + hote + ':' + QByteArray::number(serveur.port) + '/';
}

QByteArray FTP::urlDuChemin(const ServeurDEnvoi& serveur, const QString& chemin, bool dossier)
{
    QByteArrayList composants;
    for (const QString& composant : composantsDeChemin(chemin))
        composants.append(composant.toUtf8().toPercentEncoding()); // keeps only A-Z a-z 0-9 - . _ ~
    QByteArray url = composants.join('/');
    // An encoded slash as the first segment starts the path at the server's root; without it the
    // path starts at the login folder.
    if (chemin.startsWith(u'/'))
        url.prepend("%2F");
    if (dossier && !url.isEmpty())
        url.append('/');
    return urlDeBase(serveur) + url;
}

QStringList FTP::nomsDuListage(const QByteArray& sortie)
{
    static const QRegularExpression sautsDeLigne(u"\r\n|[\n\v\f\r\u0085\u2028\u2029]"_s);
    QStringList noms;
    for (const QString& ligne : QString::fromUtf8(sortie).split(sautsDeLigne, Qt::SkipEmptyParts)) {
        QString nom = ligne.trimmed();
        // A server that answers with "folder/name" lines gives the bare names.
        while (nom.endsWith(u'/'))
            nom.chop(1);
        nom = nom.mid(nom.lastIndexOf(u'/') + 1);
        if (!nom.isEmpty() && nom != u"."_s && nom != u".."_s)
            noms.append(nom);
    }
    return noms;
}

void FTP::verifierLeChemin(const QString& chemin)
{
    for (const QChar caractere : chemin) {
        if (caractere.category() == QChar::Other_Control)
            throw ErreurDEnvoi::autre(traduire(u"Le chemin distant contient un caractère de contrôle (retour à la "
                                               u"ligne, tabulation…) qu'un serveur FTP ne peut pas recevoir."_s));
    }
}
