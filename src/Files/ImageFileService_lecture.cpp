// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/ImageFileService.h"

#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Image/ExamenAvantDecodage.h"
#include "platform/Image/LectureRAW.h"
#include "platform/Image/SourceDImage.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ImageFileService {

namespace {

// Builds the facts of a photo by layering sources over one FileFacts: the file system, the
// sidecar, then the properties and XMP held in the file itself. Later layers overwrite earlier
// ones under each field's own conditions, so the order of the calls in readFacts decides which
// source wins. A non-empty dateDuFichier marks a date taken from XMP, which the later layers leave
// alone. A step that finds nothing leaves the facts as they stand, and readFacts returns what has
// been gathered so far.
void lireLeFichier(const QString& chemin, FileFacts& facts)
{
    const QFileInfo info(chemin);
    if (!info.exists())
        return;
    facts.fileSize = info.size();
    // The modification time is only a stand-by: the uncertain flag lets completee prefer a twin's
    // certain date, and any date parsed later replaces it.
    if (const QDateTime modification = info.lastModified(); modification.isValid()) {
        facts.dateTaken = modification;
        facts.dateIsUncertain = true;
    }
}

// The texts are assigned without a test, empty ones included, so this has to run before the
// metadata of the file itself is read; run later, it would erase values already found there.
void lireLeSidecar(const QString& chemin, FileFacts& facts)
{
    const auto contenu = XMPSidecar::lire(cheminDuSidecar(chemin));
    if (!contenu)
        return;
    facts.existingCaption = contenu->caption;
    facts.existingKeywords = contenu->keywords;
    facts.existingHeadline = contenu->headline;
    facts.existingCity = contenu->city;
    facts.existingRegion = contenu->region;
    facts.existingCountry = contenu->country;
    facts.existingLocation = contenu->location;
    facts.existingCredit = contenu->credit;
    facts.existingCreator = contenu->creator;
    facts.existingUsageTerms = contenu->usageTerms;
    facts.existingTitle = contenu->title;
    facts.existingNomOrigine = contenu->nomOrigine;
    facts.existingSource = contenu->source;
    facts.existingRights = contenu->rights;
    facts.existants15 = contenu->simples;
    facts.existingTraductions = contenu->traductions;
    // Keeping the text as written in dateDuFichier does more than record it: being non-empty, it
    // stops lireExif and readXMP from replacing this date.
    if (const auto date = parseXMPDate(contenu->dateCreated)) {
        facts.dateTaken = *date;
        facts.dateIsUncertain = false;
        facts.dateDuFichier = contenu->dateCreated;
    }
    if (contenu->payload) {
        // A block that cannot be decoded leaves both payload and blocReecritAvant17 untouched.
        if (auto payload = EditorialPayload::depuisJSON(*contenu->payload)) {
            const RepriseDesLangues reprise = EditorialPayload::reprendreLangues(std::move(payload), contenu->langues);
            facts.payload = reprise.payload;
            facts.blocReecritAvant17 = reprise.blocReecritAvant17;
        }
    }
}

void lireExif(const ProprietesDImage::Exif& exif, FileFacts& facts)
{
    // When called from readFacts, only the sidecar can have filled dateDuFichier by now. An EXIF
    // date does not fill it, so an XMP creation date in the file can still take over in readXMP.
    if (facts.dateDuFichier.isEmpty()) {
        // An original date that does not parse is not replaced by the digitised one.
        const auto& texte = exif.dateTimeOriginal ? exif.dateTimeOriginal : exif.dateTimeDigitized;
        if (texte) {
            if (const auto date = parseEXIFDate(*texte)) {
                facts.dateTaken = *date;
                facts.dateIsUncertain = false;
            }
        }
    }
    if (exif.lensModel)
        facts.lensModel = *exif.lensModel;
    if (exif.focalLength && *exif.focalLength > 0)
        facts.focalLength = texteFocale(*exif.focalLength);
    if (exif.fNumber && *exif.fNumber > 0)
        facts.aperture = texteOuverture(*exif.fNumber);
    if (exif.exposureTime && *exif.exposureTime > 0)
        facts.shutterSpeed = texteExposition(*exif.exposureTime);
    if (!exif.isoSpeedRatings.isEmpty())
        facts.iso = exif.isoSpeedRatings.first();
}

void lireGPS(const ProprietesDImage::Gps& gps, FileFacts& facts)
{
    // Half a position is useless, so both coordinates are required.
    if (!gps.latitude || !gps.longitude)
        return;
    double latitude = *gps.latitude;
    double longitude = *gps.longitude;
    // The sign comes from the reference letter, and a missing letter counts as north or east: 33.9
    // with "S" becomes -33.9, while 33.9 alone stays positive.
    if (gps.latitudeRef.value_or(u"N"_s).toUpper() == u"S"_s)
        latitude = -latitude;
    if (gps.longitudeRef.value_or(u"E"_s).toUpper() == u"W"_s)
        longitude = -longitude;
    // A NaN fails these comparisons too, so it is rejected along with values out of range.
    const bool valide = latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
    // Exactly 0, 0 is taken as no position; a zero in just one coordinate is accepted.
    if (valide && !(latitude == 0 && longitude == 0)) {
        facts.latitude = latitude;
        facts.longitude = longitude;
    }
}

void lireIPTC(const QMap<CleIPTC, QStringList>& iptc, FileFacts& facts)
{
    // Looks at the first value alone: if it is blank the result is empty, even when a second value
    // has text, and the field keeps what an earlier layer gave it.
    const auto premier = [&iptc](CleIPTC cle) -> std::optional<QString> {
        const QStringList valeurs = iptc.value(cle);
        if (valeurs.isEmpty() || estBlanc(valeurs.first()))
            return std::nullopt;
        return valeurs.first();
    };
    if (const auto legende = premier(CleIPTC::captionAbstract)) {
        // A caption that merely repeats a camera's default text may fill a blank caption but not
        // replace a real one. The test needs cameraMake and cameraModel, which must be set before
        // this call.
        const bool substitut = isCameraPlaceholder(*legende, facts.cameraMake, facts.cameraModel);
        if (!substitut || estBlanc(facts.existingCaption))
            facts.existingCaption = *legende;
    }
    const QStringList motsCles = iptc.value(CleIPTC::keywords);
    // One non-blank keyword is enough for the whole list to replace the earlier one, blank entries
    // included.
    if (std::any_of(motsCles.cbegin(), motsCles.cend(), [](const QString& m) { return !estBlanc(m); }))
        facts.existingKeywords = motsCles;
    // Unlike premier, this search goes past blank names to the first one with text.
    for (const QString& auteur : iptc.value(CleIPTC::byline)) {
        if (!estBlanc(auteur)) {
            facts.existingCreator = auteur;
            break;
        }
    }
    const std::pair<CleIPTC, QString*> textes[]{
        {CleIPTC::city, &facts.existingCity},
        {CleIPTC::provinceState, &facts.existingRegion},
        {CleIPTC::countryPrimaryLocationName, &facts.existingCountry},
        {CleIPTC::subLocation, &facts.existingLocation},
        {CleIPTC::credit, &facts.existingCredit},
        {CleIPTC::specialInstructions, &facts.existants15.instructions},
        {CleIPTC::objectName, &facts.existingTitle},
        {CleIPTC::source, &facts.existingSource},
        {CleIPTC::copyrightNotice, &facts.existingRights},
        {CleIPTC::countryPrimaryLocationCode, &facts.existants15.codePays},
        {CleIPTC::writerEditor, &facts.existants15.redacteur},
        {CleIPTC::originalTransmissionReference, &facts.existants15.reference},
        {CleIPTC::category, &facts.existants15.categorie},
        {CleIPTC::bylineTitle, &facts.existants15.fonctionAuteur},
    };
    // The pointers lead straight into facts, so a non-blank value overwrites the sidecar's, and a
    // missing one changes nothing.
    for (const auto& [cle, champ] : textes) {
        if (const auto texte = premier(cle))
            *champ = *texte;
    }
}

void lireLesProprietes(const ProprietesDImage& proprietes, FileFacts& facts)
{
    facts.pixelWidth = proprietes.pixelWidth.value_or(0);
    facts.pixelHeight = proprietes.pixelHeight.value_or(0);
    // EXIF orientations 5 to 8 include a quarter turn, so the displayed sides are exchanged: 6000
    // x 4000 with orientation 6 becomes 4000 x 6000.
    if (proprietes.orientation && *proprietes.orientation > 4)
        std::swap(facts.pixelWidth, facts.pixelHeight);
    if (proprietes.exif)
        lireExif(*proprietes.exif, facts);
    // The make and model are set here, ahead of lireIPTC, which compares captions with them. The
    // TIFF description only fills a caption still blank after the sidecar.
    if (proprietes.tiff) {
        facts.cameraMake = proprietes.tiff->make.value_or(QString());
        facts.cameraModel = proprietes.tiff->model.value_or(QString());
        if (estBlanc(facts.existingCaption) && proprietes.tiff->imageDescription)
            facts.existingCaption = *proprietes.tiff->imageDescription;
    }
    if (proprietes.gps)
        lireGPS(*proprietes.gps, facts);
    if (proprietes.iptc)
        lireIPTC(*proprietes.iptc, facts);
}

} // namespace

FileFacts readFacts(const QString& chemin)
{
    FileFacts facts;
    // Only regular files are read: opening a named pipe would wait for a writer for ever.
    if (QFileInfo::exists(chemin) && !SystemeDeFichiers::estUnFichierOrdinaire(chemin))
        return facts;
    // A path that does not exist passes the test above, so a sidecar left without its photo is
    // still read.
    lireLeFichier(chemin, facts);
    lireLeSidecar(chemin, facts);
    // A file too large to be a photo, one that is mostly holes, or a JPEG whose segments are not a
    // JPEG's, is not handed to the readers, which would read it whole before giving up. A JPEG that
    // ends before any frame still has its metadata read: the readers stop at its end.
    using ExamenAvantDecodage::Verdict;
    const Verdict verdict = ExamenAvantDecodage::examiner(chemin);
    if (verdict != Verdict::lisible && verdict != Verdict::sansImage)
        return facts;

    const auto source = SourceDImage::ouvrir(chemin);
    // A camera raw file of which the metadata library gives nothing (an X3F it does not know, a
    // CR3 its parser refuses, one it opens without finding the picture) is read by LibRaw.
    const bool sansTaille = !source || source->proprietes().pixelWidth.value_or(0) < 1
        || source->proprietes().pixelHeight.value_or(0) < 1;
    if (sansTaille && estUnFichierRAW(chemin)) {
        // If LibRaw gives nothing either, control falls through to the ordinary path, which uses
        // whatever source holds.
        if (auto proprietes = lireUnRAWParLibRaw(chemin)) {
            // These properties replace the source's as a whole, so its IPTC is carried over for
            // lireIPTC to find.
            if (source)
                proprietes->iptc = source->proprietes().iptc;
            lireLesProprietes(*proprietes, facts);
            if (source)
                readXMP(*source, chemin, facts);
            return facts;
        }
    }
    if (!source)
        return facts;
    lireLesProprietes(source->proprietes(), facts);
    readXMP(*source, chemin, facts);
    return facts;
}

// True only when the examination finds no picture and the source still yields some metadata: XMP,
// a non-empty IPTC map, EXIF, TIFF or GPS. The regular-file test comes first so that a named pipe
// is never opened by the examination.
bool estSansImageAvecMetadonnees(const QString& chemin)
{
    if (!SystemeDeFichiers::estUnFichierOrdinaire(chemin)
        || ExamenAvantDecodage::examiner(chemin) != ExamenAvantDecodage::Verdict::sansImage)
        return false;
    const auto source = SourceDImage::ouvrir(chemin);
    if (!source)
        return false;
    const ProprietesDImage& proprietes = source->proprietes();
    return source->metadonnees() || (proprietes.iptc && !proprietes.iptc->isEmpty()) || proprietes.exif
        || proprietes.tiff || proprietes.gps;
}

} // namespace ImageFileService
