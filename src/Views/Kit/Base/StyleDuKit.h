// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The desktop's style with the kit's looks where the style's own do not read in both appearances:
// - the focus the keyboard brings shows as the kit's ring (2 points in couleurDeFocus), where the
//   style would draw a faint tint of its highlight; on a push button, at its edge; on a tab bar,
//   around the current tab;
// - a control that has a ring of its own around it (AnneauDeFocus) is drawn without the style's
//   focus look;
// - a radio button is a circle in the controls' border colour, filled with the prominent green
//   under a white dot once chosen.
// Its standard icons are made once per kind, direction and icon theme and given again after: the
// desktop's style would read and decode their images at every call, every time a file panel or a
// button box is built.
class StyleDuKit final : public QProxyStyle {
    Q_OBJECT
public:
    StyleDuKit();

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* peintre, const QWidget* widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* peintre, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* option, QPainter* peintre,
        const QWidget* widget) const override;
    [[nodiscard]] QIcon standardIcon(
        StandardPixmap icone, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;

private:
    mutable QHash<QString, QIcon> icones;
};

// Makes the kit's style the application's, over the desktop's, once.
void installerLeStyleDuKit();
