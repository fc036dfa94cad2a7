// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class ModelContainer;

// What the runs of this process share, one of each per process, touched on the main thread only.
namespace TravauxEnCours {

// The analysis and translation coordinators whose run is under way: a second run is refused
// while it is not 0. Each coordinator adds 1 when its run starts and removes 1 when it ends.
[[nodiscard]] int& compteurDeTravaux();

// The held batches that a run of this process is using: the recovery of held batches leaves them
// alone.
[[nodiscard]] QSet<QString>& lotsEnCours();

// The library the recovery of held batches applies its results to; held weakly, so that it never
// keeps the store open.
[[nodiscard]] std::weak_ptr<ModelContainer>& conteneurDesReprises();

// The pass over the held batches that earlier runs left, which an analysis or translation run lets
// finish before it opens its own batch, also when the pass was started elsewhere; installed by that
// recovery (installerLaRepriseDesLotsRetenus), none until then.
[[nodiscard]] std::function<QCoro::Task<void>()>& repriseDesLotsRetenus();

// The progress of a run of `total` photos of which `traitees` are handled (completed, failed or
// cancelled): their share, 0 for an empty run; the photos left, never below 0.
[[nodiscard]] double avancement(qint64 total, qint64 traitees);
[[nodiscard]] qint64 restantes(qint64 total, qint64 traitees);

} // namespace TravauxEnCours
