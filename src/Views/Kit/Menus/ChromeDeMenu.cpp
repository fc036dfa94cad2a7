// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Menus/ChromeDeMenu.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Frames one content widget and turns a left click or an opening key into the single signal
// activee. Enter and leave events go through setSurvole, which pairs the hover colour with an
// application-wide override cursor. That cursor is a stack shared by the whole application, so
// each push made here needs exactly one pop, including when the frame is destroyed.
ChromeDeMenu::ChromeDeMenu(QWidget* parent) : QWidget(parent)
{
    setFont(police(StyleDeTexte::body));
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(margeAvant, margeVerticale, margeArriere, margeVerticale);
    ligne->setSpacing(0);
}

ChromeDeMenu::~ChromeDeMenu()
{
    // A frame destroyed under the pointer may get no leave event; without this its arrow cursor
    // would stay on the application's stack.
    setSurvole(false);
}

// The frame deletes the previous content, so pass a non-null widget other than the current one.
// Adding it to the layout makes it a child of the frame.
void ChromeDeMenu::setContenu(QWidget* contenu)
{
    delete contenu_;
    contenu_ = contenu;
    contenu_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(contenu_);
}

void ChromeDeMenu::setSurvole(bool survole)
{
    // Repeated calls with the same value stop here, which keeps pushes and pops balanced.
    if (survole == survole_)
        return;
    survole_ = survole;
    if (survole)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    update();
}

void ChromeDeMenu::enterEvent(QEnterEvent*)
{
    setSurvole(true);
}

void ChromeDeMenu::leaveEvent(QEvent*)
{
    setSurvole(false);
}

void ChromeDeMenu::mousePressEvent(QMouseEvent* evenement)
{
    // Other buttons are left unaccepted, so their press goes on to the parent widget.
    evenement->setAccepted(evenement->button() == Qt::LeftButton);
}

void ChromeDeMenu::mouseReleaseEvent(QMouseEvent* evenement)
{
    // Activation waits for the release, so dragging off the frame before letting go cancels the
    // click.
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
        Q_EMIT activee();
}

void ChromeDeMenu::keyPressEvent(QKeyEvent* evenement)
{
    // As the desktop's drop-downs open: Space, Return, Down, and Alt+Down, Alt+Up or F4.
    const Qt::KeyboardModifiers modificateurs = evenement->modifiers() & ~Qt::KeypadModifier;
    // The keypad flag was masked out above, so the keypad's Enter and arrows count as pressed
    // alone.
    const bool seule = modificateurs == Qt::NoModifier;
    switch (evenement->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        if (seule) {
            Q_EMIT activee();
            return;
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up by itself is not an opening key: it passes only with Alt, while Down passes both
        // ways.
        if ((seule && evenement->key() == Qt::Key_Down) || modificateurs == Qt::AltModifier) {
            Q_EMIT activee();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(evenement);
}

void ChromeDeMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(opaciteInactive);
    const bool survol = survole_ && isEnabled();
    peindreFormeArrondie(p, rect(), rayon,
        Palette::couleur(survol ? CouleurDePalette::accentSurvol : CouleurDePalette::fondDeControle, this),
        Palette::bordureDeControle(this));
    if (focusAuClavier(*this)) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
        p.setBrush(Qt::NoBrush);
        // The 2-point pen is centred on its path, so insetting by 1 keeps the ring inside the
        // widget; the radius drops from 6 to 5 to stay parallel to the frame's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), rayon - 1, rayon - 1);
    }
}
