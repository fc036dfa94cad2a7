// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

// The identifiers of the tutorial's demo photos, as the demo library makes them: their
// thumbnails are kept in memory only, never written into the user's thumbnail folder. Safe to
// use from any thread.
namespace PhotosDeDemo {
void inscrire(const QList<QUuid>& identifiants);
[[nodiscard]] bool estDeDemo(const QUuid& identifiant);
} // namespace PhotosDeDemo
