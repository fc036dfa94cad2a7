// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QMenu;
class QWidget;

// Opening photo files in another application of the desktop: the applications that open a file
// (by the MIME type of its name, through GIO), the "Ouvrir avec" menu of a list of files, the
// launch (the files handed to the application as a list, never through a shell), and the files
// handed over, whose modification dates are noted so that the main window can take back the
// edits made to them. Process-wide state; main thread only.
namespace OuvrirAvec {

// An application of the desktop, named by its launcher file (.desktop).
struct Application {
    QString url; // the launcher file's path
    QString nom;
    bool parDefaut = false;
    friend bool operator==(const Application&, const Application&) = default;
};

// The applications that open this file: the default one first, then by name (numbers by value);
// of several applications of the same name only the first stays, unless a later one is the
// default.
[[nodiscard]] QList<Application> applications(const QString& chemin);
// The applications that open all these files, in the order of the first extension's list. The
// desktop is asked once per lower-case extension in the process.
[[nodiscard]] QList<Application> applicationsCommunes(const QStringList& chemins);

// The "Ouvrir avec" menu of the files: one item per common application (the default one marked
// "(par défaut)" and followed by a separator when others follow), a separator, "Autre…". Disabled
// whole without a file. Also the Edit menu's "Ouvrir avec".
[[nodiscard]] QMenu* menu(const QStringList& chemins, QWidget* parent = nullptr);

// Notes the files, then launches them with the application of this launcher file; false when it
// does not load or does not start.
bool ouvrir(const QStringList& chemins, const QString& application);
// Lets the user pick a launcher in the applications folders, then opens the files with it.
void choisirUneAutre(const QStringList& chemins, QWidget* parent = nullptr);
// The application of a launcher file chosen by the user: none unless the file lies in one of the
// applications folders (dossiersDesApplications) and loads as a launcher.
[[nodiscard]] std::optional<Application> applicationDuFichier(const QString& fichier);
// The "applications" folders of XDG_DATA_HOME (or ~/.local/share) and of XDG_DATA_DIRS.
[[nodiscard]] QStringList dossiersDesApplications();

// Notes the modification date of each file (the distant past when it cannot be read) and keeps
// its metadata as the baseline for taking back another application's edits.
void noter(const QStringList& chemins);
// The noted files whose modification date moved forward since noted (each note then moves on).
[[nodiscard]] QStringList fichiersModifies();

} // namespace OuvrirAvec
