// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PageLegale.h"

#include <functional>

class QDialog;
class QWidget;

// The dialogs of the main window's chain that their own parts of the program make: the chain
// asks for one when its state is raised, shows it window-modal over `parent` and lowers the
// state when it closes, however it closes. A factory left empty shows nothing.
struct DialoguesContribues {
    // `pendingEffacement`: the confirmation of the erasure of metadata.
    std::function<QDialog*(QWidget* parent)> effacement;
    // `pendingSuppression`: the confirmation of the move of files to the Trash.
    std::function<QDialog*(QWidget* parent)> suppression;
    // `showAide`: the help form.
    std::function<QDialog*(QWidget* parent)> aide;
    // `pageLegale`: the sheet of a legal page.
    std::function<QDialog*(QWidget* parent, PageLegale page)> legale;
};
