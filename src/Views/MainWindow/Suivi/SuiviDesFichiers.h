// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Vignettes/Vignettes.h"
#include "platform/Threads/Horloge.h"
#include "platform/Threads/TachePrincipale.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActeurDeModele;
class FileSerie;
class ModelContext;
class Photo;
class RootView;

// Keeps the photos of the main window in step with their files: the relinking through bookmarks
// with its banner, the presence check (at most once every 5 s), the re-reading of files edited in
// other applications, and the stale-thumbnail sweep (at most once every 10 s). The disk work of
// the presence check and of the sweep runs on a low-priority serial queue and hands back plain
// values; every photo is changed on the main thread, in the library of that moment. Main thread.
class SuiviDesFichiers : public QObject {
    Q_OBJECT
public:
    static constexpr Horloge::Duree intervalleDePresence{5000};
    static constexpr Horloge::Duree intervalleDeBalayage{10000};
    // Files newer than their thumbnail by more than this many seconds make it stale.
    static constexpr double margeDesVignettes = 2.0;
    // A stale photo's file read again: zeros when unreadable.
    struct Releve {
        QUuid id;
        qint64 largeur = 0;
        qint64 hauteur = 0;
        qint64 taille = 0;
    };

    SuiviDesFichiers(RootView& etat, ModelContext& contexte, Horloge& horloge, QObject* parent = nullptr);
    ~SuiviDesFichiers() override;

    // The inspector's "find the files": each photo follows its bookmark, the library is saved when
    // one was found, and the banner tells the outcome.
    void retrouverLesFichiers(const QList<std::shared_ptr<Photo>>& photos);
    // Looks for every photo's main file off the main thread (the stored paths and flags read there)
    // and sets fileIsMissing where it differs.
    void controlerLaPresence();
    // Reads again the files handed to other applications that changed since.
    void relireLesFichiersModifies();
    // Looks, off the main thread (the stored paths read there too), for photos whose files are newer
    // than their thumbnail, and reads those again; returns at once.
    void balayerLesVignettes();
    // The refresh the sweep starts: `urls` gives each photo's image file path.
    QCoro::Task<void> rafraichirLesVignettesPerimees(
        QList<VignettesPerimees::Fiche> fiches, QHash<QUuid, QString> urls, std::stop_token jeton);
    // The application is active again: the edited files, the sweep, the presence check, then the
    // settings synchronisation's return to the foreground.
    void retourDansLApp();

    // The return to the foreground of the settings synchronisation (the shared one by default).
    void setAuPremierPlan(std::function<void()> action) { auPremierPlan = std::move(action); }
    // Whether a pass started here is still going.
    [[nodiscard]] bool occupe();

    // The stale photos of `fiches`, each with its file read again (through `urls`).
    [[nodiscard]] static QList<Releve> lireLesPerimees(
        const QList<VignettesPerimees::Fiche>& fiches, const QHash<QUuid, QString>& urls, double marge);
    // A new pixel size and file size read from a file: both sides above 0 set the size, the
    // orientation and raise the layout generation; a size above 0 sets the file size.
    static void appliquerLesDimensions(Photo& photo, qint64 largeur, qint64 hauteur, qint64 taille);

Q_SIGNALS:
    // A presence check applied its result (also when nothing differed).
    void presenceControlee();
    // A refresh of stale thumbnails ended.
    void vignettesRafraichies();

private:
    // What the sweep reads of every photo: the files of those not missing, and each one's image file.
    struct FichesDuBalayage {
        QList<VignettesPerimees::Fiche> fiches;
        QHash<QUuid, QString> urls;
    };
    // On the worker, from its context's stored rows.
    static FichesDuBalayage fichesDuBalayage(ModelContext& lecture, std::stop_token arret);
    void lancer(std::function<QCoro::Task<void>(std::stop_token)> corps);
    void lancerLeLecteur();

    RootView& etat;
    ModelContext& contexte;
    Horloge& horloge;
    std::optional<Horloge::Instant> dernierControleDePresence;
    std::optional<Horloge::Instant> dernierBalayageDesVignettes;
    std::function<void()> auPremierPlan;
    std::unique_ptr<FileSerie> disque;
    std::unique_ptr<ActeurDeModele> lecteur;
    std::vector<TachePrincipale<void>> taches;
};
