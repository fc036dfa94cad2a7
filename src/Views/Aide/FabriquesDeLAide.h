// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PageLegale.h"

#include <functional>

class AppSettings;
class PVAccount;
class QDialog;
class QWidget;

// The help form and the legal sheet in the shapes of the main window's chain of dialogs
// (DialoguesContribues::aide and ::legale): each call makes a new dialog owned by `parent`, not
// shown yet; the chain shows it and lowers its state when it closes.

// A new, empty support form over the process's settings and account.
[[nodiscard]] QDialog* nouveauFormulaireAide(QWidget* parent);
// The same over given settings and account.
[[nodiscard]] std::function<QDialog*(QWidget* parent)> fabriqueDuFormulaireAide(
    AppSettings& settings, PVAccount& compte);
// The sheet of a legal page, in the interface's language of now.
[[nodiscard]] QDialog* nouvelleFeuilleLegale(QWidget* parent, PageLegale page);
