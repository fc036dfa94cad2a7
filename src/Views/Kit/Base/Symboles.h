// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QColor;

// The one table of symbols. Views name a symbol by its system name ("xmark", "creditcard"...); the
// table maps it to a freedesktop icon name, shown from the user's icon theme, or else from the
// copy compiled into the program (the symbolic icons of Adwaita and a payment card drawn in their
// style, under ":/kit/symboles/", licences in src/Views/Kit/Ressources/symboles/LICENCE). A new
// symbol takes one line in the table and its SVG file in that folder.
namespace Symboles {
// The freedesktop name of a system symbol name; empty when the table does not know it.
[[nodiscard]] QString nomFreedesktop(const QString& nomSysteme);
// Every system name of the table, in table order.
[[nodiscard]] QStringList nomsSysteme();
// The icon of a system symbol name, in the icon's own colours (a symbolic icon's dark grey); a
// null icon when the table does not know it.
[[nodiscard]] QIcon icone(const QString& nomSysteme);
// The icon drawn in one colour at every size (as `teinte` draws it; faded when disabled): the icon
// of a symbol shown in a widget that does not recolour it (a field's action, a button).
[[nodiscard]] QIcon icone(const QString& nomSysteme, const QColor& couleur);
// The compiled-in copy alone (what shows when the theme lacks the name).
[[nodiscard]] QIcon iconeDeSecours(const QString& nomSysteme);
// Reads the icon theme's index and parses the compiled-in drawings of the table on a worker, so
// that the first symbols are then looked up in the theme and those the theme lacks drawn without
// reading and parsing their files on the main thread; those asked meanwhile are drawn as before.
// Once, early in the start, before the main thread uses icons. Main thread.
void preparer();
// Once `preparer` was called, and before the main thread uses the icon theme (an icon of the
// theme, the theme's name): waits for the worker's reading of the theme when it is under way, or
// leaves the theme to be read here when it has not begun. Main thread.
void attendreLeTheme();
// Whether the drawings parsed ahead are there to draw. Main thread.
[[nodiscard]] bool preparationFinie();
// The symbol drawn in one colour, as symbols sit in text: a square of `cote` device-independent
// pixels, for a screen of the given pixel ratio. A null pixmap for an unknown name.
[[nodiscard]] QPixmap teinte(const QString& nomSysteme, int cote, const QColor& couleur, qreal ratio = 1.0);
} // namespace Symboles
