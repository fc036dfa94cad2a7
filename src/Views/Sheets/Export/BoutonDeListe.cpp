// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/BoutonDeListe.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"

#include <QPainter>

// Paints a small bordered plate with a centred symbol, both coloured from the enabled state and
// the hover flag. The enter and leave events only set that flag and ask for a repaint; the colours
// are worked out afresh at each paint.
BoutonDeListe::BoutonDeListe(const QString& symbole, const QString& nom, QWidget* parent)
    : QAbstractButton(parent), symbole_(symbole)
{
    setToolTip(nom);
    setAccessibleName(nom);
    setFixedSize(taille);
    setCursor(Qt::ArrowCursor);
    AnneauDeFocus::entourer(this, rayon);
}

QColor BoutonDeListe::fond() const
{
    // The hover flag may still be set on a button disabled under the pointer, hence the second
    // test.
    return survole_ && isEnabled() ? Palette::couleur(CouleurDePalette::accentSurvol, this)
                                   : Palette::couleur(CouleurDePalette::fondDeControle, this);
}

QColor BoutonDeListe::couleurDuSymbole() const
{
    // Contrast is measured against the fill laid over the window colour, which is the plate as it
    // is seen.
    const QColor plaque = Palette::superposee(fond(), palette().color(QPalette::Window));
    return isEnabled()
        ? Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, this), plaque, Palette::contrasteDesSymboles)
        : Palette::texteSecondaire(palette());
}

void BoutonDeListe::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Half a point of inset keeps the 1-point border whole: on a width of 30 its centre line runs
    // from 0.5 to 29.5.
    const QRectF forme = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
    peintre.setBrush(fond());
    peintre.drawRoundedRect(forme, rayon, rayon);
    const int cote = 13;
    peintre.drawPixmap(QRect((width() - cote) / 2, (height() - cote) / 2, cote, cote),
        Symboles::teinte(symbole_, cote, couleurDuSymbole(), devicePixelRatioF()));
}

void BoutonDeListe::enterEvent(QEnterEvent* evenement)
{
    survole_ = true;
    update();
    QAbstractButton::enterEvent(evenement);
}

void BoutonDeListe::leaveEvent(QEvent* evenement)
{
    survole_ = false;
    update();
    QAbstractButton::leaveEvent(evenement);
}
