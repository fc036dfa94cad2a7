// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Disque/Corbeille.h"
#include "platform/Trash/Trash.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AccesAuDisque;
class Photo;

// Moving the files of photos to the Trash, photo after photo, each photo whole or not at all.
namespace MiseDesFichiers {

// The move of one file to the Trash (Trash::mettre; tests give one that fails where they want).
using Mettre = std::function<Trash::MiseALaCorbeille(const QString& chemin)>;
// Putting moved files back (Corbeille::remettre): how many came back.
using Remettre = std::function<int(const QList<Corbeille::Deplacement>&)>;

// What a pass over the photos did.
struct BilanDeLaCorbeille {
    // Every file that stayed in the Trash, in the order moved.
    QList<Corbeille::Deplacement> deplacements;
    // The photos whose files all went to the Trash (or that had none on disk), in list order.
    QList<std::shared_ptr<Photo>> aRetirer;
    // One line per photo kept: its file name and the reason, joined by a translated dash.
    QStringList echecs;
};

// Moves each photo's files (RenameService::fichiers, in that order) to the Trash. At a photo's
// first failure its remaining files stay where they are and the files already moved for it are
// put back, so that a photo kept in the library keeps all its files; what cannot be put back
// stays in `deplacements`. A move reported successful without the item's place in the Trash
// counts as the file not being found. Main thread, one file after the other.
[[nodiscard]] BilanDeLaCorbeille mettreALaCorbeille(const QList<std::shared_ptr<Photo>>& photos, const Mettre& mettre,
    const AccesAuDisque& disque, const Remettre& remettre = Corbeille::remettre);

// The message of the banner of an incomplete Trash: the lines joined by ", " ("、" in Chinese),
// only the first three followed by "…" when there are four or more.
[[nodiscard]] QString messageDesEchecs(const QStringList& echecs);

} // namespace MiseDesFichiers
