// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/ResultatDeFormat.h"

#include <QByteArray>
#include <QList>

// The pictures of a Photoshop file (version 1): the JPEG preview stored among its image
// resources, and its composite image, decoded here since the image libraries of the system do
// not read the format. Pure functions of the whole file in memory, callable from any thread.
namespace ImagePhotoshop {

// The data of every image resource of that number, in file order; a failure when the resource
// section cannot be walked to its end.
[[nodiscard]] ResultatDeFormat<QList<QByteArray>> ressources(const QByteArray& fichier, quint16 numero);

// The JFIF bytes of the preview resource (1036); `introuvable` when the file has none.
[[nodiscard]] ResultatDeFormat<QByteArray> apercu(const QByteArray& fichier);

// The composite image as 8-bit RGB, row after row. Grayscale and RGB files of 8 or 16 bits per
// channel, raw or PackBits-compressed, are read; any other kind is `typeNonGere`.
struct Composite {
    qint64 largeur = 0;
    qint64 hauteur = 0;
    QByteArray rgb; // largeur * hauteur * 3 bytes
};
[[nodiscard]] ResultatDeFormat<Composite> composite(const QByteArray& fichier);

} // namespace ImagePhotoshop
