// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/FlowLayout.h"

#include <algorithm>

QList<FlowLayout::Row> FlowLayout::rangees(const QList<QSize>& tailles, int largeur, int spacing)
{
    QList<Row> resultat;
    Row courante;
    int x = 0;
    for (int i = 0; i < tailles.size(); ++i) {
        const QSize& taille = tailles.at(i);
        if (x + taille.width() > largeur && !courante.indices.isEmpty()) {
            resultat.push_back(std::move(courante));
            courante = Row{};
            x = 0;
        }
        courante.indices.push_back(i);
        courante.height = std::max(courante.height, taille.height());
        x += taille.width() + spacing;
    }
    if (!courante.indices.isEmpty())
        resultat.push_back(std::move(courante));
    return resultat;
}

int FlowLayout::hauteur(const QList<Row>& rangees, int spacing)
{
    int total = 0;
    for (const Row& rangee : rangees)
        total += rangee.height + spacing;
    return std::max(0, total - spacing);
}

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent), espacement(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    elements.push_back(item);
    invalidate();
}

int FlowLayout::count() const
{
    return static_cast<int>(elements.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < elements.size() ? elements.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= elements.size())
        return nullptr;
    QLayoutItem* item = elements.takeAt(index);
    invalidate();
    return item;
}

void FlowLayout::setSpacing(int spacing)
{
    espacement = spacing;
    invalidate();
}

int FlowLayout::spacing() const
{
    return espacement;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int largeur) const
{
    const QMargins marges = contentsMargins();
    const int interieure = largeur - marges.left() - marges.right();
    return hauteur(rangees(tailles(), interieure, espacement), espacement) + marges.top() + marges.bottom();
}

QSize FlowLayout::sizeHint() const
{
    return {largeurParDefaut, heightForWidth(largeurParDefaut)};
}

QSize FlowLayout::minimumSize() const
{
    return {0, 0};
}

void FlowLayout::setGeometry(const QRect& rectangle)
{
    QLayout::setGeometry(rectangle);
    const QRect zone = rectangle.marginsRemoved(contentsMargins());
    const QList<QSize>& mesures = tailles();
    int y = zone.top();
    for (const Row& rangee : rangees(mesures, zone.width(), espacement)) {
        int x = zone.left();
        for (const int i : rangee.indices) {
            elements.at(i)->setGeometry(QRect(QPoint(x, y), mesures.at(i)));
            x += mesures.at(i).width() + espacement;
        }
        y += rangee.height + espacement;
    }
}

void FlowLayout::invalidate()
{
    cache.reset();
    QLayout::invalidate();
}

const QList<QSize>& FlowLayout::tailles() const
{
    if (!cache) {
        QList<QSize> mesures;
        mesures.reserve(elements.size());
        for (const QLayoutItem* item : elements)
            mesures.push_back(item->sizeHint());
        cache = std::move(mesures);
    }
    return *cache;
}
