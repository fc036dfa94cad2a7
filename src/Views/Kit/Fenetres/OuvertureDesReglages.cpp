// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

QPointer<QWidget>& fenetreDesReglages()
{
    static QPointer<QWidget> fenetre;
    return fenetre;
}

QPointer<QWidget>& parentDesReglages()
{
    static QPointer<QWidget> fenetre;
    return fenetre;
}

QWidget* parentDeLaFeuille(const QWidget* fenetre)
{
    if (!fenetre || !fenetre->isWindow() || !fenetre->parentWidget())
        return nullptr;
    const bool feuille = fenetre->windowModality() == Qt::WindowModal || fenetre->windowType() == Qt::Sheet;
    return feuille ? fenetre->parentWidget()->window() : nullptr;
}

QWidget* choisirLeParentDesReglages(QWidget* principale, QWidget* cle)
{
    for (QWidget* candidate : {principale, cle}) {
        if (!candidate || candidate == fenetreDesReglages() || parentDeLaFeuille(candidate))
            continue;
        if (candidate->isVisible())
            return candidate;
    }
    return parentDeLaFeuille(principale);
}

void ouvrirReglages(const OuvrirUneFenetre& ouvrir)
{
    // The desktop knows one active window: it stands for both the main and the key window.
    QWidget* active = QApplication::activeWindow();
    parentDesReglages() = choisirLeParentDesReglages(active, active);
    if (ouvrir)
        ouvrir(identifiantDesReglages);
    QMetaObject::invokeMethod(qApp, &placerReglages, Qt::QueuedConnection);
}

QPoint positionDesReglages(QSize taille, const QRect& cadreDuParent, std::optional<QRect> zoneVisible)
{
    const double w = taille.width();
    const double h = taille.height();
    const QRectF parent(cadreDuParent);
    double x = parent.center().x() - w * 0.5;
    // The top-left corner: 6 % of the parent's height above the centred place.
    double y = parent.center().y() - h * 0.5 - parent.height() * 0.06;
    if (zoneVisible) {
        const QRectF zone(*zoneVisible);
        x = std::min(std::max(x, zone.left()), zone.right() - w);
        y = std::max(std::min(y, zone.bottom() - h), zone.top());
    }
    return {int(std::lround(x)), int(std::lround(y))};
}

void replacerReglages()
{
    QWidget* reglages = fenetreDesReglages();
    if (!reglages)
        return;
    QWidget* parent = parentDesReglages();
    if (parent && parent != reglages) {
        std::optional<QRect> zone;
        if (QScreen* ecran = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
            zone = ecran->availableGeometry();
        reglages->move(positionDesReglages(reglages->frameGeometry().size(), parent->frameGeometry(), zone));
    }
}

void placerReglages()
{
    QWidget* reglages = fenetreDesReglages();
    if (!reglages)
        return;
    replacerReglages();
    reglages->show();
    reglages->raise();
    reglages->activateWindow();
}
