// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/ColonnesDeLaFenetre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace ColonnesDeLaFenetre {

double largeurMinimaleGauche()
{
    const QFontMetricsF mesure(police(StyleDeTexte::caption2, QFont::DemiBold));
    const auto largeur = [&](const char* titre) {
        return std::ceil(mesure.horizontalAdvance(traduire(QString::fromUtf8(titre)).toUpper()));
    };
    const double plusLarge = std::max({largeur("Avancement") + 54, largeur("À vérifier") + 54,
        largeur("Dossiers importés") + 54, largeur("Tags") + 54 + 22});
    return 8 + plusLarge;
}

double largeurGauche(double minimale, double stockee)
{
    return std::min(std::max(minimale, stockee), largeurMaximaleGauche);
}

double largeurMaximaleDeLInspecteur(double largeurDuDetail)
{
    if (largeurDuDetail <= 0)
        return largeurMinimaleDroite;
    const double largeur = std::min(largeurDuDetail - largeurMinimaleDeLaGrille - 1, largeurMaximaleDroite);
    return std::max(largeur, largeurMinimaleDroite);
}

double largeurDeLInspecteur(double stockee, double largeurDuDetail)
{
    return std::min(std::max(stockee, largeurMinimaleDroite), largeurMaximaleDeLInspecteur(largeurDuDetail));
}

Repartition repartir(double contenu, double poignees, double minimumGauche, double gaucheStockee, double droiteStockee)
{
    Repartition r;
    r.gauche = largeurGauche(minimumGauche, gaucheStockee);
    if (contenu <= 0) {
        // Not measured yet: the inspector opens at its least width whatever is stored.
        r.droite = largeurDeLInspecteur(droiteStockee, 0);
        return r;
    }
    const double detail = contenu - r.gauche - poignees / 2;
    r.droite = largeurDeLInspecteur(droiteStockee, detail);
    double manque = largeurMinimaleDeLaGrille - (contenu - r.gauche - poignees - r.droite);
    const auto ceder = [&manque](double& largeur, double plancher) {
        const double part = std::clamp(manque, 0.0, std::max(largeur - plancher, 0.0));
        largeur -= part;
        manque -= part;
    };
    ceder(r.gauche, minimumGauche);
    double grille = largeurMinimaleDeLaGrille;
    ceder(grille, grilleReduite);
    ceder(r.droite, droiteReduite);
    r.grille = std::max(contenu - r.gauche - poignees - r.droite, 0.0);
    return r;
}

double largeurMinimaleDuContenu(double poignees, double minimumGauche)
{
    return std::min(minimumGauche, largeurMaximaleGauche) + poignees + grilleReduite + droiteReduite;
}

} // namespace ColonnesDeLaFenetre
