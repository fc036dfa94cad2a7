// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Observation/ObservationRegistrar.h"

#include <QObject>

#include <functional>
#include <memory>

// Keeps a receiver (a widget, a model) in step with what it shows: runs `lecture` at once, then
// again after each change of anything it read, re-armed at every run. Changes made in one turn of
// the receiver's event loop give one run, queued to the receiver's thread whatever thread made
// them, so `lecture` always sees every change of a save or a merge in place. The tracker is a
// child of its receiver, made on the receiver's thread, and ends with it: nothing runs after the
// receiver is destroyed. A hold on the receiver or one of its ancestors (RetenueDesSuivis) keeps a
// run back until it is lifted.
class SuiviContinu : public QObject {
    Q_OBJECT
public:
    SuiviContinu(QObject* recepteur, std::function<void()> lecture);
    ~SuiviContinu() override;

    // Runs of `lecture` so far, the first one included.
    [[nodiscard]] int executions() const { return executions_; }

    // Runs `lecture` now and re-arms, whatever holds are on (a hold lifted runs what it kept).
    void relancer();

private:
    struct Partage;

    // Queued through the meta-object system (see Partage::signaler).
    Q_INVOKABLE void executer();

    std::function<void()> lecture;
    std::shared_ptr<Partage> partage;
    Abonnement abonnement;
    int executions_ = 0;
};

// Makes a tracker owned by `recepteur` and returns it (see SuiviContinu).
SuiviContinu* suivreEnContinu(QObject* recepteur, std::function<void()> lecture);
