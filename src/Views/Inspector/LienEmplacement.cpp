// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LienEmplacement.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace {

const QString symbole = QStringLiteral("arrow.up.forward.app");

} // namespace

LienEmplacement::LienEmplacement(const QString& chemin, std::function<void()> action, QWidget* parent)
    : QWidget(parent), chemin_(chemin), action(std::move(action))
{
    setFont(police(StyleDeTexte::caption));
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    setToolTip(traduire(QStringLiteral("Afficher dans le gestionnaire de fichiers")));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // A place for Tab, with the kit's ring; Space and Return follow it as a click does.
    setFocusPolicy(Qt::TabFocus);
    AnneauDeFocus::entourer(this, 3);
}

LienEmplacement::~LienEmplacement() = default;

void LienEmplacement::setChemin(const QString& chemin)
{
    if (chemin == chemin_)
        return;
    chemin_ = chemin;
    updateGeometry();
    update();
}

QString LienEmplacement::texte() const
{
    return chemin_ + QLatin1Char(' ');
}

qreal LienEmplacement::disposer(QTextLayout& mise, int largeur) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setText(texte());
    mise.setFont(font());
    mise.setTextOption(option);
    const int cote = coteDeSymbole(font());
    const qreal utile = std::max<qreal>(largeur, cote + 1);
    qreal y = 0;
    mise.beginLayout();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(utile);
        ligne.setPosition(QPointF(0, y));
        y += ligne.height();
    }
    mise.endLayout();
    // The symbol goes after the last line, or on a line of its own when that one is full.
    if (mise.lineCount() > 0) {
        const QTextLine derniere = mise.lineAt(mise.lineCount() - 1);
        if (derniere.naturalTextWidth() + cote > utile)
            y += derniere.height();
    }
    return y;
}

int LienEmplacement::heightForWidth(int largeur) const
{
    QTextLayout mise;
    return static_cast<int>(std::ceil(disposer(mise, largeur)));
}

int LienEmplacement::lignes() const
{
    QTextLayout mise;
    disposer(mise, width());
    return mise.lineCount();
}

QSize LienEmplacement::sizeHint() const
{
    const QFontMetrics mesures(font());
    const int largeur = std::min(mesures.horizontalAdvance(texte()) + coteDeSymbole(font()) + 1, 240);
    return {largeur, heightForWidth(largeur)};
}

QSize LienEmplacement::minimumSizeHint() const
{
    const int largeur = coteDeSymbole(font()) * 2;
    return {largeur, QFontMetrics(font()).height()};
}

void LienEmplacement::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor couleur = Palette::couleur(CouleurDePalette::accent, this);
    QFont f = font();
    f.setUnderline(survol_);
    QTextLayout mise;
    mise.setFont(f);
    disposer(mise, width());
    mise.setFont(f);
    p.setPen(couleur);
    mise.draw(&p, QPointF(0, 0));
    if (mise.lineCount() == 0)
        return;
    const QTextLine derniere = mise.lineAt(mise.lineCount() - 1);
    const int cote = coteDeSymbole(font());
    QPointF coin(derniere.naturalTextWidth(), derniere.y() + (derniere.height() - cote) / 2);
    if (derniere.naturalTextWidth() + cote > std::max(width(), cote + 1))
        coin = QPointF(0, derniere.y() + derniere.height() + (derniere.height() - cote) / 2);
    p.drawPixmap(coin, Symboles::teinte(symbole, cote, couleur, devicePixelRatioF()));
}

void LienEmplacement::enterEvent(QEnterEvent* evenement)
{
    survol_ = true;
    update();
    QWidget::enterEvent(evenement);
}

void LienEmplacement::leaveEvent(QEvent* evenement)
{
    survol_ = false;
    update();
    QWidget::leaveEvent(evenement);
}

void LienEmplacement::hideEvent(QHideEvent* evenement)
{
    // The pointing hand is the widget's own cursor: it goes with the widget; only the underline
    // is to be dropped.
    survol_ = false;
    QWidget::hideEvent(evenement);
}

void LienEmplacement::keyPressEvent(QKeyEvent* evenement)
{
    const bool seule = (evenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int touche = evenement->key();
    if (seule && (touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter) && action) {
        action();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

void LienEmplacement::mouseReleaseEvent(QMouseEvent* evenement)
{
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && action)
        action();
    QWidget::mouseReleaseEvent(evenement);
}
