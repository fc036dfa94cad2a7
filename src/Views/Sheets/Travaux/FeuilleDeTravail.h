// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The frame of the job sheets: a window-modal dialog on the sheets' background (white, or black
// in the dark appearance) that never closes itself. Escape, the window's close button and
// `reject` call `annuler` (the sheet's cancel action, none by default); Return presses the
// default button only while it is shown and enabled. The presenter closes the sheet.
class FeuilleDeTravail : public QDialog {
    Q_OBJECT
public:
    explicit FeuilleDeTravail(QWidget* parent = nullptr);

    void reject() override;

    // A push button of the sheets that Return never presses by itself.
    static QPushButton* bouton(const QString& texte);
    // A horizontal divider line.
    static QWidget* separateur();

protected:
    // The frame of the sheets with a scroll area, top to bottom: the head (title in title3
    // semibold, a note in callout, secondary, wrapping; 20 points of margin), a divider, the
    // scroll area (its column with 18 points between items and 20 of margin), a divider and the
    // bottom bar (16 points of margin).
    struct Cadre {
        QLabel* titre;
        QLabel* note;
        QScrollArea* defilement;
        QVBoxLayout* colonne;
        QHBoxLayout* barre;
    };
    Cadre construireCadre();

    // The cancel action: nothing by default.
    virtual void annuler() {}
    // The button that Return presses.
    void setBoutonParDefaut(QPushButton* bouton);

    void paintEvent(QPaintEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    QPushButton* parDefaut = nullptr;
};
