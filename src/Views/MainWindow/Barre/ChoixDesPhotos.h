// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUrl>

class QWidget;
class UserDefaults;

// The import panel: one panel in which the user picks several files and folders at once, or the
// folder it shows ("Importer ce dossier"), or types a path in its name field. It opens in the
// folder it showed at its last import (the Pictures folder the first time). Gives their addresses,
// in the order shown; an empty list when the panel is cancelled.
[[nodiscard]] QList<QUrl> choisirDesPhotos(QWidget* parent = nullptr);

// The folder the panel opens in: the one it showed at its last import, else the Pictures folder,
// else the home folder; a folder gone since is passed over (Qt's panel would fall back to the
// folder the program was started from).
[[nodiscard]] QString dossierDuPanneauDImport(const UserDefaults& defaults);
