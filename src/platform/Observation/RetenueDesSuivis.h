// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>

class QObject;
class SuiviContinu;

// Holds back the continuous trackers (SuiviContinu) of the objects under `racine`, itself
// included, while on: a change of what such a tracker read no longer runs its reading but keeps
// the tracker; lifting the hold runs each tracker kept once, in the order their changes came, on
// this thread. A tracker made while the hold is on still reads at once. Meant for a view set
// aside, hidden, which would otherwise read again at every change of what it shows only to be
// read again when it comes back. Destroyed while on, it queues the runs it kept: a tracker gone
// with its root runs nothing, one that outlives the hold is not left behind. Made, used and
// destroyed on the root's thread.
class RetenueDesSuivis {
public:
    explicit RetenueDesSuivis(QObject* racine);
    ~RetenueDesSuivis();
    RetenueDesSuivis(const RetenueDesSuivis&) = delete;
    RetenueDesSuivis& operator=(const RetenueDesSuivis&) = delete;

    void retenir();
    void relacher();
    [[nodiscard]] bool retient() const { return active; }
    // Trackers kept so far, those gone since included.
    [[nodiscard]] qsizetype enAttente() const { return retenus.size(); }

    // For a tracker about to run after a change: whether a hold on one of its ancestors keeps it.
    [[nodiscard]] static bool garder(SuiviContinu* suivi);

private:
    void desactiver();

    QObject* racine;
    bool active = false;
    QList<QPointer<SuiviContinu>> retenus;
};
