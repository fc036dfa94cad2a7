// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Metadata/EditorialPayload.h"
#include "Metadata/XMPSidecar.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Referentiels/RawExtensions.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class QImage;

struct BaliseXMP;
struct ProprietesDImage;
class SourceDImage;

// What the library learns of a photo file without analysing it: the facts and the metadata it
// already carries (in the file and in its .xmp sidecar), which files it handles, and the JPEG
// pictures made from a file (thumbnails, the picture sent for analysis). No state of its own:
// every function may run on any thread, many at once.
namespace ImageFileService {

// --- Kinds of files ---

// "jpg", "jpeg", "jpe", "tif", "tiff", "heic", "heif", "psd".
[[nodiscard]] const QSet<QString>& imageExtensions();
// A RAW file: its lower-cased extension is one of rawExtensions().
[[nodiscard]] bool estUnFichierRAW(const QString& chemin);
// A file the library handles: its lower-cased extension is in either set. The content is not
// examined.
[[nodiscard]] bool estGere(const QString& chemin);
// The sidecar of a file: its path with the extension replaced by "xmp" (photo.cr3 -> photo.xmp).
[[nodiscard]] QString cheminDuSidecar(const QString& chemin);

// --- Facts ---

// Everything read from one file, texts untrimmed until normalize().
struct FileFacts {
    qint64 pixelWidth = 0; // as shown: the orientation's quarter turn applied
    qint64 pixelHeight = 0;
    qint64 fileSize = 0;
    std::optional<QDateTime> dateTaken;
    bool dateIsUncertain = false; // dateTaken is only the file's modification date
    QString cameraMake;
    QString cameraModel;
    QString lensModel;
    QString focalLength;  // "50 mm"
    QString aperture;     // "f/2.8"
    QString shutterSpeed; // "1/250 s", "2.5 s"
    int iso = 0;
    std::optional<double> latitude; // set together with longitude, or neither
    std::optional<double> longitude;
    QString existingCaption;
    QStringList existingKeywords;
    QString existingCity;
    QString existingRegion;
    QString existingCountry;
    QString existingLocation;
    QString existingCredit;
    QString existingCreator;
    QString existingHeadline;
    QString existingUsageTerms;
    QString existingTitle;
    QString existingNomOrigine;
    QString existingSource;
    QString existingRights;
    XMPSidecar::Fields existants15;
    std::optional<EditorialPayload> payload;
    bool blocReecritAvant17 = false;
    // Language alternatives of "dc:title" and "dc:description".
    QMap<QString, XMPSidecar::Traductions> existingTraductions;
    // The XMP date text dateTaken was read from; empty when it came from EXIF or the file system.
    QString dateDuFichier;

    // Trims the texts, drops blank list entries and alternatives, clears a camera placeholder.
    void normalize();
    // Per-language title and caption from existingTraductions: for each language and field, the
    // first text under an exact tag ("fr"), else the first under an inexact one ("fr-CA").
    [[nodiscard]] QMap<MetadataLanguage, FicheDeLangue> fichesDesTraductions() const;
    // These facts of a main file with what they lack taken from its companion's facts: the pixel
    // size, a (more certain) date, the position, the ISO, each empty text and list, the
    // application's record and the language alternatives. The file size and the XMP date text
    // stay the main file's.
    [[nodiscard]] FileFacts completee(const FileFacts& jumeau) const;
};

// Reads the facts of a file without decoding its pixels. Never fails: what cannot be read stays
// empty, and the caller judges the result.
[[nodiscard]] FileFacts readFacts(const QString& chemin);
// A JPEG file of metadata alone: its segments end the image before any frame, and the metadata
// reader finds EXIF, IPTC-IIM or XMP in it. It makes a photo without a picture.
[[nodiscard]] bool estSansImageAvecMetadonnees(const QString& chemin);
// The last step of readFacts(): the XMP embedded in the file, over what the earlier steps read.
void readXMP(const SourceDImage& source, const QString& chemin, FileFacts& facts);

// Empty once white space and line breaks are trimmed from both ends.
[[nodiscard]] bool estBlanc(const QString& texte);

// The 12 upper-case descriptions cameras write by default ("SONY DSC"...).
[[nodiscard]] const QSet<QString>& cameraPlaceholders();
// The caption says nothing but the camera's default text, its make, its model, or both.
[[nodiscard]] bool isCameraPlaceholder(const QString& caption, const QString& make, const QString& model);

// An XMP date in one of its nine forms, from "yyyy" to "yyyy-MM-ddTHH:mm:ss.SSS+hh:mm"; a
// text without a zone is a local time of this machine. None for any other text.
[[nodiscard]] std::optional<QDateTime> parseXMPDate(const QString& texte);
// An EXIF date "yyyy:MM:dd HH:mm:ss" as a local time of this machine.
[[nodiscard]] std::optional<QDateTime> parseEXIFDate(const QString& texte);
// DateTimeOriginal then DateTimeDigitized, those that parse.
[[nodiscard]] QList<QDateTime> exifDates(const ProprietesDImage* proprietes);

// Exposure texts, with a point as decimal separator whatever the locale; empty when the value
// is not above 0.
[[nodiscard]] QString texteFocale(double millimetres);
[[nodiscard]] QString texteOuverture(double nombreF);
[[nodiscard]] QString texteExposition(double secondes);

// The texts of an XMP property: its own text (even blank), or the non-blank texts of its items.
[[nodiscard]] QStringList texts(const BaliseXMP& balise);
// The language alternatives of a property, x-default left out.
[[nodiscard]] XMPSidecar::Traductions translations(const BaliseXMP& balise);

// --- Pictures ---

// The import's thumbnail: 640 pixels on the long side, JPEG quality 0.82.
inline constexpr int tailleDesVignettes = 640;
inline constexpr double qualiteDesVignettes = 0.82;

// The JPEG bytes of an image at a quality from 0 to 1; none when it cannot be encoded.
[[nodiscard]] std::optional<QByteArray> jpegData(const QImage& image, double quality);

struct JPEGAEnvoyer {
    QByteArray octets;
    QString typeMedia; // "image/jpeg"
};
// The file's full picture, upright, within maxPixelSize, as JPEG: what is sent for analysis.
[[nodiscard]] std::optional<JPEGAEnvoyer> jpegForUpload(const QString& chemin, int maxPixelSize, double quality);

// An upright picture of the file within maxPixelSize: the preview stored in the file when it is
// within 8 pixels of the size asked or the whole image is no larger; else one made from the full
// image. None when the file cannot be decoded.
[[nodiscard]] std::optional<QImage> thumbnail(const QString& chemin, int maxPixelSize);

} // namespace ImageFileService
