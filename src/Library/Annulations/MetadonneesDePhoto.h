// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <optional>

// What erasing a photo's metadata clears, copied beforehand so that the erase can be undone: the
// 49 properties written by the analysis and by the user. The file facts, the date, the camera,
// the position, the licence, the original name, the locked fields, the tags and the bookkeeping
// dates are neither taken nor cleared. Snapshots live in memory only, inside an undo step.
//
// Values are kept by position in the three tables below, whose order is fixed. None of these
// operations saves, registers undo or consults the photo's locked fields; all run on the thread
// of the photo's context.
struct MetadonneesDePhoto {
    QUuid identifiant;
    QStringList valeursTexte;        // the values of champsTexte(), same order
    QList<QStringList> valeursListe; // the values of champsListe(), same order
    QList<bool> valeursBooleen;      // the values of champsBooleen(), same order
    QString personnes;               // Photo::peopleCountRaw (the people count, not the names)
    QByteArray autresLangues;
    QString statut; // Photo::statusRaw
    std::optional<QDateTime> analyseeLe;
    std::optional<QString> erreur; // Photo::analysisError

    // The 31 text properties, the 6 keyword and name lists, the 7 flags.
    [[nodiscard]] static const std::array<Photo::Cle, 31>& champsTexte();
    [[nodiscard]] static const std::array<Photo::Cle, 6>& champsListe();
    [[nodiscard]] static const std::array<Photo::Cle, 7>& champsBooleen();

    // Takes the snapshot, each value read through the photo's observed getters.
    explicit MetadonneesDePhoto(const Photo& photo);

    // Writes the snapshot back into `photo` (the caller pairs photo and snapshot; the identifier
    // is not compared). Every value is written, equal or not, except autresLangues, which is
    // written only when its bytes differ. Each table is walked up to the end of the shorter of
    // the table and the stored values.
    void restaurer(Photo& photo) const;

    // Clears the 49 properties in place: empty texts and lists, false flags, people count
    // "aucune", no shared-language sheet (not written when already empty), status "aTraiter",
    // no analysis date and no analysis error.
    static void effacer(Photo& photo);
};
