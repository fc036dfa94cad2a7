// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>

class AppSettings;
class PVAccount;

// The pass that settles the batches earlier runs left held: it closes at the service those still
// open (reason "annulé"), fetches again and applies the answers of their photos in flight, drops
// the entries that need nothing more and purges those older than three days. Entries of another
// account, and those a run of this process is using, are left alone. It reports nothing: its
// effects are the balance, the photos' fields and the held-batch list. Main thread only; one pass
// at a time, and nothing at all without a signed-in account.

// One pass over the account's held batches. A call made while a pass is under way returns at
// once, unless `attendreLaPasseEnCours`: a run, which must not open its batch while a pass
// started elsewhere is still settling photos, waits for that pass to end.
QCoro::Task<void> reprendreLesLotsRetenus(
    PVAccount& compte, AppSettings& settings, bool attendreLaPasseEnCours = false);

// Whether a pass is under way.
[[nodiscard]] bool repriseEnCours();

// Installs the pass where it runs from: before the batch of every analysis or translation run
// (waiting for a pass under way) and after each refresh of `compte` that finds held batches.
void installerLaRepriseDesLotsRetenus(PVAccount& compte, AppSettings& settings);
