// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/Octets.h"

#include <openssl/evp.h>

#include <limits>

namespace Octets {

// Reads and writes integers of a given byte width in an array, in either byte order, and computes
// MD5 digests. Reads go through one bounds check built on the overflow-checked sum, so an offset
// outside the data gives no value. Writes only assert their bounds: the caller must already know
// that the field lies inside the array.
std::optional<qint64> somme(qint64 a, qint64 b)
{
    qint64 resultat = 0;
    if (__builtin_add_overflow(a, b, &resultat))
        return std::nullopt;
    return resultat;
}

bool dansLesBornes(const QByteArray& donnees, qint64 position, qint64 taille)
{
    // An empty range placed exactly at the end is accepted. With 10 bytes, position 8 and size 2
    // end at 10 and pass; size 3 ends at 11 and fails.
    if (position < 0 || taille < 0)
        return false;
    const auto fin = somme(position, taille);
    return fin && *fin <= donnees.size();
}

std::optional<quint64> entier(const QByteArray& donnees, qint64 position, int largeur, bool petitBoutiste)
{
    if (largeur < 0 || !dansLesBornes(donnees, position, largeur))
        return std::nullopt;
    const auto* octets = reinterpret_cast<const unsigned char*>(donnees.constData()) + position;
    quint64 valeur = 0;
    // Bytes enter most significant first: 01 02 gives 0x0102 big-endian and 0x0201 little-endian.
    for (int i = 0; i < largeur; ++i) {
        const unsigned char octet = petitBoutiste ? octets[largeur - 1 - i] : octets[i];
        valeur = (valeur << 8) | octet;
    }
    return valeur;
}

std::optional<quint64> entierGrandBoutiste(const QByteArray& donnees, qint64 position, int largeur)
{
    return entier(donnees, position, largeur, false);
}

std::optional<qint64> positionGrandBoutiste(const QByteArray& donnees, qint64 position, int largeur)
{
    const auto valeur = entierGrandBoutiste(donnees, position, largeur);
    // An 8-byte field with its top bit set would turn negative in the cast.
    if (!valeur || *valeur > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(*valeur);
}

void ecrireEntier(QByteArray& donnees, qint64 position, quint64 valeur, int largeur, bool petitBoutiste)
{
    Q_ASSERT(dansLesBornes(donnees, position, largeur));
    char* octets = donnees.data() + position;
    // A shift of 64 bits or more is undefined, hence the test on i. A value too wide for the field
    // loses its high bytes: 0x12345 over 2 bytes stores 0x2345.
    for (int i = 0; i < largeur; ++i) {
        // i counts from the least significant byte.
        const char octet = i < 8 ? char((valeur >> (8 * i)) & 0xFF) : char(0);
        octets[petitBoutiste ? i : largeur - 1 - i] = octet;
    }
}

QByteArray grandBoutiste16(quint16 valeur)
{
    QByteArray octets(2, Qt::Uninitialized);
    ecrireEntier(octets, 0, valeur, 2, false);
    return octets;
}

QByteArray grandBoutiste32(quint32 valeur)
{
    QByteArray octets(4, Qt::Uninitialized);
    ecrireEntier(octets, 0, valeur, 4, false);
    return octets;
}

QByteArray md5(QByteArrayView donnees)
{
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int taille = 0;
    if (EVP_Digest(donnees.data(), size_t(donnees.size()), empreinte, &taille, EVP_md5(), nullptr) != 1)
        qFatal("MD5 is not available"); // the default provider always has it
    return QByteArray(reinterpret_cast<const char*>(empreinte), qsizetype(taille));
}

} // namespace Octets
