// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>

class Photo;

// What the navigation column counts next to its entries, in one pass over the library.
struct LibraryStats {
    qint64 total = 0;
    // Photos per stored status text, taken as stored (an unknown text gets its own entry).
    QHash<QString, qint64> byStatus;
    // Photos without city, region and country (the precise place alone does not count).
    qint64 missingLocation = 0;
    // Photos without a date of capture or whose date is uncertain (each photo counts once).
    qint64 missingDate = 0;
    qint64 missingFile = 0;
    qint64 visages = 0;
    qint64 plaques = 0;
    // Photos per import batch name, as stored; photos without a batch are not counted here.
    QHash<QString, qint64> batches;

    friend bool operator==(const LibraryStats&, const LibraryStats&) = default;

    // What one photo counts for: its status, its batch (empty: none), and the checks it fails.
    struct Compte {
        QString statut;
        QString lot;
        bool sansLieu = false;
        bool sansDate = false;
        bool fichierManquant = false;
        bool visage = false;
        bool plaque = false;
    };
    [[nodiscard]] static Compte compteDe(const Photo& photo);

    [[nodiscard]] static LibraryStats compute(const QList<std::shared_ptr<Photo>>& photos);
};

// The prefixes of default batch names: "Import du " (current) and "Import of " (older versions).
[[nodiscard]] const QStringList& prefixesDImport();

// The default batch name of an import made at `date`: "Import du " and the local day as
// yyyy-MM-dd, always in ASCII digits.
[[nodiscard]] QString defaultBatchName(const QDateTime& date, const QTimeZone& fuseau = QTimeZone::systemTimeZone());

// The name shown for a folder: the translated "Bureau" for the user's desktop folder and
// "Téléchargements" for the downloads folder (paths compared exactly), else the last component
// of the path, or the path itself when that is empty.
[[nodiscard]] QString folderDisplayName(const QString& chemin);

// The name shown for a stored batch name: a folder by folderDisplayName, a default name (current
// or older) as the translated "Import du %@" of its date, any other name as stored.
[[nodiscard]] QString nomAfficheDuLot(const QString& nomStocke);

// The first batch is listed before the second: their shown names compared as file names are
// (case ignored, numbers by value, under the current locale). Equal names give false both ways.
[[nodiscard]] bool lotAvant(const QString& a, const QString& b);
