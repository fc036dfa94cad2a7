// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// The look of the application's text fields: a flat field (no frame, no background, no focus
// ring of its own) with 6 points of space left and right and 4 above and below, on a rounded
// rectangle of radius `rayon` filled with `fondDeControle`, under a 1-point border drawn inside
// that shape: `accentFort` while the field has the keyboard focus, `bordure` otherwise, each in
// its nearest shade that stands out 3:1 where it does not (Palette::bordureDeControle). Works on
// a QLineEdit or on a scrolling text editor (QPlainTextEdit, QTextEdit). The style is a child of
// the field and ends with it.
class StyleDeChamp : public QObject {
    Q_OBJECT
public:
    static StyleDeChamp* appliquer(QWidget* champ, qreal rayon);

    static constexpr int margeHorizontale = 6;
    static constexpr int margeVerticale = 4;

    [[nodiscard]] bool actif() const { return actif_; }
    [[nodiscard]] qreal rayon() const { return rayon_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    StyleDeChamp(QWidget* champ, qreal rayon);
    void peindre();

    QWidget* champ;
    qreal rayon_;
    bool actif_ = false;
};
