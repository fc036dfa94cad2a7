// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the widget tests (tests/Views). Widget tests run on the offscreen platform and assert
// on geometry, texts, states and sampled pixel colours, never on whole images. Each widget test
// also saves what it shows, light and dark, as PNG files in the build folder's "snapshots/"
// (enregistrerInstantanes), so that a reviewer can look at them.
//
//     AvecApparence sombre(Apparence::sombre);    // application palette, restored at scope end
//     const QImage image = rendu(vue);            // the widget as it paints, at the screen's ratio
//     EXPECT_TRUE(memeCouleur(attendue, couleurA(image, 4, 4)));   // a point in device-independent pixels
//     enregistrerInstantanes(vue, u"StatusBadge-pret"_s);   // StatusBadge-pret-clair.png, -sombre.png

#include "Views/Kit/Base/Apparence.h"
#include "Views/support/Encre.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>

#include <gtest/gtest.h>

class QWidget;

// Installs the application palette of an appearance for the scope, then the palette of the former
// appearance.
class AvecApparence {
public:
    explicit AvecApparence(Apparence apparence);
    ~AvecApparence();
    AvecApparence(const AvecApparence&) = delete;
    AvecApparence& operator=(const AvecApparence&) = delete;

private:
    Apparence precedente;
};

// Gives the widget its size hint when it was never resized, shows it (offscreen) and lays its
// children out.
void disposer(QWidget& widget);
// The same, then renders it, at the screen's pixel ratio (the image carries it; sample it with
// couleurA of Encre.h).
[[nodiscard]] QImage rendu(QWidget& widget);

// Saves the widget rendered in the light and in the dark appearance as
// <build>/snapshots/<nom>-clair.png and <nom>-sombre.png (<nom>-2x-clair.png... on a screen scaled
// twice); the current palette is kept.
void enregistrerInstantanes(QWidget& widget, const QString& nom);

// "" at the scale of 1, "-2x" at twice the scale...: what snapshot names take so that the runs at
// each scale keep their own.
[[nodiscard]] QString suffixeDEchelle();

// The folder of the snapshots.
[[nodiscard]] QString dossierDesInstantanes();

// Equal colours, each channel within `tolerance` (anti-aliasing, blending); the message names both.
[[nodiscard]] testing::AssertionResult memeCouleur(const QColor& attendue, const QColor& obtenue, int tolerance = 2);

// The colour `dessus` blended over the opaque `dessous` (what a translucent fill shows).
[[nodiscard]] QColor melange(const QColor& dessus, const QColor& dessous);
