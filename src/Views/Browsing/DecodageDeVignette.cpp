// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DecodageDeVignette.h"

#include <QBuffer>
#include <QImageReader>

namespace {

bool estUnJPEG(const QByteArray& octets)
{
    return octets.size() >= 2 && quint8(octets[0]) == 0xFF && quint8(octets[1]) == 0xD8;
}

// The JPEG ends with its end-of-image marker, padding of zero bytes after it aside.
bool finitEntier(const QByteArray& octets)
{
    qsizetype fin = octets.size();
    while (fin > 0 && octets[fin - 1] == '\0')
        --fin;
    return fin >= 4 && quint8(octets[fin - 2]) == 0xFF && quint8(octets[fin - 1]) == 0xD9;
}

} // namespace

std::optional<QImage> decoderLaVignette(const QByteArray& octets)
{
    if (octets.isEmpty() || (estUnJPEG(octets) && !finitEntier(octets)))
        return std::nullopt;
    QByteArray copie = octets;
    QBuffer tampon(&copie);
    if (!tampon.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader lecteur(&tampon);
    QImage image = lecteur.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}
