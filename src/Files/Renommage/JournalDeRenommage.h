// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/RenameService.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The rename journal: a JSON array of objects with the members "photo" (the identifier in upper
// case), "origine", "provisoire" and "cible" (absolute paths).
namespace JournalDeRenommage {

[[nodiscard]] QByteArray encoder(const QList<RenameService::Entree>& entrees);
// None when the bytes are not such an array, or a member is missing or of another type.
[[nodiscard]] std::optional<QList<RenameService::Entree>> decoder(const QByteArray& octets);

// Writes the journal atomically into `dossier` (created when missing) under
// "renommage-en-cours.json", or "renommage-en-cours-XXXXXXXX.json" when that name is taken; its
// path, or none when it could not be written.
[[nodiscard]] std::optional<QString> ecrire(const QString& dossier, const QList<RenameService::Entree>& entrees);

// Whether a file name in the journal folder is a journal.
[[nodiscard]] bool estUnJournal(const QString& nom);

} // namespace JournalDeRenommage
