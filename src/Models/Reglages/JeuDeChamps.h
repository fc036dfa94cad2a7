// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/ChampXMP.h"
#include "Models/Vocabulaires/LangueEcrite.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class QJsonObject;
class QJsonValue;

// A field set: which metadata fields are written into photo files, in which language, with which
// keyword separator. The chosen fields are kept as XMP names, so a name this version does not know
// survives a round trip.
struct JeuDeChamps {
    QUuid id;
    QString nom;      // empty for the default set
    QStringList noms; // XMP names of the chosen fields, in ChampXMP declaration order
    LangueEcrite langue;
    QString separateur; // keyword separator handed to the metadata writer
    int version = 2;    // format version; always 2 in memory

    // A new set with a fresh id; the fields may be given in any order, repeated or not.
    JeuDeChamps(const QString& nom, const QList<ChampXMP>& champs, LangueEcrite langue, const QString& separateur);

    // Fresh id, no name, all twenty fields, anglais, "/".
    [[nodiscard]] static JeuDeChamps parDefaut();

    // The fields named in `noms`, in declaration order; unknown names are skipped, repeated names
    // count once.
    [[nodiscard]] QList<ChampXMP> champs() const;
    // Replaces `noms` with the names of `champs` in declaration order.
    void definirChamps(const QList<ChampXMP>& champs);

    // The five metadata languages in writing order: the set's language first, then the others in
    // declaration order.
    [[nodiscard]] QList<MetadataLanguage> ordreDesLangues() const;

    // The stored object: "id" (upper-case canonical text), "nom", "noms", "langue", "separateur",
    // "version".
    [[nodiscard]] QJsonObject versJson() const;

    // Reads one stored set, tolerating the forms written by earlier versions: every key may be
    // missing, an unknown or mistyped "langue", "separateur" or "version" falls back to its
    // default, and a set older than version 2 is brought up to date. None when the element is not
    // an object, when "id" is present but not a UUID, or when "nom" or "noms" has the wrong type.
    [[nodiscard]] static std::optional<JeuDeChamps> depuisJson(const QJsonValue& element);

    friend bool operator==(const JeuDeChamps&, const JeuDeChamps&) = default;
};

// What reading the stored list of field sets gave.
struct LectureDesJeuxDeChamps {
    QList<JeuDeChamps> jeux;          // the readable elements, in stored order
    QList<qsizetype> elementsIgnores; // positions of the unreadable elements, left out of `jeux`
    bool illisible = false;           // the data is not a JSON array at all (empty data included)

    // Every stored element was read: writing `jeux` back loses nothing.
    [[nodiscard]] bool complete() const { return !illisible && elementsIgnores.isEmpty(); }
};

// Reads the stored JSON array of field sets. An unreadable element is skipped and reported; the
// others are kept.
[[nodiscard]] LectureDesJeuxDeChamps lireJeuxDeChamps(const QByteArray& donnees);

// The JSON array of the sets, as stored.
[[nodiscard]] QByteArray ecrireJeuxDeChamps(const QList<JeuDeChamps>& jeux);
