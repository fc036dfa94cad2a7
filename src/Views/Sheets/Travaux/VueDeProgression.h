// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct EtatDuTravail;
class NoteASymbole;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class RangeeDeTuiles;

// The progress of a running job: the bar with "%d sur %d", the four tiles, then, when the run
// gives them, the time left ("clock"), the service's slow-down notice ("tortoise", orange) and
// the last six files in flight under "En cours".
class VueDeProgression : public QWidget {
    Q_OBJECT
public:
    static constexpr int nomsMontres = 6;

    explicit VueDeProgression(QWidget* parent = nullptr);

    void setEtat(const EtatDuTravail& etat);

    [[nodiscard]] QProgressBar* barre() const { return barre_; }
    [[nodiscard]] QLabel* compteur() const { return compteur_; }
    [[nodiscard]] RangeeDeTuiles* tuiles() const { return tuiles_; }
    [[nodiscard]] NoteASymbole* tempsRestant() const { return tempsRestant_; }
    [[nodiscard]] NoteASymbole* ralentissement() const { return ralentissement_; }
    [[nodiscard]] QWidget* enCours() const { return enCours_; }
    // The file names listed under "En cours", in order.
    [[nodiscard]] QStringList nomsEnCours() const;

private:
    QProgressBar* barre_;
    QLabel* compteur_;
    RangeeDeTuiles* tuiles_;
    NoteASymbole* tempsRestant_;
    NoteASymbole* ralentissement_;
    QWidget* enCours_;
    QVBoxLayout* noms_;
};
