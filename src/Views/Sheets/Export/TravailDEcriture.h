// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Reglages/JeuDeChamps.h"
#include "Views/Sheets/Export/Banner.h"
#include "platform/Threads/TachePrincipale.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ModelContainer;
class ModelContext;
class Photo;
struct RapportDEcriture;
namespace MetadataWriter {
struct Summary;
}

// One write run of the export sheet: the metadata writer awaited on the main thread, then the
// report, the new statuses of the photos, the save, the banner for the main window and, after a
// run without errors, the desktop notice and the sheet's closing.
//
// The run outlives the sheet that started it. While the sheet is open it shows the progress and
// the report there; once the sheet is closed (detacher()) the writer stops before its next photo,
// and the run ends without ever reaching the sheet again: the main window still receives the
// banner, which counts the photos left unhandled and reports errors, and nothing is notified. The
// photos are kept as identifiers across the wait and fetched again from the library for their
// status. Main thread; no thread of its own.
class TravailDEcriture : public std::enable_shared_from_this<TravailDEcriture> {
public:
    // What the run tells the open sheet.
    struct Feuille {
        std::function<void(int fait, int total)> progression;
        std::function<void(const RapportDEcriture& rapport)> fin;
        std::function<void()> fermer; // the sheet's onClose, after a run without errors
    };
    // What the run tells the rest of the application.
    struct Suites {
        std::function<void(const Banner& banniere)> onFinished;
        std::function<void(const QString& titre, const QString& message)> notifier;
    };

    // Starts the run on the next turn of the main loop: the photos (of `contexte`) written with
    // `jeu` into their files, or into copies in `dossier` (keeping same-name files there under
    // new names when `garderLesExistants`). The settings must outlive the run.
    [[nodiscard]] static std::shared_ptr<TravailDEcriture> lancer(const QList<std::shared_ptr<Photo>>& photos,
        ModelContext& contexte, const AppSettings& settings, JeuDeChamps jeu, std::optional<QString> dossier,
        bool garderLesExistants, Feuille feuille, Suites suites);

    // The sheet is gone: the writer stops before its next photo and the sheet is never called
    // again. The run still ends as described above.
    void detacher();

    [[nodiscard]] bool estFini() const { return fini; }
    [[nodiscard]] const TachePrincipale<void>& tache() const { return *tache_; }

private:
    TravailDEcriture() = default;
    QCoro::Task<void> executer(QList<std::shared_ptr<Photo>> photos, std::stop_token arret);
    void terminer(const MetadataWriter::Summary& resume, bool interrompu);

    QList<QUuid> identifiants;
    std::shared_ptr<ModelContainer> conteneur;
    const AppSettings* settings = nullptr;
    JeuDeChamps jeu = JeuDeChamps::parDefaut();
    std::optional<QString> dossier;
    bool garderLesExistants = false;
    Feuille feuille;
    Suites suites;
    int traitees = 0;
    bool fini = false;
    std::optional<TachePrincipale<void>> tache_;
};
