// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/EtatDuTravail.h"

#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"

namespace {
// Copies a coordinator's fields into a plain value that can be compared and shown. The template
// reads what both coordinator types offer under the same getter names, and each overload of `de`
// then adds its own fields and the failures.
template <class Coordinateur>
EtatDuTravail communs(const Coordinateur& c)
{
    EtatDuTravail etat;
    etat.enCours = c.isRunning();
    etat.total = c.total();
    etat.completed = c.completed();
    etat.failed = c.failed();
    etat.remaining = c.remaining();
    etat.creditsUsed = c.creditsUsed();
    etat.progress = c.progress();
    etat.fatalMessage = c.fatalMessage();
    return etat;
}
} // namespace

EtatDuTravail EtatDuTravail::de(const AnalysisCoordinator& coordinateur)
{
    EtatDuTravail etat = communs(coordinateur);
    etat.currentFileNames = coordinateur.currentFileNames();
    etat.remainingTimeText = coordinateur.remainingTimeText();
    etat.throttleNotice = coordinateur.throttleNotice();
    // These failures carry no `debitee` of their own, so it is set to false.
    for (const auto& echec : coordinateur.failures())
        etat.echecs.append({echec.id, echec.fileName, echec.message, false});
    return etat;
}

// The current file names, remaining time and throttle notice keep their empty defaults here.
EtatDuTravail EtatDuTravail::de(const TraductionCoordinator& coordinateur)
{
    EtatDuTravail etat = communs(coordinateur);
    for (const auto& echec : coordinateur.failures())
        etat.echecs.append({echec.id, echec.fileName, echec.message, echec.debitee});
    return etat;
}
