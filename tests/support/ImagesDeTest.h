// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Image files made at test time by ImageMagick, heif-enc and exiftool, and read back by exiftool
// as an independent reader. Each call works in a scratch folder of its own.
namespace ImagesDeTest {

// Runs a program, expects it to end well within a minute, and gives its standard output. exiftool
// is the one the program keeps running (support/ExiftoolOuvert.h).
QByteArray lancer(const QString& programme, const QStringList& arguments);

// A small image in the format of the extension ("jpg", "tif", "psd", "heic"), through exiftool
// with the given tag assignments (e.g. "-XMP-dc:Title=Bonjour") when there are any.
[[nodiscard]] QByteArray image(const QString& extension, const QStringList& etiquettes = {});

// exiftool's value of one tag (e.g. "XMP-dc:Title") in the given file bytes; empty when absent.
[[nodiscard]] QString lireAvecExiftool(const QByteArray& fichier, const QString& extension, const QString& etiquette);

// What a program prints on its standard output when given the file (written to disk) last.
[[nodiscard]] QString sortieDeCommande(
    const QByteArray& fichier, const QString& extension, const QString& programme, const QStringList& arguments);

// The value of one key (e.g. "Xmp.dc.subject") as the exiv2 command prints it.
[[nodiscard]] QString lireAvecExiv2(const QByteArray& fichier, const QString& extension, const QString& cle);

// ImageMagick's digest of the decoded pixels (libheif decodes HEIF files for it).
[[nodiscard]] QString empreinteDesPixels(const QByteArray& fichier, const QString& extension);

// Runs a program over the file bytes written to disk and gives the file back afterwards.
[[nodiscard]] QByteArray apresCommande(
    const QByteArray& fichier, const QString& extension, const QString& programme, const QStringList& arguments);

// The first offset below the shorter length where the two arrays differ outside `permises`
// (pairs of half-open offsets), or -1.
[[nodiscard]] qint64 premiereDifferenceHors(
    const QByteArray& avant, const QByteArray& apres, const QList<std::pair<qint64, qint64>>& permises);

} // namespace ImagesDeTest
