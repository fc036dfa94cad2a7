// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/OrdreDeLecture.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <numeric>

namespace OrdreDeLecture {

std::vector<std::size_t> ordonner(const std::vector<PlaceALEcran>& places)
{
    std::vector<std::size_t> rangs(places.size());
    std::iota(rangs.begin(), rangs.end(), std::size_t{0});
    // Pane by pane, then from the top.
    std::stable_sort(rangs.begin(), rangs.end(), [&](std::size_t a, std::size_t b) {
        const PlaceALEcran& pa = places[a];
        const PlaceALEcran& pb = places[b];
        if (pa.volet != pb.volet)
            return pa.volet < pb.volet;
        return pa.rectangle.center().y() < pb.rectangle.center().y();
    });
    // Each row left to right.
    auto debut = rangs.begin();
    while (debut != rangs.end()) {
        const PlaceALEcran& premiere = places[*debut];
        auto fin = std::find_if(debut + 1, rangs.end(), [&](std::size_t r) {
            const PlaceALEcran& p = places[r];
            return p.volet != premiere.volet || p.rectangle.center().y() > premiere.rectangle.bottom();
        });
        std::stable_sort(debut, fin,
            [&](std::size_t a, std::size_t b) { return places[a].rectangle.left() < places[b].rectangle.left(); });
        debut = fin;
    }
    return rangs;
}

namespace {

bool atteignable(const QWidget& fenetre, const QWidget& w)
{
    return w.window() == &fenetre && w.isVisibleTo(&fenetre) && w.isEnabled()
        && (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w.focusProxy() == nullptr;
}

int voletDe(const QWidget& fenetre, const QWidget& w, const QRect& rectangle, const QList<QWidget*>& volets)
{
    for (int i = 0; i < volets.size(); ++i)
        if (volets.at(i) != nullptr && volets.at(i)->isAncestorOf(&w))
            return i;
    for (int i = 0; i < volets.size(); ++i) {
        const QWidget* v = volets.at(i);
        if (v != nullptr && v->isVisible()
            && QRect(v->mapTo(&fenetre, QPoint(0, 0)), v->size()).contains(rectangle.center()))
            return i;
    }
    return int(volets.size());
}

} // namespace

QList<QWidget*> arrets(QWidget& fenetre, const QList<QWidget*>& volets)
{
    QList<QWidget*> candidats;
    std::vector<PlaceALEcran> places;
    // The window's focus chain holds each of its widgets once.
    for (QWidget* w = fenetre.nextInFocusChain(); w != nullptr && w != &fenetre; w = w->nextInFocusChain()) {
        if (!atteignable(fenetre, *w))
            continue;
        const QRect rectangle(w->mapTo(&fenetre, QPoint(0, 0)), w->size());
        candidats.append(w);
        places.push_back({voletDe(fenetre, *w, rectangle, volets), rectangle});
    }
    QList<QWidget*> ordonnes;
    ordonnes.reserve(candidats.size());
    for (const std::size_t r : ordonner(places))
        ordonnes.append(candidats.at(qsizetype(r)));
    return ordonnes;
}

bool avancer(QWidget& fenetre, const QList<QWidget*>& volets, bool suivant)
{
    const QList<QWidget*> places = arrets(fenetre, volets);
    const qsizetype ici = places.indexOf(QApplication::focusWidget());
    if (ici < 0)
        return false;
    const qsizetype n = places.size();
    QWidget* cible = places.at((ici + (suivant ? 1 : n - 1)) % n);
    cible->setFocus(suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget* p = cible->parentWidget(); p != nullptr && p != &fenetre; p = p->parentWidget())
        if (auto* defilement = qobject_cast<QScrollArea*>(p))
            defilement->ensureWidgetVisible(cible);
    return true;
}

} // namespace OrdreDeLecture
