// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class AnalysisCoordinator;
class TraductionCoordinator;

// One photo a run could not handle, as the failure list shows it.
struct EchecAffiche {
    QUuid id;
    QString fileName;
    QString message;
    bool debitee = false;
    friend bool operator==(const EchecAffiche&, const EchecAffiche&) = default;
};

// What the progress, end and failure views show of a run, read from its coordinator's observed
// fields (a tracked read: the reader is told of each change).
struct EtatDuTravail {
    bool enCours = false;
    qint64 total = 0;
    qint64 completed = 0;
    qint64 failed = 0;
    qint64 remaining = 0;
    qint64 creditsUsed = 0;
    double progress = 0;
    QStringList currentFileNames;
    std::optional<QString> remainingTimeText;
    std::optional<QString> throttleNotice;
    std::optional<QString> fatalMessage;
    QList<EchecAffiche> echecs;
    friend bool operator==(const EtatDuTravail&, const EtatDuTravail&) = default;

    [[nodiscard]] static EtatDuTravail de(const AnalysisCoordinator& coordinateur);
    [[nodiscard]] static EtatDuTravail de(const TraductionCoordinator& coordinateur);
};
