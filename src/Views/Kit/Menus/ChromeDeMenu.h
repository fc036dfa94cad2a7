// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The rounded frame of the application's menu labels: body text, 8 points of space on the leading
// side, 7 on the trailing side, 3 above and below, a 6-point rounded background in
// `fondDeControle` (`accentSurvol` while the pointer is over it) and a 1-point border in `bordure`
// or its nearest shade legible on the control (Palette::bordureDeControle); a 2-point ring in the
// focus colour while the keyboard's focus is on it; faded when disabled.
// The whole frame answers clicks (activee), and the keys that open a drop-down: Space, Return,
// Down, F4, Alt+Down and Alt+Up. While the pointer is over it the arrow cursor is
// pushed, and popped when it leaves.
class ChromeDeMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int margeAvant = 8;
    static constexpr int margeArriere = 7;
    static constexpr int margeVerticale = 3;
    static constexpr qreal rayon = 6;

    explicit ChromeDeMenu(QWidget* parent = nullptr);
    ~ChromeDeMenu() override;

    // The label inside the frame; the frame takes its clicks.
    void setContenu(QWidget* contenu);
    [[nodiscard]] QWidget* contenu() const { return contenu_; }
    [[nodiscard]] bool survole() const { return survole_; }

Q_SIGNALS:
    void activee();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    void setSurvole(bool survole);

    QWidget* contenu_ = nullptr;
    bool survole_ = false;
};
