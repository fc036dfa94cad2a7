// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct EtatDuTravail;
class TuileDeStat;

// The counters of a run in tiles 20 points apart: "Réussies" in the accent colour, "En échec"
// (orange once a photo failed), "Restantes" when asked for, and "Dépensé".
class RangeeDeTuiles : public QWidget {
    Q_OBJECT
public:
    explicit RangeeDeTuiles(bool avecRestantes, QWidget* parent = nullptr);

    void setEtat(const EtatDuTravail& etat);

    [[nodiscard]] TuileDeStat* reussies() const { return reussies_; }
    [[nodiscard]] TuileDeStat* enEchec() const { return enEchec_; }
    [[nodiscard]] TuileDeStat* restantes() const { return restantes_; }
    [[nodiscard]] TuileDeStat* depense() const { return depense_; }

private:
    TuileDeStat* reussies_;
    TuileDeStat* enEchec_;
    TuileDeStat* restantes_ = nullptr;
    TuileDeStat* depense_;
};
