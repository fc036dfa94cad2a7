// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Disque/Corbeille.h"

#include <QList>

// The files one Trash step moved, shared by its undo and its redo: a redo replaces the list with
// the moves it made, so that the next undo reverses those. Main thread.
class DeplacementsVersLaCorbeille {
public:
    QList<Corbeille::Deplacement> liste;
};
