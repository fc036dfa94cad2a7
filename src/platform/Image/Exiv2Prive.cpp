// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/Exiv2Prive.h"

#include "platform/Conteneurs/BlocPhotoshopEtapes.h"
#include "platform/Conteneurs/EmpreinteIPTC.h"
#include "platform/Image/TexteIIM.h"

#include <QSet>

#include <exiv2/datasets.hpp>
#include <exiv2/error.hpp>
#include <exiv2/value.hpp>

#include <cmath>
#include <set>

namespace Exiv2Prive {

namespace {

// The IIM escape sequence that declares UTF-8 (dataset 1:90).
const std::string marqueUtf8("\x1b%G");
// Dataset numbers are only unique within a record, so each search by number below also checks for
// this one.
constexpr std::uint16_t recordApplication = 2;

QString texte(const std::string& octets, bool declareUtf8)
{
    return texteIIM(QByteArrayView(octets.data(), qsizetype(octets.size())), declareUtf8);
}

// The iterator is mutable so that appliquerIPTC() can overwrite the declaration in place; it is
// end() when the record has no dataset 1:90.
Exiv2::IptcData::iterator jeuDeCaracteres(Exiv2::IptcData& iptc)
{
    return iptc.findKey(Exiv2::IptcKey("Iptc.Envelope.CharacterSet"));
}

// Only the exact escape sequence counts: a missing declaration, or one of another character set,
// gives false.
bool estMarqueUtf8(const Exiv2::IptcData& iptc)
{
    const auto marque = iptc.findKey(Exiv2::IptcKey("Iptc.Envelope.CharacterSet"));
    return marque != iptc.end() && marque->toString() == marqueUtf8;
}

// Cuts a key at its first index or field: "Xmp.dc.creator[1]" gives "Xmp.dc.creator". Without
// either, find_first_of() gives npos and the whole key is kept.
std::string cleSommet(const std::string& cle)
{
    return cle.substr(0, cle.find_first_of("[/"));
}

std::optional<QString> texteExif(const Exiv2::ExifData& exif, const char* cle)
{
    const auto d = exif.findKey(Exiv2::ExifKey(cle));
    // A tag stored under another type counts as absent rather than being rendered as text.
    if (d == exif.end() || d->typeId() != Exiv2::asciiString)
        return std::nullopt;
    QString texte = QString::fromUtf8(d->toString());
    // A TIFF ASCII value counts its closing NUL, and some fields are filled with several; QString
    // would keep them as characters.
    while (texte.endsWith(QChar(0)))
        texte.chop(1);
    return texte;
}

// A fixed-length field as cameras fill it: the spaces that pad it to its length go.
std::optional<QString> sansBourrage(std::optional<QString> texte)
{
    if (texte) {
        // "ABC  " brings fin from 5 down to 3. A field made only of spaces becomes an empty text,
        // not none, and leading spaces stay.
        qsizetype fin = texte->size();
        while (fin > 0 && texte->at(fin - 1) == u' ')
            --fin;
        texte->truncate(fin);
    }
    return texte;
}

// Any integer type of TIFF: writers differ in which they use for a small number.
bool estEntier(Exiv2::TypeId type)
{
    return type == Exiv2::unsignedShort || type == Exiv2::unsignedLong || type == Exiv2::signedShort
        || type == Exiv2::signedLong || type == Exiv2::unsignedByte || type == Exiv2::signedByte;
}

std::optional<double> rationnel(const Exiv2::Rational& r)
{
    // A zero denominator has no value to give, so the tag reads as absent; 28/10 gives 2.8.
    if (r.second == 0)
        return std::nullopt;
    const double valeur = double(r.first) / double(r.second);
    return std::isfinite(valeur) ? std::optional(valeur) : std::nullopt;
}

// Reads the first component only, whatever the count; a type that is not listed, such as text,
// gives none.
std::optional<double> nombreExif(const Exiv2::ExifData& exif, const char* cle)
{
    const auto d = exif.findKey(Exiv2::ExifKey(cle));
    if (d == exif.end() || d->count() < 1)
        return std::nullopt;
    switch (d->typeId()) {
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: return rationnel(d->toRational(0));
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::tiffFloat:
    // toFloat() returns a float, so a 32-bit integer above 16777216 may be rounded before it is
    // widened.
    case Exiv2::tiffDouble: return double(d->toFloat(0));
    default: return std::nullopt;
    }
}

// Degrees, minutes and seconds as three rationals.
std::optional<double> degres(const Exiv2::ExifData& exif, const char* cle)
{
    // The result carries no sign: the hemisphere is in the separate Ref tag, which lireExif()
    // passes on as text.
    const auto d = exif.findKey(Exiv2::ExifKey(cle));
    if (d == exif.end() || d->count() != 3 || d->typeId() != Exiv2::unsignedRational)
        return std::nullopt;
    double total = 0;
    // The divisor goes 1, 60, 3600: 48/1, 51/1, 30/1 gives 48 + 0.85 + 0.00833, about 48.8583. One
    // part with a zero denominator discards the whole coordinate.
    double diviseur = 1;
    for (long i = 0; i < 3; ++i) {
        const auto partie = rationnel(d->toRational(i));
        if (!partie)
            return std::nullopt;
        total += *partie / diviseur;
        diviseur *= 60;
    }
    return total;
}

bool aUnGroupe(const Exiv2::ExifData& exif, const char* groupe)
{
    return std::any_of(exif.begin(), exif.end(), [&](const Exiv2::Exifdatum& d) { return d.groupName() == groupe; });
}

} // namespace

Exiv2::XmpData fusionner(const Exiv2::XmpData& fichier, const Exiv2::XmpData& donnees)
{
    // Replacement goes by top-level property, not by key: if the file has creator[1] and
    // creator[2] and `donnees` only creator[1], comparing full keys would leave the file's second
    // creator in the new list.
    std::set<std::string> remplacees;
    for (const auto& d : donnees)
        remplacees.insert(cleSommet(d.key()));
    Exiv2::XmpData fusion;
    // What remains of the file comes first, in its own order; the new properties follow. Both
    // arguments stay unchanged.
    for (const auto& d : fichier) {
        if (!remplacees.contains(cleSommet(d.key())))
            fusion.add(d);
    }
    for (const auto& d : donnees)
        fusion.add(d);
    return fusion;
}

void appliquerIPTC(Exiv2::IptcData& iptc, const QMap<CleIPTC, QStringList>& valeurs)
{
    // With nothing to set, the record keeps its bytes and its declared character set.
    if (valeurs.isEmpty())
        return;
    // The declaration covers the whole record, so the old texts must be converted before it is
    // changed below. Texts that are already valid UTF-8, plain ASCII included, keep their bytes; a
    // lone 0xE9, for instance, is not valid and is converted.
    if (!estMarqueUtf8(iptc)) {
        for (auto& d : iptc) {
            if (d.typeId() != Exiv2::string)
                continue;
            const std::string octets = d.toString();
            if (!QByteArrayView(octets.data(), qsizetype(octets.size())).isValidUtf8())
                d.setValue(texte(octets, false).toStdString());
        }
    }
    for (auto [cle, textes] : valeurs.asKeyValueRange()) {
        const auto dataset = descriptionIPTC(cle).dataset;
        if (!dataset)
            continue;
        // A dataset may occur several times, as keywords do, so the loop goes through the whole
        // record. erase() returns the next element, hence the step forward only in the other
        // branch.
        for (auto it = iptc.begin(); it != iptc.end();) {
            if (it->record() == recordApplication && it->tag() == *dataset)
                it = iptc.erase(it);
            else
                ++it;
        }
        // An empty list adds nothing, which makes it the way to remove a dataset.
        for (const QString& texte : textes) {
            // The value takes the type that the library's table gives the dataset, so a date is
            // parsed from its text; read() returns non-zero for a text that the type refuses, and
            // that text is left out.
            auto valeur = Exiv2::Value::create(Exiv2::IptcDataSets::dataSetType(*dataset, recordApplication));
            if (valeur->read(texte.toStdString()) != 0)
                continue;
            iptc.add(Exiv2::IptcKey(*dataset, recordApplication), valeur.get());
        }
    }
    // Last on purpose: the test at the top needs the declaration as the file had it.
    const auto marque = jeuDeCaracteres(iptc);
    if (marque != iptc.end())
        marque->setValue(marqueUtf8);
    else
        iptc["Iptc.Envelope.CharacterSet"] = marqueUtf8;
}

void empreinteDansLesRessourcesTIFF(Exiv2::ExifData& exif, const Exiv2::IptcData& iptc)
{
    const auto ressources = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageResources"));
    if (ressources == exif.end() || ressources->size() == 0)
        return;
    // copy() writes into memory that the caller provides, so the array gets its full size first.
    QByteArray bloc(qsizetype(ressources->size()), '\0');
    ressources->copy(reinterpret_cast<Exiv2::byte*>(bloc.data()), Exiv2::littleEndian);
    // `iptc` must already hold its final values, since the digest is taken over this encoding. A
    // record of 10 bytes is brought to 12 below.
    const Exiv2::DataBuf encode = Exiv2::IptcParser::encode(iptc);
    QByteArray iim(reinterpret_cast<const char*>(encode.pData_), qsizetype(encode.size_));
    // The IPTC tag holds 32-bit integers: the record as stored there, and as other readers take
    // its digest, ends with the zeros that fill its last one.
    if (iim.size() % 4 != 0)
        iim.append(4 - iim.size() % 4, '\0');
    // An unchanged block means there is nothing to store, and the tag is not touched.
    const QByteArray aJour = EmpreinteIPTC::dansLeBloc(bloc, iim);
    if (aJour == bloc)
        return;
    // Bytes of the tag's own type (BYTE or UNDEFINED), in which byte order plays no part.
    const auto valeur = Exiv2::Value::create(ressources->typeId());
    // read() returns 0 on success; otherwise the tag keeps the value it had.
    if (valeur->read(reinterpret_cast<const Exiv2::byte*>(aJour.constData()), long(aJour.size()), Exiv2::littleEndian)
        == 0)
        ressources->setValue(valeur.get());
}

void completerIPTCDuTIFF(Exiv2::ExifData& exif, Exiv2::IptcData& iptc)
{
    // Without the IPTC tag there are no two records to bring together, and `iptc` stays as it
    // came.
    if (exif.findKey(Exiv2::ExifKey("Exif.Image.IPTCNAA")) == exif.end())
        return;
    const auto ressources = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageResources"));
    if (ressources == exif.end() || ressources->size() == 0)
        return;
    QByteArray bloc(qsizetype(ressources->size()), '\0');
    ressources->copy(reinterpret_cast<Exiv2::byte*>(bloc.data()), Exiv2::littleEndian);
    const auto lues = BlocPhotoshop::lireLeBloc({bloc});
    // Unreadable resources and resources without a chosen IPTC record both end up as a negative
    // index.
    const qsizetype choisi = lues ? BlocPhotoshop::iptcChoisi(*lues) : -1;
    if (choisi < 0)
        return;
    const QByteArray& iim = (*lues)[choisi].donnees;
    // Decoded apart from `iptc`, so that a record that fails to decode leaves the tag's datasets
    // untouched.
    Exiv2::IptcData desRessources;
    if (iim.isEmpty()
        || Exiv2::IptcParser::decode(
               desRessources, reinterpret_cast<const Exiv2::byte*>(iim.constData()), uint32_t(iim.size()))
            != 0)
        return;
    // Collected before anything is added: three keywords found only in the resources then all
    // join, whereas a set updated along the way would stop after the first. A dataset that the tag
    // already has keeps the tag's values; the two lists are not mixed.
    std::set<std::uint16_t> dansLEtiquette;
    for (const auto& d : iptc) {
        if (d.record() == recordApplication)
            dansLEtiquette.insert(d.tag());
    }
    // Added as UTF-8, which the reading of either record takes for what it is.
    const bool utf8 = estMarqueUtf8(desRessources);
    for (const auto& d : desRessources) {
        if (d.record() != recordApplication || dansLEtiquette.contains(d.tag()))
            continue;
        // Dates and numbers depend on no character set and are copied as they are.
        if (d.typeId() != Exiv2::string) {
            iptc.add(d);
            continue;
        }
        auto valeur = Exiv2::Value::create(Exiv2::string);
        if (valeur->read(texte(d.toString(), utf8).toStdString()) == 0)
            iptc.add(Exiv2::IptcKey(d.tag(), recordApplication), valeur.get());
    }
}

std::optional<QMap<CleIPTC, QStringList>> lireIPTC(const Exiv2::IptcData& iptc)
{
    // None means an empty record; a record whose datasets all lie outside CleIPTC gives an empty
    // map instead.
    if (iptc.empty())
        return std::nullopt;
    const bool utf8 = estMarqueUtf8(iptc);
    QMap<CleIPTC, QStringList> valeurs;
    for (const auto& d : iptc) {
        if (d.record() != recordApplication)
            continue;
        const auto cle = cleIPTCDuDataset(d.tag());
        if (!cle)
            continue;
        // Repeated datasets gather under one key, in the order of the record.
        valeurs[*cle].append(texte(d.toString(), utf8));
    }
    return valeurs;
}

void lireExif(const Exiv2::ExifData& exif, ProprietesDImage& proprietes, bool avecOrientation)
{
    if (avecOrientation) {
        const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != exif.end() && estEntier(orientation->typeId()) && orientation->count() >= 1) {
            const long valeur = orientation->toLong(0);
            // EXIF defines the values 1 to 8; with any other, `proprietes` keeps the orientation
            // it had.
            if (valeur >= 1 && valeur <= 8)
                proprietes.orientation = int(valeur);
        }
    }
    // One tag of the group is enough to set the structure; its members stay none or empty for the
    // tags that are missing or of an unexpected type.
    if (aUnGroupe(exif, "Photo")) {
        ProprietesDImage::Exif groupe;
        groupe.dateTimeOriginal = texteExif(exif, "Exif.Photo.DateTimeOriginal");
        groupe.dateTimeDigitized = texteExif(exif, "Exif.Photo.DateTimeDigitized");
        groupe.lensModel = texteExif(exif, "Exif.Photo.LensModel");
        groupe.focalLength = nombreExif(exif, "Exif.Photo.FocalLength");
        groupe.fNumber = nombreExif(exif, "Exif.Photo.FNumber");
        groupe.exposureTime = nombreExif(exif, "Exif.Photo.ExposureTime");
        const auto iso = exif.findKey(Exiv2::ExifKey("Exif.Photo.ISOSpeedRatings"));
        if (iso != exif.end() && (iso->typeId() == Exiv2::unsignedShort || iso->typeId() == Exiv2::unsignedLong)) {
            // The tag may hold several values, and they are all kept in order.
            for (long i = 0; i < iso->count(); ++i)
                groupe.isoSpeedRatings.append(int(iso->toLong(i)));
        }
        proprietes.exif = groupe;
    }
    if (aUnGroupe(exif, "Image")) {
        // Only the make and model lose their trailing spaces; the description is free text, where
        // they may be meant.
        proprietes.tiff = ProprietesDImage::Tiff{sansBourrage(texteExif(exif, "Exif.Image.Make")),
            sansBourrage(texteExif(exif, "Exif.Image.Model")), texteExif(exif, "Exif.Image.ImageDescription")};
    }
    if (aUnGroupe(exif, "GPSInfo")) {
        proprietes.gps = ProprietesDImage::Gps{degres(exif, "Exif.GPSInfo.GPSLatitude"),
            texteExif(exif, "Exif.GPSInfo.GPSLatitudeRef"), degres(exif, "Exif.GPSInfo.GPSLongitude"),
            texteExif(exif, "Exif.GPSInfo.GPSLongitudeRef")};
    }
}

ResultatDImage<QByteArray> paquet(const Exiv2::XmpData& xmp)
{
    std::string texte;
    // The library reports a failure either by a non-zero result or by an exception; both become
    // ecritureRefusee, so the caller has a single path to handle.
    try {
        if (Exiv2::XmpParser::encode(texte, xmp) != 0)
            return ErreurDImage{ErreurDImage::Cause::ecritureRefusee, QStringLiteral("XMP serialisation failed")};
    } catch (const Exiv2::AnyError& e) {
        return erreur(ErreurDImage::Cause::ecritureRefusee, e);
    }
    return QByteArray::fromStdString(texte);
}

ErreurDImage erreur(ErreurDImage::Cause cause, const std::exception& e)
{
    // fromUtf8() copies the message, which belongs to the exception and ends with it.
    return {cause, QString::fromUtf8(e.what())};
}

ErreurDImage erreurDeReecriture(ErreurDImage::Cause cause, const std::exception& e)
{
    // An exception from elsewhere, such as std::bad_alloc, says nothing about the file and keeps
    // the caller's cause.
    const auto* exiv2 = dynamic_cast<const Exiv2::AnyError*>(&e);
    if (exiv2 == nullptr)
        return erreur(cause, e);
    // code() is a plain int, hence the cast. The codes listed speak of the content read; others,
    // such as a failure to open a file, fall to the default and keep the given cause. A code added
    // here changes what the caller is told about the image.
    switch (static_cast<Exiv2::ErrorCode>(exiv2->code())) {
    case Exiv2::kerNotAnImage:
    case Exiv2::kerFailedToReadImageData:
    case Exiv2::kerNotAJpeg:
    case Exiv2::kerInputDataReadFailed:
    case Exiv2::kerNoImageInInputData:
    case Exiv2::kerOffsetOutOfRange:
    case Exiv2::kerCorruptedMetadata:
    case Exiv2::kerTiffDirectoryTooLarge:
    case Exiv2::kerTooManyTiffDirectoryEntries:
    case Exiv2::kerMultipleTiffArrayElementTagsInDirectory:
    case Exiv2::kerWrongTiffArrayElementTagType:
    case Exiv2::kerInvalidMalloc:
    case Exiv2::kerArithmeticOverflow:
    case Exiv2::kerInvalidTypeValue:
    case Exiv2::kerUnsupportedDataAreaOffsetType:
    case Exiv2::kerDataAreaValueTooLarge:
    case Exiv2::kerValueTooLarge:
    case Exiv2::kerInvalidIccProfile:
    case Exiv2::kerFileContainsUnknownImageType:
    case Exiv2::kerMemoryContainsUnknownImageType: return erreur(ErreurDImage::Cause::imageAbimee, e);
    default: return erreur(cause, e);
    }
}

} // namespace Exiv2Prive
