// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Image/CleIPTC.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The properties of the first image of a file, read from its metadata without decoding pixels.
// A value the file lacks, or holds with another kind than the one given here (a focal length
// written as text, say), is absent. A group is present when the file has any value of it.
struct ProprietesDImage {
    struct Exif {
        std::optional<QString> dateTimeOriginal; // as written, "yyyy:MM:dd HH:mm:ss"
        std::optional<QString> dateTimeDigitized;
        std::optional<QString> lensModel;
        std::optional<double> focalLength; // millimetres
        std::optional<double> fNumber;
        std::optional<double> exposureTime; // seconds
        QList<int> isoSpeedRatings;
    };
    struct Tiff {
        std::optional<QString> make;
        std::optional<QString> model;
        std::optional<QString> imageDescription;
    };
    struct Gps {
        std::optional<double> latitude; // unsigned decimal degrees
        std::optional<QString> latitudeRef;
        std::optional<double> longitude; // unsigned decimal degrees
        std::optional<QString> longitudeRef;
    };

    // Pixel size as stored; for HEIF the size as shown, its rotation applied, and no orientation.
    std::optional<qint64> pixelWidth;
    std::optional<qint64> pixelHeight;
    std::optional<int> orientation; // EXIF orientation, 1 to 8
    std::optional<Exif> exif;
    std::optional<Tiff> tiff;
    std::optional<Gps> gps;
    // The IPTC-IIM datasets of the keys known here, each with its values in file order; those the
    // file lacks come from their XMP twins (DictionnaireIPTC.h).
    std::optional<QMap<CleIPTC, QStringList>> iptc;
};
