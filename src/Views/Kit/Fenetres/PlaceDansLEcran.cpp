// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace PlaceDansLEcran {

QSize borner(QSize voulue, std::optional<QRect> zone, QMargins cadre)
{
    if (!zone)
        return voulue;
    const int largeur = std::max(1, zone->width() - cadre.left() - cadre.right());
    const int hauteur = std::max(1, zone->height() - cadre.top() - cadre.bottom());
    return {std::min(voulue.width(), largeur), std::min(voulue.height(), hauteur)};
}

std::optional<QRect> zoneDe(const QWidget* widget)
{
    // A window not shown yet is on the screen of its nearest shown ancestor, else the primary one.
    QScreen* ecran = widget != nullptr ? widget->screen() : QApplication::primaryScreen();
    if (ecran == nullptr)
        return std::nullopt;
    return ecran->availableGeometry();
}

QMargins cadreDe(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->window() : nullptr; w != nullptr;) {
        if (const QWindow* fenetre = w->windowHandle();
            fenetre != nullptr && w->isVisible() && !fenetre->frameMargins().isNull())
            return fenetre->frameMargins();
        const QWidget* parent = w->parentWidget();
        w = parent ? parent->window() : nullptr;
    }
    // The desktop draws the same frame around the program's other windows.
    for (const QWidget* autre : QApplication::topLevelWidgets()) {
        const QWindow* fenetre = autre->windowHandle();
        if (fenetre != nullptr && autre->isVisible() && !fenetre->frameMargins().isNull())
            return fenetre->frameMargins();
    }
    return {};
}

int largeurPourLeTitre(const QWidget* widget, const QString& titre)
{
    QFont grasse = QApplication::font();
    grasse.setBold(true);
    const int voulue = QFontMetrics(grasse).horizontalAdvance(titre) + placeDesBoutonsDuCadre;
    const auto zone = zoneDe(widget);
    return zone ? std::min(voulue, zone->width() - cadreDe(widget).left() - cadreDe(widget).right()) : voulue;
}

QSize pour(const QWidget* widget, QSize voulue)
{
    return borner(voulue, zoneDe(widget), cadreDe(widget));
}

QPoint dansLaZone(const QRect& cadre, const QRect& zone)
{
    const int x = std::max(std::min(cadre.left(), zone.right() + 1 - cadre.width()), zone.left());
    const int y = std::max(std::min(cadre.top(), zone.bottom() + 1 - cadre.height()), zone.top());
    return {x, y};
}

namespace {

// Watches the window's moves, resizes and activations, where a new frame shows.
class SuiviDuCadre final : public QObject {
public:
    SuiviDuCadre(QWidget* fenetre, std::function<void()> ajuster)
        : QObject(fenetre), fenetre(fenetre), ajuster(std::move(ajuster))
    {
        fenetre->installEventFilter(this);
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        const QEvent::Type type = evenement->type();
        // A window the desktop frames where it asked to be does not move: its activation, which
        // follows the framing, is looked at too.
        if (objet == fenetre
            && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show
                || type == QEvent::WindowActivate)) {
            const QWindow* natif = fenetre->windowHandle();
            if (natif != nullptr && fenetre->isVisible() && natif->frameMargins() != connu) {
                connu = natif->frameMargins();
                ajuster();
            }
        }
        return false;
    }

private:
    QWidget* fenetre;
    std::function<void()> ajuster;
    QMargins connu;
};

} // namespace

void suivreLeCadre(QWidget* fenetre, std::function<void()> ajuster)
{
    new SuiviDuCadre(fenetre, std::move(ajuster));
}

void ramenerDansLaZone(QWidget* fenetre)
{
    const std::optional<QRect> zone = zoneDe(fenetre);
    if (!zone || !fenetre->isVisible())
        return;
    const QRect cadre = fenetre->frameGeometry();
    if (!zone->contains(cadre))
        fenetre->move(dansLaZone(cadre, *zone));
}

} // namespace PlaceDansLEcran
