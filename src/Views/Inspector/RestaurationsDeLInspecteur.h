// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class ModelContext;
class Photo;

// The undo and redo of the inspector's edits that the generic restores (Restauration.h) do not
// cover. Each fetches the photo again by identifier in `contexte`, so that a step stays valid
// after the inspector has moved on. Main thread.

// Puts back the category and then the sub-category of the photo, and saves, also when the photo
// is gone.
void restaurerCategories(
    const QUuid& identifiant, const QString& principale, const QString& secondaire, ModelContext& contexte);

// Puts back one keyword list (`setter`) and the hand-entered keywords of the photo, and saves;
// does nothing, and saves nothing, when the photo is gone.
void restaurerMotsCles(const QUuid& identifiant, void (Photo::*setter)(const QStringList&), const QStringList& liste,
    const QStringList& manuels, ModelContext& contexte);

// Puts back the date taken and its uncertainty, and saves; does nothing, and saves nothing, when
// the photo is gone. The status is not looked at.
void restaurerDate(
    const std::optional<QDateTime>& date, bool incertaine, const QUuid& identifiant, ModelContext& contexte);
