// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/SignatureS3.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

// Signs an S3 request by reducing it to one canonical text, hashing that text and keying the
// result with a chain of HMACs. The server repeats the same steps on what it receives, so each
// part must be signed exactly as it is sent. signer does this with the small hash, hexadecimal and
// date functions before it, then appends the headers that carry the result. It reads the request
// as it stands: address, method and signed headers must be final before the call, and each call
// appends a new set.
QString hexadecimal(QByteArrayView octets)
{
    return QString::fromLatin1(octets.toByteArray().toHex());
}

QByteArray hmacSHA256(QByteArrayView cle, QByteArrayView message)
{
    QByteArray sortie(EVP_MAX_MD_SIZE, '\0');
    unsigned int longueur = 0;
    HMAC(EVP_sha256(), cle.data(), int(cle.size()), reinterpret_cast<const unsigned char*>(message.data()),
        size_t(message.size()), reinterpret_cast<unsigned char*>(sortie.data()), &longueur);
    // The buffer has room for the longest digest; without the cut, the unused zeros after the 32
    // bytes would end up in the hexadecimal signature.
    sortie.resize(longueur);
    return sortie;
}

QString empreinteSHA256(QByteArrayView octets)
{
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int longueur = 0;
    EVP_Digest(octets.data(), size_t(octets.size()), empreinte, &longueur, EVP_sha256(), nullptr);
    return hexadecimal(QByteArrayView(reinterpret_cast<const char*>(empreinte), longueur));
}

const QString& empreinteDuCorpsVide()
{
    static const QString vide = empreinteSHA256({});
    return vide;
}

QString encoderPourS3(const QString& texte)
{
    // A slash is encoded too: "a/b é" gives "a%2Fb%20%C3%A9". A path that must keep its slashes is
    // therefore passed one segment at a time.
    return QString::fromLatin1(texte.toUtf8().toPercentEncoding("-_.~", {}, '%'));
}

QString dateLongueS3(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

void SignataireS3::signer(RequeteURL& requete, const QString& empreinteDuCorps, const QDateTime& moment) const
{
    const QString date = dateLongueS3(moment);
    // Taken from the same text as the full date, so the two cannot disagree around midnight UTC:
    // 20240131T235959Z gives 20240131.
    const QString jour = date.left(8);

    QString chemin = requete.adresse.path(QUrl::FullyEncoded);
    if (chemin.isEmpty())
        chemin = u"/"_s;
    // Sorted while still encoded, so the order in the address does not matter: "b=2&a=1" is signed
    // as "a=1&b=2".
    QStringList morceaux = requete.adresse.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts);
    std::sort(morceaux.begin(), morceaux.end());

    QString hote = requete.adresse.host(QUrl::FullyEncoded);
    // port() is -1 when the address names none. The Host header appended below reuses this text,
    // so the signed and sent hosts match.
    if (requete.adresse.port() >= 0)
        hote += u':' + QString::number(requete.adresse.port());

    std::vector<std::pair<QString, QString>> signes{
        {u"host"_s, hote}, {u"x-amz-content-sha256"_s, empreinteDuCorps}, {u"x-amz-date"_s, date}};
    for (const QByteArray& ligne : std::as_const(requete.entetes)) {
        const qsizetype deuxPoints = ligne.indexOf(':');
        if (deuxPoints <= 0)
            continue;
        const QString nom = QString::fromLatin1(ligne.left(deuxPoints)).trimmed().toLower();
        // The two excluded names are already in the list with this call's own values.
        const bool aSigner = nom == u"range"_s || nom == u"content-type"_s || nom == u"content-md5"_s
            || (nom.startsWith(u"x-amz-"_s) && nom != u"x-amz-content-sha256"_s && nom != u"x-amz-date"_s);
        if (!aSigner)
            continue;
        QString valeur = QString::fromUtf8(ligne.mid(deuxPoints + 1));
        while (!valeur.isEmpty() && (valeur.front() == u' ' || valeur.front() == u'\t'))
            valeur.remove(0, 1);
        while (!valeur.isEmpty() && (valeur.back() == u' ' || valeur.back() == u'\t'))
            valeur.chop(1);
        signes.emplace_back(nom, valeur);
    }
    std::stable_sort(signes.begin(), signes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QString entetesCanoniques;
    QStringList noms;
    for (const auto& [nom, valeur] : signes) {
        // Each header ends its own line and the join below adds another break, which leaves the
        // blank line the format wants before the signed names.
        entetesCanoniques += nom + u':' + valeur + u'\n';
        noms.append(nom);
    }
    const QString entetesSignes = noms.join(u';');
    const QString methode = requete.methode.isEmpty() ? u"GET"_s : QString::fromLatin1(requete.methode);
    const QString canonique
        = QStringList{methode, chemin, morceaux.join(u'&'), entetesCanoniques, entetesSignes, empreinteDuCorps}.join(
            u'\n');
    const QString portee = jour + u'/' + region + u"/s3/aws4_request"_s;
    const QString aSignerTexte
        = QStringList{u"AWS4-HMAC-SHA256"_s, date, portee, empreinteSHA256(canonique.toUtf8())}.join(u'\n');

    // Each result keys the next step, in the order of the scope above: day, region, service,
    // terminator. A change to one side must be made to the other.
    QByteArray cle = hmacSHA256((u"AWS4"_s + cleSecrete).toUtf8(), jour.toUtf8());
    cle = hmacSHA256(cle, region.toUtf8());
    cle = hmacSHA256(cle, "s3");
    cle = hmacSHA256(cle, "aws4_request");
    const QString signature = hexadecimal(hmacSHA256(cle, aSignerTexte.toUtf8()));

    requete.entetes.append("x-amz-date: " + date.toLatin1());
    requete.entetes.append("x-amz-content-sha256: " + empreinteDuCorps.toLatin1());
    requete.entetes.append("Host: " + hote.toUtf8());
    requete.entetes.append((u"Authorization: AWS4-HMAC-SHA256 Credential="_s + cleDAcces + u'/' + portee
        + u", SignedHeaders="_s + entetesSignes + u", Signature="_s + signature)
                               .toUtf8());
}
