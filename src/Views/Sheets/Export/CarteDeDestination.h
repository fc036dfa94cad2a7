// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

// A clickable card for one destination of the export sheet: the symbol over the title and the
// detail (both shown as given, already translated), centred, on a plate rounded by 10. The chosen
// card has the selection fill, a 1.5-point accent outline and its symbol in the accent colour;
// the others the control fill, a 1-point border and the symbol in the secondary colour. A click
// anywhere on it runs `action` (clicked()); the chosen card reads as checked to accessibility.
class CarteDeDestination : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal rayon = 10;
    static constexpr int hauteurDuSymbole = 26;

    CarteDeDestination(
        const QString& symbole, const QString& titre, const QString& detail, bool choisie, QWidget* parent = nullptr);

    void setChoisie(bool choisie);
    [[nodiscard]] bool choisie() const { return isChecked(); }
    [[nodiscard]] const QString& titre() const { return titre_; }
    [[nodiscard]] const QString& detail() const { return detail_; }
    // What it paints now.
    [[nodiscard]] QColor fond() const;
    [[nodiscard]] QColor contour() const;
    [[nodiscard]] qreal epaisseurDuContour() const { return choisie() ? 1.5 : 1.0; }
    [[nodiscard]] QColor couleurDuSymbole() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int largeur) const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void nextCheckState() override {}

private:
    QString symbole;
    QString titre_;
    QString detail_;
};
