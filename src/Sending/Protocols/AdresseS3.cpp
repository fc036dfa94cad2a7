// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/AdresseS3.h"

#include "Sending/CheminsDistants.h"
#include "Sending/Protocols/SignatureS3.h"

#include <algorithm>

using namespace Qt::StringLiterals;

AdresseS3::AdresseS3(const ServeurDEnvoi& serveur)
    : bucket_(serveur.composantsDuChemin().value(0)), adresse_(serveur.adresse.trimmed().toLower()),
      port_(serveur.port), sousDomaine_(serveur.adresse.toLower().endsWith(u".amazonaws.com"_s))
{
}

QString AdresseS3::hote() const
{
    return sousDomaine_ ? bucket_ + u'.' + adresse_ : adresse_;
}

QString AdresseS3::cleDeLObjet(const QString& chemin)
{
    return composantsDeChemin(chemin).mid(1).join(u'/');
}

QUrl AdresseS3::urlPour(const QString& cle, std::vector<std::pair<QString, QString>> parametres) const
{
    const QString brut = (sousDomaine_ ? QString() : u'/' + bucket_) + u'/' + cle;
    QStringList segments = brut.split(u'/');
    for (QString& segment : segments)
        segment = encoderPourS3(segment);

    QByteArray texte = "https://" + QUrl::toAce(hote());
    if (port_ != 443)
        texte += ':' + QByteArray::number(port_);
    texte += segments.join(u'/').toLatin1();
    if (!parametres.empty()) {
        std::stable_sort(
            parametres.begin(), parametres.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList paires;
        for (const auto& [nom, valeur] : parametres)
            paires.append(encoderPourS3(nom) + u'=' + encoderPourS3(valeur));
        texte += '?' + paires.join(u'&').toLatin1();
    }
    return QUrl::fromEncoded(texte, QUrl::StrictMode);
}
