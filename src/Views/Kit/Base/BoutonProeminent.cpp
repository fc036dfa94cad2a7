// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/BoutonProeminent.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Palette.h"

#include <QPushButton>

QColor fondProeminent(const QWidget* vue)
{
    return Palette::lisibleSur(
        Palette::couleur(CouleurDePalette::accent, vue), QColor(255, 255, 255), Palette::contrasteDuTexte);
}

void rendreProeminent(QPushButton* bouton, const QWidget* vue)
{
    QPalette p = bouton->palette();
    const QColor fond = fondProeminent(vue);
    for (const auto groupe : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(groupe, QPalette::Button, fond);
        p.setColor(groupe, QPalette::ButtonText, QColor(255, 255, 255));
    }
    p.setColor(QPalette::Disabled, QPalette::Button, Palette::avecAlpha(fond, 0.5f));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(255, 255, 255, 160));
    bouton->setPalette(p);
    // The desktop's style lightens a button's colour as it draws it: the fill is the sheet's own.
    const auto rgba = [](const QColor& c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    bouton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: #ffffff; border: 1px solid %1; border-radius: 6px;"
                       " padding: 4px 14px; }"
                       " QPushButton:hover { background-color: %2; border-color: %2; }"
                       " QPushButton:pressed { background-color: %3; border-color: %3; }"
                       " QPushButton:disabled { background-color: %4; border-color: %4;"
                       " color: rgba(255, 255, 255, 160); }")
            .arg(rgba(fond), rgba(fond.darker(112)), rgba(fond.darker(125)), rgba(Palette::avecAlpha(fond, 0.5f))));
    // Its focus is a ring around the fill, apart from it: a ring on the green would not show. The
    // button is the one the window leads to, and Return presses it: its focus shows however it came.
    AnneauDeFocus::entourer(bouton, 6, AnneauDeFocus::Montre::toujours);
}
