// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/AnneauDeFocus.h"

#include "Views/Kit/Base/Dessin.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

const char* const proprieteDeLAnneau = "pictavoAnneauDeFocus";

} // namespace

AnneauDeFocus* AnneauDeFocus::entourer(QWidget* controle, qreal rayon, Montre montre)
{
    if (AnneauDeFocus* deja = de(controle))
        return deja;
    return new AnneauDeFocus(controle, rayon, montre);
}

AnneauDeFocus* AnneauDeFocus::de(const QWidget* controle)
{
    if (controle == nullptr)
        return nullptr;
    return qobject_cast<AnneauDeFocus*>(controle->property(proprieteDeLAnneau).value<QObject*>());
}

AnneauDeFocus::~AnneauDeFocus()
{
    if (controle_)
        controle_->setProperty(proprieteDeLAnneau, QVariant());
}

int AnneauDeFocus::debord()
{
    return ecart + int(std::ceil(epaisseurDeLAnneau));
}

AnneauDeFocus::AnneauDeFocus(QWidget* controle, qreal rayon, Montre montre)
    : QWidget(controle->parentWidget()), controle_(controle), rayon(rayon), montre(montre)
{
    setObjectName(QStringLiteral("anneauDeFocus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    controle->setProperty(proprieteDeLAnneau, QVariant::fromValue<QObject*>(this));
    controle->installEventFilter(this);
    // Ends with the control, whatever its parent then.
    connect(controle, &QObject::destroyed, this, &QObject::deleteLater);
    hide();
    suivre();
}

bool AnneauDeFocus::eventFilter(QObject* objet, QEvent* evenement)
{
    if (!controle_)
        return false;
    if (objet != controle_) {
        // A widget between the control and the ring's parent moved or took another size.
        if (evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize)
            suivre();
        return false;
    }
    switch (evenement->type()) {
    case QEvent::ParentChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange: suivre(); break;
    default: break;
    }
    return false;
}

QWidget* AnneauDeFocus::hote() const
{
    // The control's parent, or the nearest widget above it that holds the whole ring, so that the
    // ring is not cut where the control touches its parent's edge; never past a window or a scroll
    // area's viewport, which cut what they hold.
    const int d = debord();
    QWidget* hote = controle_->parentWidget();
    QRect anneau = controle_->geometry().adjusted(-d, -d, d, d);
    while (hote != nullptr && !hote->rect().contains(anneau) && !hote->isWindow()
        && hote->parentWidget() != nullptr && hote->objectName() != QLatin1String("qt_scrollarea_viewport")) {
        anneau.translate(hote->pos());
        hote = hote->parentWidget();
    }
    return hote;
}

void AnneauDeFocus::suivre()
{
    if (!controle_)
        return;
    const bool voulu = controle_->parentWidget() != nullptr && controle_->isVisible() && controle_->isEnabled()
        && controle_->hasFocus() && (montre == Montre::toujours || focusAuClavier(*controle_));
    if (!voulu) {
        hide();
        return;
    }
    QWidget* ici = hote();
    if (ici != parentWidget()) {
        for (const QPointer<QWidget>& entre : std::as_const(entreDeux))
            if (entre)
                entre->removeEventFilter(this);
        entreDeux.clear();
        for (QWidget* w = controle_->parentWidget(); w != nullptr && w != ici; w = w->parentWidget()) {
            w->installEventFilter(this);
            entreDeux.append(w);
        }
        setParent(ici);
    }
    const int d = debord();
    const QPoint origine = controle_->mapTo(ici, QPoint(0, 0));
    setGeometry(QRect(origine, controle_->size()).adjusted(-d, -d, d, d));
    show();
    raise();
    update();
}

void AnneauDeFocus::paintEvent(QPaintEvent*)
{
    if (!controle_)
        return;
    QPainter peintre(this);
    // In the colours of what lies under the ring, not of the control (a filled one's palette is its fill).
    tracerAnneau(peintre, QRectF(rect()), rayon + debord(), couleurDeFocus(*this));
}
