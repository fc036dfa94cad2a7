// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/SegmentJPEG.h"

#include "platform/Conteneurs/Octets.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The bytes read at once while the entropy-coded data are searched for their next marker: below
// the allocator's threshold for mappings of their own, so that each read reuses memory.
constexpr qint64 tailleDeLaFenetre = 64 * 1024;

// The last bytes read, in which the walk looks for bytes and for the next 0xFF.
class FenetreDOctets {
public:
    explicit FenetreDOctets(const LectureDOctets& lire) : lire(lire) {}

    std::optional<quint8> octet(qint64 position)
    {
        if (!couvrir(position))
            return std::nullopt;
        return quint8(octets.at(position - debut));
    }

    // The position of the first 0xFF byte from `position` on; none when the bytes end first.
    std::optional<qint64> prochainFF(qint64 position)
    {
        while (couvrir(position)) {
            const qint64 decalage = position - debut;
            const char* depart = octets.constData() + decalage;
            if (const void* trouve = std::memchr(depart, 0xFF, size_t(octets.size() - decalage)))
                return position + (static_cast<const char*>(trouve) - depart);
            position = debut + octets.size();
        }
        return std::nullopt;
    }

private:
    bool couvrir(qint64 position)
    {
        if (position < 0)
            return false;
        if (position >= debut && position - debut < octets.size())
            return true;
        debut = position;
        octets = lire(position, tailleDeLaFenetre);
        return !octets.isEmpty();
    }

    const LectureDOctets& lire;
    qint64 debut = 0;
    QByteArray octets;
};

} // namespace

bool commenceCommeUnJPEG(const QByteArray& fichier)
{
    return fichier.size() > 4 && quint8(fichier[0]) == 0xFF && quint8(fichier[1]) == 0xD8;
}

ResultatDeFormat<SegmentJPEG> marqueurSuivant(const QByteArray& fichier, qint64 p)
{
    while (true) {
        if (!Octets::dansLesBornes(fichier, p, 4) || quint8(fichier[p]) != 0xFF)
            return EchecDeFormat::structureInvalide;
        const quint8 marqueur = quint8(fichier[p + 1]);
        if (marqueur == 0xFF) { // fill byte
            p += 1;
            continue;
        }
        if (marqueur == 0x01 || (marqueur >= 0xD0 && marqueur <= 0xD7)) {
            p += 2;
            continue;
        }
        if (marqueur == 0x00 || marqueur == 0xD8)
            return EchecDeFormat::structureInvalide;
        if (marqueur == MarqueurJPEG::debutDuScan || marqueur == MarqueurJPEG::finDImage)
            return SegmentJPEG{p, p + 2, marqueur};
        const qint64 longueur = qint64(*Octets::entierGrandBoutiste(fichier, p + 2, 2));
        if (longueur < 2)
            return EchecDeFormat::structureInvalide;
        return SegmentJPEG{p, p + 2 + longueur, marqueur};
    }
}

LectureDOctets lectureDe(const QByteArray& fichier)
{
    return [&fichier](qint64 position, qint64 longueur) {
        if (position < 0 || longueur <= 0 || position >= fichier.size())
            return QByteArray();
        const qint64 n = std::min(longueur, fichier.size() - position);
        return QByteArray::fromRawData(fichier.constData() + position, qsizetype(n));
    };
}

QList<SegmentJPEG> segmentsApresLeScan(const LectureDOctets& lire, qint64 debut)
{
    FenetreDOctets fenetre(lire);
    QList<SegmentJPEG> segments;
    qint64 p = debut;
    while (true) {
        const auto ff = fenetre.prochainFF(p);
        if (!ff)
            return segments;
        // Fill bytes: the marker's code is the first byte after the run of 0xFF.
        qint64 marque = *ff;
        std::optional<quint8> code = fenetre.octet(marque + 1);
        while (code == 0xFF) {
            ++marque;
            code = fenetre.octet(marque + 1);
        }
        if (!code || *code == MarqueurJPEG::finDImage || *code == 0xD8)
            return segments;
        // A stuffed zero of the entropy-coded data, a restart marker or TEM.
        if (*code == 0x00 || *code == 0x01 || (*code >= 0xD0 && *code <= 0xD7)) {
            p = marque + 2;
            continue;
        }
        const auto fort = fenetre.octet(marque + 2);
        const auto faible = fenetre.octet(marque + 3);
        if (!fort || !faible)
            return segments;
        const qint64 longueur = (qint64(*fort) << 8) | *faible;
        const qint64 fin = marque + 2 + longueur;
        if (longueur < 2 || !fenetre.octet(fin - 1))
            return segments;
        segments.append(SegmentJPEG{marque, fin, *code});
        p = fin;
    }
}
