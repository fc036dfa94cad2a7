// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/EnteteJPEG.h"

#include "platform/Conteneurs/SegmentJPEG.h"

#include <cerrno>
#include <unistd.h>

namespace {

// What a walk of the segments found.
struct Parcours {
    qint64 fin = 0; // one past the start of scan segment; 0 when the walk needs more bytes
    std::optional<std::pair<qint64, qint64>> taille;
    qint64 trame = 0; // the first frame header's marker, when there is one
};

quint16 seize(const QByteArray& octets, qint64 p)
{
    return quint16((quint8(octets[p]) << 8) | quint8(octets[p + 1]));
}

// A frame header (SOF0 to SOF15, but DHT, JPG and DAC, which share the range).
bool estUnEnteteDeTrame(quint8 marqueur)
{
    return marqueur >= 0xC0 && marqueur <= 0xCF && marqueur != 0xC4 && marqueur != 0xC8 && marqueur != 0xCC;
}

// None when the layout is refused; fin 0 when the bytes stop first.
std::optional<Parcours> parcourir(const QByteArray& octets)
{
    if (octets.size() < 2 || quint8(octets[0]) != 0xFF || quint8(octets[1]) != 0xD8)
        return octets.size() < 2 ? std::optional(Parcours{}) : std::nullopt;
    Parcours parcours;
    qint64 p = 2;
    while (true) {
        if (p + 4 > octets.size())
            return Parcours{0, parcours.taille};
        const auto lu = marqueurSuivant(octets, p);
        if (!lu || lu->debut != p || lu->marqueur == MarqueurJPEG::finDImage)
            return std::nullopt;
        const qint64 fin = p + 2 + seize(octets, p + 2);
        if (seize(octets, p + 2) < 2)
            return std::nullopt;
        if (fin > octets.size())
            return Parcours{0, parcours.taille};
        if (lu->marqueur == MarqueurJPEG::debutDuScan) {
            parcours.fin = fin;
            return parcours;
        }
        if (estUnEnteteDeTrame(lu->marqueur) && !parcours.taille) {
            if (fin - p < 9)
                return std::nullopt;
            parcours.taille = std::pair<qint64, qint64>{seize(octets, p + 7), seize(octets, p + 5)};
            parcours.trame = p;
        }
        p = fin;
    }
}

} // namespace

namespace EnteteJPEG {

std::optional<qint64> longueur(const QByteArray& octets)
{
    const auto parcours = parcourir(octets);
    if (!parcours || parcours->fin == 0)
        return std::nullopt;
    return parcours->fin;
}

std::optional<QByteArray> lire(int descripteur)
{
    constexpr qint64 premiereLecture = 64 * 1024;
    constexpr qint64 plusGrandEntete = 64 * 1024 * 1024;
    QByteArray octets;
    qint64 voulus = premiereLecture;
    while (true) {
        const qint64 deja = octets.size();
        octets.resize(voulus);
        qint64 lus = deja;
        while (lus < voulus) {
            const ssize_t n = ::pread(descripteur, octets.data() + lus, size_t(voulus - lus), off_t(lus));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break;
            lus += n;
        }
        octets.truncate(lus);
        const auto parcours = parcourir(octets);
        if (!parcours)
            return std::nullopt;
        if (parcours->fin > 0) {
            octets.truncate(parcours->fin);
            return octets;
        }
        // The end of the file came first, or the header is larger than any camera writes.
        if (lus < voulus || voulus >= plusGrandEntete)
            return std::nullopt;
        voulus *= 4;
    }
}

std::optional<std::pair<qint64, qint64>> tailleEnPixels(const QByteArray& entete)
{
    const auto parcours = parcourir(entete);
    if (!parcours || parcours->fin != entete.size())
        return std::nullopt;
    return parcours->taille;
}

bool unSeulScan(const QByteArray& entete)
{
    const auto parcours = parcourir(entete);
    if (!parcours || parcours->fin != entete.size() || !parcours->taille)
        return false;
    // Baseline, extended and lossless sequential frames, Huffman or arithmetic coded.
    const quint8 marqueur = quint8(entete[parcours->trame + 1]);
    const bool sequentielle
        = marqueur == 0xC0 || marqueur == 0xC1 || marqueur == 0xC3 || marqueur == 0xC9 || marqueur == 0xCB;
    // The frame's component count follows its size; the scan's, its length. The start of scan is
    // the last segment of the header.
    const qint64 composantesDeLaTrame = parcours->trame + 9;
    qint64 scan = 2;
    for (qint64 p = 2; p < parcours->fin; p += 2 + seize(entete, p + 2))
        scan = p;
    if (seize(entete, parcours->trame + 2) < 8 || seize(entete, scan + 2) < 3)
        return false;
    return sequentielle && quint8(entete[scan + 4]) == quint8(entete[composantesDeLaTrame]);
}

} // namespace EnteteJPEG
