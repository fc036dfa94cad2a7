// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A keyword reduced to what tells it apart: full-width and half-width forms made plain, accents
// and other combining marks dropped, case folded (no locale), and only letters and digits kept.
// "Éte", "ete" and "ＥＴＥ!" all give "ete".
[[nodiscard]] QString plierMotCle(const QString& motCle);

// The two texts are the same keyword once folded. False whenever the first folds to nothing.
[[nodiscard]] bool memeMotCle(const QString& a, const QString& b);

// The two lists hold the same keywords once folded, as sets (order and repeats do not matter;
// entries that fold to nothing are dropped). False when the first list folds to nothing.
[[nodiscard]] bool memesMotsCles(const QStringList& a, const QStringList& b);
