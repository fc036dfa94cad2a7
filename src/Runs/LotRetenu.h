// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Defaults/UserDefaults.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

class QJsonValue;

// A batch this application opened at the remote service and has not finished with: recorded as
// soon as the service opened it, it notes the photos sent and not yet recorded (`enVol`), is marked
// closed after the close call, and is dropped once closed with nothing left in flight. The list
// lives in user defaults under "lotsOuvertsParCetteApp", so that the next start closes the batches
// an interrupted run left open and fetches the results of the photos left in flight.
struct LotRetenu {
    // Which coordinator opened the batch, and so which recovery it needs.
    enum class Sorte : std::uint8_t { analyse, traduction };

    QString id;
    Sorte sorte = Sorte::analyse;
    QString compte; // the account's address, trimmed and lower-cased; empty for a migrated batch
    QDateTime ouvertLe;
    QString langue; // raw value of the run's MetadataLanguage
    bool remplacer = false;
    qint64 plafondMotsCles = 20;
    bool ferme = false;
    QList<QUuid> enVol;

    friend bool operator==(const LotRetenu&, const LotRetenu&) = default;

    // The user-defaults key of the list, and the key of one batch id written by earlier versions.
    static const QString& cle();
    static const QString& ancienneCle();

    // The record of a batch just opened: not closed, nothing in flight, recorded now.
    [[nodiscard]] static LotRetenu nouveau(const QString& id, Sorte sorte, const QString& email, const QString& langue,
        bool remplacer, qint64 plafondMotsCles);

    // The stored form: exactly the nine keys; `ouvertLe` in seconds since 2001-01-01 00:00:00 UTC,
    // `enVol` as upper-case identifiers. None when the date is not valid.
    [[nodiscard]] std::optional<QJsonObject> versJSON() const;
    // Strict reading: every key present with its type, `sorte` one of its two raw values, every
    // identifier in its 36-character form. None otherwise.
    [[nodiscard]] static std::optional<LotRetenu> depuisJSON(const QJsonValue& valeur);

    // The stored list, each operation a complete read-modify-write of it; a lookup by id takes the
    // first record with that id. Main thread only, like the runs that call them. Entries that do
    // not read are skipped and stay stored after the readable ones, so that no write loses them.

    // The readable records, after the migration of the older key.
    [[nodiscard]] static QList<LotRetenu> tous(UserDefaults& defaults = UserDefaults::standard());
    // Stores the list (with the unreadable entries kept aside); the key is removed when nothing is
    // left. When a record cannot be written, nothing is written.
    static void enregistrerTous(const QList<LotRetenu>& lots, UserDefaults& defaults = UserDefaults::standard());
    // The batch id of earlier versions becomes a record of the list, once.
    static void migrerAncienneCle(UserDefaults& defaults = UserDefaults::standard());
    // Replaces every record of the same id by this one, at the end, and marks the id in use.
    static void retenir(const LotRetenu& lot, UserDefaults& defaults = UserDefaults::standard());
    static void ajouterEnVol(const QUuid& photo, const QString& lot, UserDefaults& defaults = UserDefaults::standard());
    static void retirerEnVol(const QUuid& photo, const QString& lot, UserDefaults& defaults = UserDefaults::standard());
    static void marquerFerme(const QString& lot, UserDefaults& defaults = UserDefaults::standard());
    [[nodiscard]] static std::optional<LotRetenu> trouver(
        const QString& lot, UserDefaults& defaults = UserDefaults::standard());
    // The id is no longer in use; the record goes when it is closed with nothing in flight.
    static void liberer(const QString& lot, UserDefaults& defaults = UserDefaults::standard());
    // Removes every record of that id and marks the id no longer in use.
    static void oublier(const QString& lot, UserDefaults& defaults = UserDefaults::standard());
};

// "analyse", "traduction".
[[nodiscard]] QString rawValue(LotRetenu::Sorte sorte);
