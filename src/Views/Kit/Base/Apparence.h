// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QPalette;
class QWidget;

// Light or dark: every colour of the palette has a value for each. The appearance of a widget is
// read from its palette, never from a global: it is dark when the palette's window colour is dark.
enum class Apparence : std::uint8_t { claire, sombre };

// Dark when the window colour's lightness is below half.
[[nodiscard]] Apparence apparenceDe(const QPalette& palette);
[[nodiscard]] Apparence apparenceDe(const QWidget* widget);

// The repaint hook of the views: `surChangement` runs each time `widget` receives a palette change
// (the application palette switched between light and dark, or a parent's palette changed), after
// the widget has its new palette. Views that paint everything in paintEvent need nothing more than
// the update() that Qt already does; views that hand colours to child widgets (labels, icons)
// reapply them here (never on the widget itself: setting its own palette would call the hook
// again). The hook is a child of the widget and ends with it.
class SuiviDApparence : public QObject {
    Q_OBJECT
public:
    SuiviDApparence(QWidget* widget, std::function<void()> surChangement);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::function<void()> surChangement;
};

// Runs `appliquer` now, then at every palette change of `widget` (see SuiviDApparence).
void suivreLApparence(QWidget* widget, std::function<void()> appliquer);
