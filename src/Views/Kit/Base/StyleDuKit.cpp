// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/StyleDuKit.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/BoutonProeminent.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace {

// The option drawn without the focus when the widget has a ring of its own; `dessiner` is given
// the option to draw.
template <typename Option, typename Dessin>
void sansFocusSiAnneau(const QStyleOption* option, const QWidget* widget, Dessin dessiner)
{
    const auto* precise = qstyleoption_cast<const Option*>(option);
    if (precise == nullptr || AnneauDeFocus::de(widget) == nullptr) {
        dessiner(option);
        return;
    }
    Option copie(*precise);
    copie.state &= ~QStyle::State_HasFocus;
    dessiner(&copie);
}

QColor couleurDeFocusDe(const QStyleOption& option, const QWidget* widget)
{
    if (widget != nullptr)
        return couleurDeFocus(*widget);
    return Palette::lisibleSur(option.palette.color(QPalette::Highlight), option.palette.color(QPalette::Window),
        Palette::contrasteDesSymboles);
}

void peindreRadio(const QStyleOption& option, QPainter& peintre, const QWidget* widget)
{
    const bool choisi = (option.state & QStyle::State_On) != 0;
    const bool actif = (option.state & QStyle::State_Enabled) != 0;
    const qreal cote = qMin(option.rect.width(), option.rect.height());
    QRectF cercle(0, 0, cote, cote);
    cercle.moveCenter(QRectF(option.rect).center());
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    if (!actif)
        peintre.setOpacity(opaciteInactive);
    if (choisi) {
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(fondProeminent(widget));
        peintre.drawEllipse(cercle);
        const qreal point = cote * 0.36;
        QRectF centre(0, 0, point, point);
        centre.moveCenter(cercle.center());
        peintre.setBrush(QColor(255, 255, 255));
        peintre.drawEllipse(centre);
    } else {
        const bool survol = actif && (option.state & QStyle::State_MouseOver) != 0;
        const QColor bord = widget != nullptr
            ? Palette::bordureDeControle(widget, survol ? CouleurDePalette::accentFort : CouleurDePalette::bordure)
            : option.palette.color(QPalette::Mid);
        peintre.setPen(QPen(bord, 1.0));
        peintre.setBrush(option.palette.color(QPalette::Base));
        peintre.drawEllipse(cercle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    peintre.restore();
}

} // namespace

StyleDuKit::StyleDuKit()
{
    setObjectName(QStringLiteral("styleDuKit"));
}

void StyleDuKit::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* peintre, const QWidget* widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        // As the desktop's style: only where the keyboard brought the focus.
        if ((option->state & State_KeyboardFocusChange) != 0 && AnneauDeFocus::de(widget) == nullptr)
            // A point away from the label it goes round.
            tracerAnneau(*peintre, QRectF(option->rect.adjusted(-1, -1, 1, 1)), 4, couleurDeFocusDe(*option, widget));
        return;
    case PE_IndicatorRadioButton: peindreRadio(*option, *peintre, widget); return;
    default: QProxyStyle::drawPrimitive(element, option, peintre, widget); return;
    }
}

void StyleDuKit::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* peintre, const QWidget* widget) const
{
    if (element == CE_PushButton && AnneauDeFocus::de(widget) == nullptr
        && (option->state & (State_HasFocus | State_KeyboardFocusChange)) == (State_HasFocus | State_KeyboardFocusChange)) {
        // The ring at the button's edge, over its frame, rather than the style's tint around its label.
        if (const auto* bouton = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton sansFocus(*bouton);
            sansFocus.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &sansFocus, peintre, widget);
            tracerAnneau(*peintre, QRectF(option->rect), 4, couleurDeFocusDe(*option, widget));
            return;
        }
    }
    if (element == CE_TabBarTab
        && (option->state & (State_HasFocus | State_KeyboardFocusChange)) == (State_HasFocus | State_KeyboardFocusChange)) {
        // The tab the keyboard is on, ringed within its bounds (the bar's edge would cut the ring).
        if (const auto* onglet = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            QStyleOptionTab sansFocus(*onglet);
            sansFocus.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &sansFocus, peintre, widget);
            tracerAnneau(
                *peintre, QRectF(option->rect.adjusted(2, 2, -2, -2)), 4, couleurDeFocusDe(*option, widget));
            return;
        }
    }
    if (element == CE_PushButton || element == CE_PushButtonBevel) {
        sansFocusSiAnneau<QStyleOptionButton>(option, widget,
            [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, peintre, widget); });
        return;
    }
    QProxyStyle::drawControl(element, option, peintre, widget);
}

void StyleDuKit::drawComplexControl(
    ComplexControl controle, const QStyleOptionComplex* option, QPainter* peintre, const QWidget* widget) const
{
    const auto dessiner = [&](const QStyleOption* o) {
        QProxyStyle::drawComplexControl(controle, static_cast<const QStyleOptionComplex*>(o), peintre, widget);
    };
    switch (controle) {
    case CC_Slider: sansFocusSiAnneau<QStyleOptionSlider>(option, widget, dessiner); return;
    case CC_ToolButton: sansFocusSiAnneau<QStyleOptionToolButton>(option, widget, dessiner); return;
    default: QProxyStyle::drawComplexControl(controle, option, peintre, widget); return;
    }
}

QIcon StyleDuKit::standardIcon(StandardPixmap icone, const QStyleOption* option, const QWidget* widget) const
{
    // What the desktop's style reads of the call: the direction (the option's, else the
    // application's) and the icon theme.
    const bool droiteAGauche
        = option != nullptr ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const QString cle = QString::number(int(icone)) + (droiteAGauche ? u'<' : u'>') + QIcon::themeName() + u'|'
        + QIcon::fallbackThemeName();
    if (const auto trouvee = icones.constFind(cle); trouvee != icones.cend())
        return *trouvee;
    QIcon faite = QProxyStyle::standardIcon(icone, option, widget);
    icones.insert(cle, faite);
    return faite;
}

void installerLeStyleDuKit()
{
    if (qobject_cast<StyleDuKit*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new StyleDuKit);
}
