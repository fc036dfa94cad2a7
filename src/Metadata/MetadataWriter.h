// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Metadata/XMPSidecar.h"
#include "Models/Texte/ReglesDeTexte.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class MetadonneesDImage;
class Photo;
struct EditorialPayload;
struct JeuDeChamps;

// Writes the editorial fields of a photo into its files: in place for the image formats that
// carry metadata (the original is replaced whole, only after the new file has passed its
// checks), into the .xmp sidecar for RAW files (the RAW file is never written). Runs where the
// photo lives; never throws: each file's outcome is a WriteResult.
namespace MetadataWriter {

// The outcome of writing one file.
struct WriteResult {
    enum class Cas : std::uint8_t {
        sidecar, // the metadata went into the sidecar at `valeur`; the file itself is unchanged
        failed,  // `valeur` is the reason, already translated
        written,
        skipped, // counts as neither success nor failure
    };
    Cas cas = Cas::skipped;
    QString valeur;

    static WriteResult ecrit() { return {Cas::written, {}}; }
    static WriteResult echec(const QString& raison) { return {Cas::failed, raison}; }
    static WriteResult versSidecar(const QString& chemin) { return {Cas::sidecar, chemin}; }
    friend bool operator==(const WriteResult&, const WriteResult&) = default;
};

inline const QString modeleAccorde = QStringLiteral("http://ns.useplus.org/ldf/vocab/MR-UMR");
inline const QString proprieteAccordee = QStringLiteral("http://ns.useplus.org/ldf/vocab/PR-UPR");
inline const QString vocabulaireMediaTopics = QStringLiteral("http://cv.iptc.org/newscodes/mediatopic/");

// The values both roads share: source, country code, genre, instructions, category and its
// media-topic terms, supplemental category, digital source type and the two releases, each only
// when its field is ticked.
[[nodiscard]] XMPSidecar::Fields champsSimples(const Photo& photo, const JeuDeChamps& jeu, const ReglesDeTexte& regles);

// The application's own old values to withdraw from the file, by property: the release statuses
// it granted before and no longer grants, and the usage terms it wrote before when they changed.
// Empty without an earlier record.
[[nodiscard]] QMap<QString, QSet<QString>> valeursARetirer(const std::optional<EditorialPayload>& precedent,
    const Photo& photo, const JeuDeChamps& jeu, const ReglesDeTexte& regles, const QStringList& modeles,
    const QStringList& proprietes);

// Rewrites the file at the path (not a RAW file) with the photo's metadata. May set the photo's
// preserved file name, also when the write fails afterwards.
[[nodiscard]] WriteResult writeInPlace(
    Photo& photo, const QString& chemin, const ReglesDeTexte& regles, const JeuDeChamps& jeu);

// Creates or merges the .xmp sidecar beside the RAW file at the path.
[[nodiscard]] WriteResult writeSidecar(
    Photo& photo, const QString& chemin, const ReglesDeTexte& regles, const JeuDeChamps& jeu);

} // namespace MetadataWriter
