// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/EnTeteDeCleOpenSSH.h"

#include <QByteArrayView>

namespace {

constexpr QByteArrayView debut = "-----BEGIN OPENSSH PRIVATE KEY-----";
constexpr QByteArrayView fin = "-----END OPENSSH PRIVATE KEY-----";
// The format's magic, its final NUL included.
constexpr QByteArrayView magie{"openssh-key-v1\0", 15};

// Reads the big-endian fields of the SSH wire format, checking every length against what is left.
class Lecteur {
public:
    explicit Lecteur(QByteArrayView octets) : reste(octets) {}

    std::optional<quint32> entier()
    {
        if (reste.size() < 4)
            return std::nullopt;
        const auto* o = reinterpret_cast<const unsigned char*>(reste.data());
        const quint32 valeur = (quint32(o[0]) << 24) | (quint32(o[1]) << 16) | (quint32(o[2]) << 8) | quint32(o[3]);
        reste = reste.sliced(4);
        return valeur;
    }

    std::optional<QByteArrayView> chaine()
    {
        const std::optional<quint32> taille = entier();
        if (!taille || *taille > static_cast<quint64>(reste.size()))
            return std::nullopt;
        const QByteArrayView valeur = reste.first(*taille);
        reste = reste.sliced(*taille);
        return valeur;
    }

private:
    QByteArrayView reste;
};

} // namespace

std::optional<EnTeteDeCleOpenSSH> lireEnTeteDeCle(const QByteArray& texte)
{
    const qsizetype ouverture = texte.indexOf(debut);
    if (ouverture < 0)
        return std::nullopt;
    const qsizetype corps = ouverture + debut.size();
    const qsizetype fermeture = texte.indexOf(fin, corps);
    if (fermeture < 0)
        return std::nullopt;
    const auto decodage
        = QByteArray::fromBase64Encoding(texte.mid(corps, fermeture - corps).simplified().replace(' ', QByteArray()),
            QByteArray::AbortOnBase64DecodingErrors);
    if (!decodage || !decodage.decoded.startsWith(magie))
        return std::nullopt;

    Lecteur lecteur(QByteArrayView(decodage.decoded).sliced(magie.size()));
    const auto chiffrement = lecteur.chaine();
    const auto derivation = lecteur.chaine();
    const auto optionsDeDerivation = lecteur.chaine();
    const auto nombreDeCles = lecteur.entier();
    const auto clePublique = lecteur.chaine();
    if (!chiffrement || !derivation || !optionsDeDerivation || nombreDeCles != 1u || !clePublique)
        return std::nullopt;
    const auto type = Lecteur(*clePublique).chaine();
    if (!type || type->isEmpty())
        return std::nullopt;
    return EnTeteDeCleOpenSSH{QString::fromLatin1(*type), *chiffrement != "none"};
}
