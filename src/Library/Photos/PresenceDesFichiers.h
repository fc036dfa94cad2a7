// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <stop_token>

class ModelContext;

// Whether each photo's main file is where the library says, and the photos' "file is missing"
// flags brought in line with the disk. The stored paths and flags are read and the disk is asked
// on a worker, with no record made; only the photos that differ are changed, on the main thread,
// a slice per turn of the main loop, each slice saved before the next, so that a library whose
// disk is gone (every flag to set) never holds the window for the whole library at once.
class PresenceDesFichiers {
public:
    // What is read of one photo.
    struct Presence {
        QUuid id;
        QString chemin;
        bool manquant = false;
    };
    // The photos changed and saved per turn of the main loop.
    static constexpr qsizetype tranche = 50;

    // The stored path and flag of every photo of `lecture`, a worker's context.
    [[nodiscard]] static QList<Presence> lire(ModelContext& lecture);
    // The photos whose file's presence differs from their flag, with the flag they should have.
    // On a worker; stops early (and gives what it has) once `arret` is stopped.
    [[nodiscard]] static QHash<QUuid, bool> ecarts(const QList<Presence>& entrees, std::stop_token arret = {});
    // Both, on the worker that owns `lecture`.
    [[nodiscard]] static QHash<QUuid, bool> lireLesEcarts(ModelContext& lecture, std::stop_token arret = {})
    {
        return ecarts(lire(lecture), std::move(arret));
    }
    // Main thread: gives the photos of `contexte` listed in `ecarts` (those it still holds) their
    // flag, a slice per turn, saving each slice (a failure is recorded by Enregistrement). Stops
    // at its next turn once `jeton` is stopped, touching the context no more. True when a photo
    // changed.
    static QCoro::Task<bool> appliquer(ModelContext& contexte, QHash<QUuid, bool> ecarts, std::stop_token jeton);
};
