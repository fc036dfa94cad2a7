// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts of the main window's alerts that depend on a count, in the interface language.
namespace TextesDeLaChaine {
// The message of "Rien à compléter" for `nombre` target photos (singular or plural by the count
// rule of the interface language).
[[nodiscard]] QString messageRienACompleter(qsizetype nombre);
// The title of the removal confirmation for `nombre` photos to remove out of `dansLaBibliotheque`:
// "Vider la bibliothèque ?" for two or more that are the whole library, the one-photo title below
// 2, else "Retirer ces %d photos de la bibliothèque".
[[nodiscard]] QString titreDuRetrait(qsizetype nombre, qsizetype dansLaBibliotheque);
} // namespace TextesDeLaChaine
