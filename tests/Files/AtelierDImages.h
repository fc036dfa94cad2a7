// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A scratch folder where the tests make image files with ImageMagick, heif-enc and exiftool, and
// read them back with `exiftool -n` as the independent reader.
class AtelierDImages {
public:
    // The path of a file of that name in the folder.
    [[nodiscard]] QString chemin(const QString& nom) const;
    // A picture of the given size, a red left half and a blue right half, in the format of the
    // name's extension (jpg, tif, psd, heic), then exiftool's tag assignments when there are any.
    QString image(const QString& nom, int largeur, int hauteur, const QStringList& etiquettes = {});
    // Runs exiftool's assignments on an existing file.
    void etiqueter(const QString& chemin, const QStringList& etiquettes);
    // A file holding these bytes.
    QString fichier(const QString& nom, const QByteArray& octets);
    // exiftool's numeric value of one tag ("GPSLatitude", "Composite:GPSLatitude").
    [[nodiscard]] QString exiftool(const QString& chemin, const QString& etiquette) const;

    // A minimal DNG: one uncompressed 16-bit Bayer image of 64 x 32 pixels (the RAW decoder
    // refuses sides below 22), grey, with the given EXIF orientation.
    [[nodiscard]] static QByteArray dng(quint16 orientation = 1);

private:
    QTemporaryDir dossier_;
};
