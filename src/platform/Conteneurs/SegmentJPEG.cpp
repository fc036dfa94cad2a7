// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/SegmentJPEG.h"

#include "platform/Conteneurs/Octets.h"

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
