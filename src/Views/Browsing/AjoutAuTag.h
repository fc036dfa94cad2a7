// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

class ModelContext;
class QUndoStack;

// The main window's tagging in add mode (a drop of photos on a tag, a new tag made for photos):
// appends the tag to the tags of each of the photos of `contexte` with these identifiers that
// lacks it (exact text), saves, and registers one undo step "Ajout au tag" that gives them their
// former lists back. Returns how many photos were tagged; none tagged, no step.
qsizetype ajouterAuTag(const QList<QUuid>& photos, const QString& tag, ModelContext& contexte, QUndoStack* pile);
