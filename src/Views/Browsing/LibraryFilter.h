// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/Observation/FluxDeChangements.h"

#include <QString>

class Photo;
struct PartDesStatistiques;

// A row of the left column: which photos of the library the grid shows. Two filters are equal
// when they are the same case with the same payload (the status, or the name as exact text).
struct LibraryFilter {
    enum class Cas : std::uint8_t {
        status,
        batch,
        etiquette,
        all,
        missingLocation,
        missingDate,
        missingFile,
        visageIdentifiable,
        plaqueIdentifiable,
    };

    Cas cas = Cas::all;
    // The payload of `status`.
    PhotoStatus statut = PhotoStatus::aTraiter;
    // The payload of `batch` (a stored import batch name) and `etiquette` (a user tag).
    QString nom;

    [[nodiscard]] static LibraryFilter status(PhotoStatus statut) { return {Cas::status, statut, {}}; }
    [[nodiscard]] static LibraryFilter batch(QString nom) { return {Cas::batch, {}, std::move(nom)}; }
    [[nodiscard]] static LibraryFilter etiquette(QString nom) { return {Cas::etiquette, {}, std::move(nom)}; }
    [[nodiscard]] static LibraryFilter all() { return {}; }
    [[nodiscard]] static LibraryFilter missingLocation() { return {Cas::missingLocation, {}, {}}; }
    [[nodiscard]] static LibraryFilter missingDate() { return {Cas::missingDate, {}, {}}; }
    [[nodiscard]] static LibraryFilter missingFile() { return {Cas::missingFile, {}, {}}; }
    [[nodiscard]] static LibraryFilter visageIdentifiable() { return {Cas::visageIdentifiable, {}, {}}; }
    [[nodiscard]] static LibraryFilter plaqueIdentifiable() { return {Cas::plaqueIdentifiable, {}, {}}; }

    friend bool operator==(const LibraryFilter& a, const LibraryFilter& b);

    // The row's title in the interface language.
    [[nodiscard]] QString titre() const;
    // The row's symbol name.
    [[nodiscard]] QString symbole() const;
    // The textual description of the filter ("status(pret)", "batch(Mariage)", "all"...).
    [[nodiscard]] QString description() const;

    // Whether the photo passes. An unknown stored status counts as aTraiter; names compare as
    // whole texts, canonically equivalent forms alike.
    [[nodiscard]] bool laissePasser(const Photo& photo) const;
    // The photo properties laissePasser reads.
    [[nodiscard]] ProprietesChangees proprietesLues() const;
};

// Feeds the case's number (all 0, status 1, missingLocation 2, missingDate 3, missingFile 4,
// visageIdentifiable 5, plaqueIdentifiable 6, batch 7, etiquette 8), then the payload: the status's
// raw value or the name.
[[nodiscard]] size_t qHash(const LibraryFilter& filtre, size_t seed = 0);

// A filter test made once for many photos (the name normalised once).
class TestDeFiltre {
public:
    explicit TestDeFiltre(const LibraryFilter& filtre);
    [[nodiscard]] bool operator()(const Photo& photo) const;
    // The same test on what is kept of a photo: its share of the library counts and its tags.
    // Reads no record, on any thread.
    [[nodiscard]] bool operator()(const PartDesStatistiques& part, const QStringList& etiquettes) const;

private:
    LibraryFilter filtre;
};
