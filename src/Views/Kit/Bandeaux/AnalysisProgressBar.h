// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Bandeaux/BarreDeProgressionDuLot.h"

class AnalysisCoordinator;

// What the analysis strip shows of the run: "Analyse 3 / 10" while it goes on, the failures
// ("1 photo en échec" below two, in every language) once it is over; the second line is the
// service's slow-down notice, else once over the hint to retry, else the time left, else the last
// two files under analysis.
[[nodiscard]] EtatDUnLot etatDeLAnalyse(const AnalysisCoordinator& coordinateur);

// The strip that follows the analysis run of `coordinator`; "Détails" runs `onOpen`.
class AnalysisProgressBar : public BarreDeProgressionDuLot {
    Q_OBJECT
public:
    AnalysisProgressBar(std::shared_ptr<AnalysisCoordinator> coordinator, std::function<void()> onOpen,
        Horloge& horloge = Horloge::systeme(), QWidget* parent = nullptr);
};
