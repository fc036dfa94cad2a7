// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// A symbol button in the server button style: the symbol in the accent colour on a 36 × 28
// plate rounded by 7, in the control fill, the hover green under the pointer (with the stronger
// green border) and the selection green while held, when it also shrinks to 96 % about its
// centre; hover changes ease out over 0.12 s, press changes over 0.08 s. The pointer shows the
// arrow over it.
class BoutonDesServeurs : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QSize taille{36, 28};
    static constexpr qreal rayon = 7;
    static constexpr qreal echelleEnfoncee = 0.96;

    BoutonDesServeurs(const QString& symbole, QWidget* parent = nullptr);

    [[nodiscard]] bool survole() const { return survole_; }
    [[nodiscard]] QSize sizeHint() const override { return taille; }
    // What it paints now: the plate's fill, its border and its scale.
    [[nodiscard]] QColor fond() const;
    [[nodiscard]] QColor bordure() const;
    [[nodiscard]] qreal echelle() const { return isDown() ? echelleEnfoncee : 1.0; }
    // How far the look has gone towards the hover and the pressed state, 0 to 1 (animated).
    [[nodiscard]] qreal survolAnime() const;
    [[nodiscard]] qreal pressionAnimee() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    void animer(QVariantAnimation* animation, bool vers);

    QString symbole;
    bool survole_ = false;
    QVariantAnimation* survol;
    QVariantAnimation* pression;
};
