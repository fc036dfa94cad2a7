// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Observation/ChampsObserves.h"

#include <QString>

#include <functional>
#include <optional>

class ModelContext;
class QDeadlineTimer;

// The one place that saves the library for the rest of the system, and keeps in observable form
// whether it can currently be saved. Main thread only.
class Enregistrement {
public:
    enum Cle : int { cleProbleme, cleEchecsDeSuite, cleDerniereErreur };

    static Enregistrement& shared();

    // Saves the context; true on success. A failure is recorded (signalerEchec) and the changes
    // stay pending in the context. Never throws.
    static bool save(ModelContext& contexte);
    // One slice of a save made in slices (ModelContext::sauvegarderEnTranches): true once nothing is
    // pending any more, or once the save failed, recorded as save() records it (its changes then
    // stay pending). Never throws.
    static bool avancer(ModelContext& contexte, const QDeadlineTimer& limite);
    // Records a failure to save, described by `texte`, with SQLite's result code when known and
    // the path of the store that refused it (a full disk's text names the disk). `enMemoire`: the
    // failed save leaves changes held in memory only (false for a failed import taken back whole,
    // when the library holds no change of its own: its text then claims none).
    static void signalerEchec(
        const QString& texte, int codeSQLite = 0, const QString& magasin = {}, bool enMemoire = true);
    // The user text (French key, shown through formaterTraduit) of a failure: a damaged store, a
    // store busy with another writer, a full disk, or any other write error, saying that the
    // latest changes are kept in memory only when `enMemoire`. The full disk's has one %@, the
    // mount point of the disk.
    static QString texteDuProbleme(int codeSQLite, bool enMemoire = true);
    // The user text (French key) of a store whose pages cannot all be read.
    static QString texteDeLaBibliothequeAbimee();

    // The user text to show while saving fails.
    [[nodiscard]] std::optional<QString> probleme() const;
    // Failed saves since the last successful one.
    [[nodiscard]] int echecsDeSuite() const;
    // The description of the last failure.
    [[nodiscard]] std::optional<QString> derniereErreur() const;

    ObservationRegistrar& registrar() const { return champs.registrar(); }

private:
    Enregistrement() = default;
    // Runs `enregistrer`, recording its failure; whether it succeeded.
    static bool essayer(ModelContext& contexte, const std::function<void()>& enregistrer);
    void reussite();
    void echec(const QString& texte, int codeSQLite, const QString& magasin, bool enMemoire);

    std::optional<QString> probleme_;
    int echecsDeSuite_ = 0;
    std::optional<QString> derniereErreur_;
    ChampsObserves<Cle> champs;
};
