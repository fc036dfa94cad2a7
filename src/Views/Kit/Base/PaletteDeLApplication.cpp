// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/PaletteDeLApplication.h"

#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StyleDuKit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

using Palette::avecAlpha;

QPalette paletteDeLApplication(Apparence apparence)
{
    const auto c = [apparence](CouleurDePalette nom) { return Palette::couleur(nom, apparence); };
    const bool sombre = apparence == Apparence::sombre;
    const QColor texte = sombre ? QColor(236, 240, 236) : QColor(29, 32, 29);
    const QColor controle = c(CouleurDePalette::fondDeControle);
    const QColor bordure = c(CouleurDePalette::bordure);

    QPalette p;
    p.setColor(QPalette::Window, c(CouleurDePalette::fond));
    p.setColor(QPalette::WindowText, texte);
    p.setColor(QPalette::Base, controle);
    p.setColor(QPalette::AlternateBase, c(CouleurDePalette::fondSecondaire));
    p.setColor(QPalette::Text, texte);
    p.setColor(QPalette::PlaceholderText, avecAlpha(texte, 0.45f));
    p.setColor(QPalette::Button, controle);
    p.setColor(QPalette::ButtonText, texte);
    p.setColor(QPalette::BrightText, sombre ? QColor(255, 255, 255) : QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, c(CouleurDePalette::accent));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Link, c(CouleurDePalette::accent));
    p.setColor(QPalette::LinkVisited, c(CouleurDePalette::accent));
    p.setColor(QPalette::ToolTipBase, c(CouleurDePalette::surface));
    p.setColor(QPalette::ToolTipText, texte);
    p.setColor(QPalette::Light, sombre ? bordure.lighter(130) : QColor(255, 255, 255));
    p.setColor(QPalette::Midlight, bordure.lighter(110));
    p.setColor(QPalette::Mid, bordure);
    p.setColor(QPalette::Dark, c(CouleurDePalette::poignee));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // Disabled controls: the same colours, their text faded.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, avecAlpha(texte, 0.35f));
    return p;
}

void appliquerLApparence(Apparence apparence)
{
    // The kit's style first: a style put in place later would bring its own palette.
    installerLeStyleDuKit();
    QApplication::setPalette(paletteDeLApplication(apparence));
    // Qt hands the new palette to the widgets only once the event loop runs; before that (at
    // start-up, in tests) every widget is told here. A widget already told resolves the same palette
    // again and receives no second palette change.
    QEvent changement(QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::allWidgets())
        QApplication::sendEvent(widget, &changement);
}

void installerLaPaletteDeLApplication()
{
    appliquerLApparence(apparenceDe(QApplication::palette()));
}
