// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QHBoxLayout;
class QPushButton;
class QString;

// The bottom bar of the analysis and translation sheets: the stop button, then after a stretch
// the close button and the start button (its text set by the sheet).
struct BoutonsDuTravail {
    QPushButton* arreter;
    QPushButton* fermer;
    QPushButton* lancer;

    // The buttons laid in `barre`; the stop button says `arret`.
    [[nodiscard]] static BoutonsDuTravail construire(QHBoxLayout* barre, const QString& arret);

    // While the run goes, the stop button and "Masquer"; else "Fermer". The start button with the
    // set-up.
    void montrer(bool enCours, bool avecReglage) const;
};
