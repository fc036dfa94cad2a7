// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QVBoxLayout;
class QWidget;
class SectionDesEchecs;
class VueDeFin;
class VueDeProgression;
struct EtatDuTravail;

// What the analysis and translation sheets show in their scroll area, top to bottom: the run's
// progress, its end, the set-up before the start (a column with 16 points between items) and the
// failures.
struct PartiesDuTravail {
    VueDeProgression* progression;
    VueDeFin* fin;
    QWidget* reglage;
    QVBoxLayout* colonneDuReglage;
    SectionDesEchecs* echecs;

    // The parts made in `contenu` and laid in its column, a stretch under them; the end says
    // `termine`, with the photos left or not (see VueDeFin).
    [[nodiscard]] static PartiesDuTravail construire(
        QWidget* contenu, QVBoxLayout* colonne, const QString& termine, bool avecRestantes);

    // The progress while the run goes; its end once the sheet started it and it is over; the
    // set-up while neither. Returns whether the set-up shows.
    bool montrer(const EtatDuTravail& etat, bool lancee) const;
};
