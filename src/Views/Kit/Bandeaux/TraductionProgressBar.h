// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Bandeaux/BarreDeProgressionDuLot.h"

// What the translation strip shows of a run: "Traduction 3 / 10" while it goes on; once it is
// over the failures, plural by the interface language's rule, and the hint to retry.
[[nodiscard]] EtatDUnLot etatDeLaTraduction(
    bool enCours, qint64 total, qint64 completed, qint64 failed, qint64 creditsUsed, double progress);

// The same, read from a translation coordinator's observed fields.
template <class Coordinateur>
[[nodiscard]] EtatDUnLot etatDeLaTraduction(const Coordinateur& coordinateur)
{
    return etatDeLaTraduction(coordinateur.isRunning(), coordinateur.total(), coordinateur.completed(),
        coordinateur.failed(), coordinateur.creditsUsed(), coordinateur.progress());
}

// The access of the strip to a translation coordinator.
template <class Coordinateur>
[[nodiscard]] AccesAuLot accesALaTraduction(std::shared_ptr<Coordinateur> coordinateur)
{
    return accesAuLot(std::move(coordinateur), [](const Coordinateur& c) { return etatDeLaTraduction(c); });
}

// The strip that follows a translation run, reached through `acces` (accesALaTraduction of the
// run's coordinator); "Détails" runs `onOpen`.
class TraductionProgressBar : public BarreDeProgressionDuLot {
    Q_OBJECT
public:
    TraductionProgressBar(AccesAuLot acces, std::function<void()> onOpen, Horloge& horloge = Horloge::systeme(),
        QWidget* parent = nullptr);
};
