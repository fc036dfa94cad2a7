// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

// When the environment sets PICTAVO_TRANCHES_DU_LANCEMENT to a number of seconds, the program
// watches its main loop for that long from the loop's first turn and writes to its standard error
// every stretch in which the loop was held longer than 16 ms, one line each:
//
//     pictavo-tranche <ns> <ms>     a stretch that ended at <ns> (CLOCK_MONOTONIC) and lasted <ms>
//
// The loop is watched with a beat every millisecond, so a stretch is known to the millisecond; the
// beat costs a little processor time, which is why it is asked for apart from the launch marks.
// Main thread.
class TranchesDuLancement : public QObject {
public:
    // Starts the watch when the environment asks for it; nothing otherwise.
    static void guetterSiDemande(QObject& parent);

    // Stretches longer than this, in milliseconds, are written; `ligne` is the line of one.
    static constexpr double seuilMs = 16.0;
    [[nodiscard]] static QByteArray ligne(long long finNs, double dureeMs);

private:
    TranchesDuLancement(QObject& parent, int secondes);
    void battre();

    QTimer battement;
    long long dernierNs = 0;
    long long finNs = 0;
};
