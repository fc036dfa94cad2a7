// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DepotSurUnePhoto.h"

#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Browsing/DepartDuGlisser.h"

#include <QMimeData>

std::optional<QList<QUuid>> DepotSurUnePhoto::photosDuDepot(const QMimeData& donnees, const Horloge& horloge)
{
    if (!donnees.hasText() || !DepartDuGlisser::glissementInterneRecent(horloge))
        return std::nullopt;
    return decoderPhotosGlissees(donnees.text());
}

bool DepotSurUnePhoto::valider(const QMimeData& donnees, const Horloge& horloge)
{
    return photosDuDepot(donnees, horloge).has_value();
}

void DepotSurUnePhoto::entree(double x)
{
    survol = point(x);
}

void DepotSurUnePhoto::survoler(double x)
{
    const auto p = point(x);
    if (survol != p)
        survol = p;
}

void DepotSurUnePhoto::sortie()
{
    if (survol && survol->photo == cible)
        survol.reset();
}

bool DepotSurUnePhoto::deposer(double x, const QMimeData& donnees, const Horloge& horloge)
{
    const bool apres = point(x).apres;
    survol.reset();
    const auto photos = photosDuDepot(donnees, horloge);
    if (!photos)
        return false;
    if (deplacer)
        deplacer(*photos, cible, apres);
    survol.reset();
    return true;
}

QRectF DepotSurUnePhoto::indicateurDeDepot(const QRectF& cadre, bool apres)
{
    constexpr double largeur = 3;
    constexpr double decalage = 6.5;
    const double x = apres ? cadre.right() - largeur + decalage : cadre.left() - decalage;
    return {x, cadre.top() + 2, largeur, std::max(cadre.height() - 4, 0.0)};
}
