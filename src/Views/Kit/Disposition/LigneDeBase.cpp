// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Disposition/LigneDeBase.h"

#include <QLabel>

#include <algorithm>
#include <limits>

namespace {

// The baseline of a leaf's one line, in its coordinates.
int ligneDeBaseDUneFeuille(const QWidget* feuille)
{
    const QFontMetrics mesures = feuille->fontMetrics();
    const QRect interieur = feuille->contentsRect();
    if (const auto* libelle = qobject_cast<const QLabel*>(feuille); libelle && (libelle->alignment() & Qt::AlignTop))
        return interieur.top() + libelle->margin() + mesures.ascent();
    return interieur.top() + (interieur.height() - mesures.height()) / 2 + mesures.ascent();
}

} // namespace

int premiereLigneDeBase(const QWidget* widget)
{
    const QWidget* premiere = nullptr;
    QPoint ouPremiere(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    const auto enfants = widget->findChildren<QWidget*>();
    for (const QWidget* enfant : enfants) {
        if (!enfant->isVisibleTo(widget) || enfant->isWindow())
            continue;
        const bool feuille = std::none_of(enfants.begin(), enfants.end(),
            [&](const QWidget* autre) { return autre->parentWidget() == enfant && autre->isVisibleTo(widget); });
        if (!feuille)
            continue;
        const QPoint ou = enfant->mapTo(widget, QPoint(0, 0));
        if (ou.y() < ouPremiere.y() || (ou.y() == ouPremiere.y() && ou.x() < ouPremiere.x())) {
            premiere = enfant;
            ouPremiere = ou;
        }
    }
    if (premiere == nullptr)
        return ligneDeBaseDUneFeuille(widget);
    return ouPremiere.y() + ligneDeBaseDUneFeuille(premiere);
}

int margeSurLaLigneDeBase(const QWidget* libelle, const QWidget* contenu)
{
    return std::max(0, premiereLigneDeBase(contenu) - libelle->fontMetrics().ascent());
}
