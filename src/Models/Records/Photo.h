// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/ProprietesDesRecords.h"

#include <QMap>
#include <QUrl>

#include <cstdint>

// The vocabularies and the language sheet are declared here only; include their headers to use
// what these accessors return.
enum class MetadataLanguage : std::uint8_t;
enum class PhotoStatus : std::uint8_t;
enum class PhotoOrientation : std::uint8_t;
enum class PeopleCount : std::uint8_t;
enum class LicenseType : std::uint8_t;
struct FicheDeLangue;

// The stored properties of a photo, in schema order.
#define PICTAVO_PHOTO_PROPRIETES(P, O)                                                \
    P(identifier, setIdentifier, QUuid, uuid, ValeursNeuves::uuid())                  \
    P(fileName, setFileName, QString, texte, QString())                               \
    P(filePath, setFilePath, QString, texte, QString())                               \
    O(bookmark, setBookmark, QByteArray, donnees, false)                              \
    P(fileExtension, setFileExtension, QString, texte, QString())                     \
    P(isRaw, setIsRaw, bool, booleen, false)                                          \
    P(companionPath, setCompanionPath, QString, texte, QString())                     \
    P(fileSize, setFileSize, qint64, entier, 0)                                       \
    P(pixelWidth, setPixelWidth, qint64, entier, 0)                                   \
    P(pixelHeight, setPixelHeight, qint64, entier, 0)                                 \
    P(orientationRaw, setOrientationRaw, QString, texte, QStringLiteral("paysage"))   \
    O(thumbnailData, setThumbnailData, QByteArray, donnees, true)                     \
    O(dateTaken, setDateTaken, QDateTime, date, false)                                \
    P(dateIsUncertain, setDateIsUncertain, bool, booleen, false)                      \
    P(cameraMake, setCameraMake, QString, texte, QString())                           \
    P(cameraModel, setCameraModel, QString, texte, QString())                         \
    P(lensModel, setLensModel, QString, texte, QString())                             \
    P(focalLength, setFocalLength, QString, texte, QString())                         \
    P(aperture, setAperture, QString, texte, QString())                               \
    P(shutterSpeed, setShutterSpeed, QString, texte, QString())                       \
    P(iso, setIso, qint64, entier, 0)                                                 \
    O(latitude, setLatitude, double, reel, false)                                     \
    O(longitude, setLongitude, double, reel, false)                                   \
    P(captionEN, setCaptionEN, QString, texte, QString())                             \
    P(captionFR, setCaptionFR, QString, texte, QString())                             \
    P(descriptionEN, setDescriptionEN, QString, texte, QString())                     \
    P(descriptionFR, setDescriptionFR, QString, texte, QString())                     \
    P(tagsEN, setTagsEN, QStringList, listeDeTextes, QStringList())                   \
    P(manualTags, setManualTags, QStringList, listeDeTextes, QStringList())           \
    P(importedTags, setImportedTags, QStringList, listeDeTextes, QStringList())       \
    P(tagsFR, setTagsFR, QStringList, listeDeTextes, QStringList())                   \
    P(superTags, setSuperTags, QStringList, listeDeTextes, QStringList())             \
    P(lieuPrecis, setLieuPrecis, QString, texte, QString())                           \
    P(city, setCity, QString, texte, QString())                                       \
    P(region, setRegion, QString, texte, QString())                                   \
    P(country, setCountry, QString, texte, QString())                                 \
    P(contextNote, setContextNote, QString, texte, QString())                         \
    P(primaryCategory, setPrimaryCategory, QString, texte, QString())                 \
    P(secondaryCategory, setSecondaryCategory, QString, texte, QString())             \
    P(peopleCountRaw, setPeopleCountRaw, QString, texte, QStringLiteral("aucune"))    \
    P(modelRelease, setModelRelease, bool, booleen, false)                            \
    P(propertyRelease, setPropertyRelease, bool, booleen, false)                      \
    P(licenseTypeRaw, setLicenseTypeRaw, QString, texte, QStringLiteral("rf"))        \
    P(exclusive, setExclusive, bool, booleen, false)                                  \
    P(editorialOnly, setEditorialOnly, bool, booleen, false)                          \
    P(restrictions, setRestrictions, QString, texte, QString())                       \
    P(pseudonym, setPseudonym, QString, texte, QString())                             \
    P(notes, setNotes, QString, texte, QString())                                     \
    P(titre, setTitre, QString, texte, QString())                                     \
    P(titreFR, setTitreFR, QString, texte, QString())                                 \
    P(autresLangues, setAutresLangues, QByteArray, donnees, QByteArray())             \
    P(nomOrigine, setNomOrigine, QString, texte, QString())                           \
    P(fonctionAuteur, setFonctionAuteur, QString, texte, QString())                   \
    P(credit, setCredit, QString, texte, QString())                                   \
    P(source, setSource, QString, texte, QString())                                   \
    P(copyright, setCopyright, QString, texte, QString())                             \
    P(urlDroits, setUrlDroits, QString, texte, QString())                             \
    P(contactEmail, setContactEmail, QString, texte, QString())                       \
    P(contactSite, setContactSite, QString, texte, QString())                         \
    P(contactTelephone, setContactTelephone, QString, texte, QString())               \
    P(codePays, setCodePays, QString, texte, QString())                               \
    P(personnes, setPersonnes, QStringList, listeDeTextes, QStringList())             \
    P(evenement, setEvenement, QString, texte, QString())                             \
    P(genre, setGenre, QString, texte, QString())                                     \
    P(instructions, setInstructions, QString, texte, QString())                       \
    P(referenceTravail, setReferenceTravail, QString, texte, QString())               \
    P(redacteur, setRedacteur, QString, texte, QString())                             \
    P(sourceNumerique, setSourceNumerique, QString, texte, QString())                 \
    P(statusRaw, setStatusRaw, QString, texte, QStringLiteral("aTraiter"))            \
    P(lockedFieldsRaw, setLockedFieldsRaw, QStringList, listeDeTextes, QStringList()) \
    O(analysisError, setAnalysisError, QString, texte, false)                         \
    O(lastAnalyzedAt, setLastAnalyzedAt, QDateTime, date, false)                      \
    O(lastExportedAt, setLastExportedAt, QDateTime, date, false)                      \
    O(lastWrittenAt, setLastWrittenAt, QDateTime, date, false)                        \
    P(importedAt, setImportedAt, QDateTime, date, ValeursNeuves::maintenant())        \
    P(importBatchName, setImportBatchName, QString, texte, QString())                 \
    P(etiquettes, setEtiquettes, QStringList, listeDeTextes, QStringList())           \
    P(visageIdentifiable, setVisageIdentifiable, bool, booleen, false)                \
    P(plaqueIdentifiable, setPlaqueIdentifiable, bool, booleen, false)                \
    P(estimatedCostUSD, setEstimatedCostUSD, double, reel, 0.0)                       \
    P(fileIsMissing, setFileIsMissing, bool, booleen, false)                          \
    P(geocodeAttempted, setGeocodeAttempted, bool, booleen, false)

// One photo of the library (a RAW file and the image of the same name beside it count as one).
// Every read is observed and every write announced, equal value or not; writes never save.
class Photo final : public ModelRecord {
public:
    enum class Cle : int { PICTAVO_PHOTO_PROPRIETES(PV_CLE_P, PV_CLE_O) nombre };

    // A new photo, not yet inserted in a context.
    Photo(const QString& fileName, const QString& filePath, const QString& fileExtension);
    // A photo read from the store.
    Photo(const DescriptionDeType& type, ValeursCompactes&& valeurs);

    // The description of the stored type "Photo" (table ZPHOTO).
    static const DescriptionDeType& entite();

    PICTAVO_PHOTO_PROPRIETES(PV_ACCESSEURS_P, PV_ACCESSEURS_O)

    // Values computed from the stored properties, at each call, through the observed getters:
    // nothing is cached and nothing here is stored by itself.

    // Typed views of the raw values: a raw value that is empty or names no case reads as the
    // default case (aTraiter, paysage, aucune, rf). The setters store the case's raw value, as one
    // observed write of the raw property.
    [[nodiscard]] PhotoStatus status() const;
    void setStatus(PhotoStatus statut);
    [[nodiscard]] PhotoOrientation orientation() const;
    void setOrientation(PhotoOrientation orientation);
    [[nodiscard]] PeopleCount peopleCount() const;
    void setPeopleCount(PeopleCount nombre);
    [[nodiscard]] LicenseType licenseType() const;
    void setLicenseType(LicenseType licence);

    // The companion's file URL; none when companionPath is empty (whether the file exists plays
    // no part).
    [[nodiscard]] std::optional<QUrl> companionURL() const;
    [[nodiscard]] bool hasCompanion() const;
    // The file whose pixels are read: the companion when it is not a RAW file and exists on disk,
    // else the main file (which is not tested).
    [[nodiscard]] QUrl imageURL() const;
    // The path of that file for a photo of these stored paths (the companion's presence is tested).
    [[nodiscard]] static QString cheminDeLImage(const QString& fichier, const QString& compagnon);
    // A file exists at filePath (the companion is not looked at).
    [[nodiscard]] bool fileExists() const;
    // Points the photo at its main file again, found through its bookmark after the file was moved
    // or renamed, with its companion when that moved along; clears the missing flag and the
    // analysis's not-found error, and asks for a new bookmark when the old one was out of date.
    // True when the file was found; false, nothing changed, otherwise. Does not save. Main thread.
    bool retrouverLeFichier();

    // Width over height for the grid, 1.5 when a side is unknown, kept within 0.2 ... 8.
    [[nodiscard]] double aspectRatio() const;
    // "RAW", "JPG", "RAW+JPG", "JPG+NEF"...
    [[nodiscard]] QString formatLabel() const;
    // "6000 × 4000 px", with " · 300 DPI" when a resolution is given; "—" without a width.
    [[nodiscard]] QString dimensionsText(std::optional<qint64> resolution = std::nullopt) const;
    // Model, focal length, aperture, exposure and "ISO n", joined with " · ".
    [[nodiscard]] QString exifSummary() const;

    // City, region or country is filled (the precise place alone does not count).
    [[nodiscard]] bool hasLocation() const;
    // The filled ones of precise place, city, region and country, joined with ", ".
    [[nodiscard]] QString locationText() const;
    [[nodiscard]] bool hasCoordinates() const;

    // The caption of `langue`, else the first caption found in English, French, German, Spanish,
    // Chinese (skipping `langue`); none when no language has one.
    [[nodiscard]] std::optional<QString> captionWithFallback(MetadataLanguage langue) const;
    // One language has a caption and at least five keywords (titles play no part).
    [[nodiscard]] bool hasCompleteDescription() const;
    // Title, caption and every keyword of the German, Spanish and Chinese sheets, in that order.
    [[nodiscard]] QStringList otherLanguageTexts() const;
    // Every searchable text of the photo, one per line, in lower case.
    [[nodiscard]] QString fullSearchText() const;

    // The language sheets. English and French live in their own properties; German, Spanish and
    // Chinese share autresLangues (see FicheDeLangue). Every read decodes the stored bytes again:
    // code that needs several languages takes fiches() once.

    // The sheet of one language, possibly empty.
    [[nodiscard]] FicheDeLangue fiche(MetadataLanguage langue) const;
    // English and French: the three properties are written, equal or not. The shared languages:
    // autresLangues is written once, and only when its bytes change.
    void enregistrerFiche(const FicheDeLangue& fiche, MetadataLanguage langue);
    // All five sheets, empty ones included.
    [[nodiscard]] QMap<MetadataLanguage, FicheDeLangue> fiches() const;
    // The languages whose sheet is not empty, in declaration order.
    [[nodiscard]] QList<MetadataLanguage> languesRemplies() const;
    // One field of a language's sheet (QString or QStringList), written through enregistrerFiche.
    // Writing the value it already has changes nothing.
    template <class T>
    void changerChampDeFiche(MetadataLanguage langue, T FicheDeLangue::*champ, const T& valeur);

    // One field of a shared language. Writing the value it already has changes nothing.
    [[nodiscard]] QString titreAllemand() const;
    void setTitreAllemand(const QString& valeur);
    [[nodiscard]] QString legendeAllemand() const;
    void setLegendeAllemand(const QString& valeur);
    [[nodiscard]] QStringList motsClesAllemand() const;
    void setMotsClesAllemand(const QStringList& valeur);
    [[nodiscard]] QString titreEspagnol() const;
    void setTitreEspagnol(const QString& valeur);
    [[nodiscard]] QString legendeEspagnol() const;
    void setLegendeEspagnol(const QString& valeur);
    [[nodiscard]] QStringList motsClesEspagnol() const;
    void setMotsClesEspagnol(const QStringList& valeur);
    [[nodiscard]] QString titreChinois() const;
    void setTitreChinois(const QString& valeur);
    [[nodiscard]] QString legendeChinois() const;
    void setLegendeChinois(const QString& valeur);
    [[nodiscard]] QStringList motsClesChinois() const;
    void setMotsClesChinois(const QStringList& valeur);
};
