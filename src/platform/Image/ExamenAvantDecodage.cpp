// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/ExamenAvantDecodage.h"

#include <QFile>

#include <sys/stat.h>

namespace ExamenAvantDecodage {

namespace {

// Segments walked before the frame or the scan must have begun: a JPEG holds a handful of
// application segments (EXIF, XMP and its extension, ICC profile pieces, Photoshop resources).
constexpr int segmentsAuPlus = 256;

bool estUnDebutDImage(quint8 marqueur)
{
    // A frame header (SOF0 to SOF15 but DHT, JPG and DAC) or the start of the scan.
    const bool cadre = marqueur >= 0xC0 && marqueur <= 0xCF && marqueur != 0xC4 && marqueur != 0xC8 && marqueur != 0xCC;
    return cadre || marqueur == 0xDA;
}

bool sansLongueur(quint8 marqueur)
{
    return (marqueur >= 0xD0 && marqueur <= 0xD7) || marqueur == 0x01;
}

// Whether the segments after the JPEG's start marker reach a frame or a scan within the file.
bool segmentsDuJPEG(QFile& fichier, qint64 taille)
{
    qint64 position = 2;
    for (int n = 0; n < segmentsAuPlus; ++n) {
        if (!fichier.seek(position))
            return false;
        // A marker: 0xFF, any fill bytes 0xFF, then its code.
        QByteArray octets = fichier.read(16);
        qsizetype i = 0;
        if (octets.isEmpty() || quint8(octets.at(0)) != 0xFF)
            return false;
        while (i < octets.size() && quint8(octets.at(i)) == 0xFF)
            ++i;
        if (i + 1 > octets.size())
            return false;
        const auto marqueur = quint8(octets.at(i));
        if (estUnDebutDImage(marqueur))
            return true;
        if (marqueur == 0x00 || marqueur == 0xD8 || marqueur == 0xD9)
            return false;
        if (sansLongueur(marqueur)) {
            position += i + 1;
            continue;
        }
        if (i + 3 > octets.size())
            return false;
        const int longueur = (quint8(octets.at(i + 1)) << 8) | quint8(octets.at(i + 2));
        if (longueur < 2)
            return false;
        position += i + 1 + longueur;
        if (position >= taille)
            return false;
    }
    return false;
}

} // namespace

Verdict examiner(const QString& chemin)
{
    struct stat etat {};
    if (::stat(QFile::encodeName(chemin).constData(), &etat) != 0 || !S_ISREG(etat.st_mode))
        return Verdict::illisible;
    if (etat.st_size > tailleMaximale)
        return Verdict::tropGrand;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return Verdict::illisible;
    const QByteArray debut = fichier.read(3);
    if (debut.size() == 3 && quint8(debut.at(0)) == 0xFF && quint8(debut.at(1)) == 0xD8 && quint8(debut.at(2)) == 0xFF
        && !segmentsDuJPEG(fichier, etat.st_size))
        return Verdict::illisible;
    return Verdict::lisible;
}

} // namespace ExamenAvantDecodage
