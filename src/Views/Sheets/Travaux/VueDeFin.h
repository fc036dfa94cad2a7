// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

struct EtatDuTravail;
class NoteASymbole;
class RangeeDeTuiles;

// The end of a job: the reason it stopped or did not start in red ("xmark.octagon.fill"), else
// `termine` ("Analyse terminée.", already translated) in the accent colour, over the tiles.
class VueDeFin : public QWidget {
    Q_OBJECT
public:
    VueDeFin(QString termine, bool avecRestantes, QWidget* parent = nullptr);

    void setEtat(const EtatDuTravail& etat);

    [[nodiscard]] NoteASymbole* message() const { return message_; }
    [[nodiscard]] RangeeDeTuiles* tuiles() const { return tuiles_; }

private:
    QString termine;
    NoteASymbole* message_;
    RangeeDeTuiles* tuiles_;
};
