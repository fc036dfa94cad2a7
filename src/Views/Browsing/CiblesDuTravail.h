// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <memory>

class MemoListes;
class Photo;
struct EntreesDeLaListe;
struct EtatDesCommandes;

// The photos Analyse, Translate and the other work commands act on: the selected photos in visible
// order when something is selected (hidden ones are not targets, and nothing falls back to the
// visible photos), else every visible photo; never a photo whose file is missing.
[[nodiscard]] QList<std::shared_ptr<Photo>> photosCibles(MemoListes& memo, const EntreesDeLaListe& entrees);

// Analyse is unavailable: no account, no target, or a run under way (analysis or translation).
[[nodiscard]] bool analyseDesactivee(const EtatDesCommandes& etat, const QList<std::shared_ptr<Photo>>& cibles);
// Translate is unavailable: no account; available while a translation runs (it shows that run);
// otherwise without target or while an analysis runs.
[[nodiscard]] bool traductionDesactivee(const EtatDesCommandes& etat, const QList<std::shared_ptr<Photo>>& cibles);
// The same from the number of targets.
[[nodiscard]] bool analyseDesactivee(const EtatDesCommandes& etat, qsizetype cibles);
[[nodiscard]] bool traductionDesactivee(const EtatDesCommandes& etat, qsizetype cibles);
