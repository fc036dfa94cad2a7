// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/ExamenAvantDecodage.h"

#include <algorithm>
#include <optional>

namespace ExamenAvantDecodage {

namespace {

// The bytes read at once: a segment's head, or a run of fill bytes or short segments.
constexpr qint64 tailleDeLaFenetre = 4096;

// The last bytes read, from which the walk takes one byte at a time.
class FenetreSurLeJPEG {
public:
    explicit FenetreSurLeJPEG(const Lecture& lire) : lire(lire) {}

    std::optional<quint8> octet(qint64 position)
    {
        if (position < debut || position - debut >= octets.size()) {
            debut = position;
            octets = lire(position, tailleDeLaFenetre);
            if (octets.isEmpty())
                return std::nullopt;
        }
        return quint8(octets.at(position - debut));
    }

private:
    const Lecture& lire;
    qint64 debut = 0;
    QByteArray octets;
};

// A frame header (SOF0 to SOF15, but DHT, JPG and DAC, which share the range) or a start of scan.
bool estUnDebutDImage(quint8 marqueur)
{
    const bool trame = marqueur >= 0xC0 && marqueur <= 0xCF && marqueur != 0xC4 && marqueur != 0xC8 && marqueur != 0xCC;
    return trame || marqueur == 0xDA;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool estSansLongueur(quint8 marqueur)
{
    return marqueur == 0x01 || (marqueur >= 0xD0 && marqueur <= 0xD7);
}

} // namespace

Verdict examinerUnJPEG(const Lecture& lire, qint64 taille)
{
    FenetreSurLeJPEG fenetre(lire);
    if (fenetre.octet(0) != 0xFF || fenetre.octet(1) != 0xD8)
        return Verdict::illisible;
    const qint64 limite = std::min(taille, octetsAvantLImage);
    qint64 p = 2;
    while (true) {
        // A marker: 0xFF, any number of fill bytes 0xFF, then its code.
        if (p >= limite || fenetre.octet(p) != 0xFF)
            return Verdict::illisible;
        std::optional<quint8> code;
        do {
            if (++p >= limite)
                return Verdict::illisible;
            code = fenetre.octet(p);
        } while (code == 0xFF);
        if (!code)
            return Verdict::illisible;
        ++p;
        if (estUnDebutDImage(*code))
            return Verdict::lisible;
        if (*code == 0xD9)
            return Verdict::sansImage;
        if (*code == 0x00 || *code == 0xD8)
            return Verdict::illisible;
        if (estSansLongueur(*code))
            continue;
        const auto fort = fenetre.octet(p);
        const auto faible = fenetre.octet(p + 1);
        if (!fort || !faible)
            return Verdict::illisible;
        const qint64 longueur = (qint64(*fort) << 8) | *faible;
        if (longueur < 2)
            return Verdict::illisible;
        // The segment must end before the file does: a marker follows it.
        p += longueur;
        if (p >= taille)
            return Verdict::illisible;
    }
}

} // namespace ExamenAvantDecodage
