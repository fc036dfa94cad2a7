// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/SuiviDeLaGrille.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/DefilementDeLaGrille.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

// Works out where each cell of the photo grid lies from the rows and margins the grid last wrote,
// and scrolls through the DefilementDeLaGrille attached to it. The geometry methods add up row
// heights, margins and caption from the top at each call and cache nothing, so they must all keep
// the same sums. The scrolling methods read the visible zone, derive a distance and hand it to
// defilerDe; without a scroller or a zone they do nothing. During a rubber band, a timer's ticks
// take the same path and report each distance scrolled to a callback.
SuiviDeLaGrille::SuiviDeLaGrille() = default;
SuiviDeLaGrille::~SuiviDeLaGrille()
{
    arreterDefilementAuto();
}

double SuiviDeLaGrille::legende() const
{
    return avecLegendes ? legendeMesuree : 0;
}

void SuiviDeLaGrille::mesurerLaLegende(double totale, double hauteurDeVignette)
{
    // A cell of 194 for a thumbnail of 150 gives a caption of 34; a cell too short for the
    // subtraction gives 0, never a negative height.
    legendeMesuree = std::max(totale - hauteurDeVignette - 10, 0.0);
}

void SuiviDeLaGrille::accrocher(DefilementDeLaGrille* defilement)
{
    defilement_ = defilement;
}

QList<SuiviDeLaGrille::Cadre> SuiviDeLaGrille::cadres(const std::optional<QRectF>& requete) const
{
    QList<Cadre> resultat;
    const double L = legende();
    double y = marges.marge;
    for (const auto& ligne : lignes) {
        // With the default margins and a caption of 34, a row of height 150 takes 150 + 10 + 34 =
        // 194, so the first row spans 14 to 208 and the next starts at 218. Rows above the request
        // are skipped but still add to y; the first row starting below it ends the search.
        const double H = ligne.height + 2 * marges.cellule + L;
        if (requete && requete->bottom() < y)
            break;
        if (!requete || requete->top() <= y + H) {
            double x = marges.marge;
            for (const auto& photo : ligne.photos) {
                const double w = 2 * marges.cellule + ligne.height * photo->aspectRatio();
                const QRectF rectangle(x, y, w, H);
                // The row test above is only a coarse filter. Cells that merely touch the
                // request's edge do not intersect it, and a request without width or height finds
                // nothing.
                if (!requete || rectangle.intersects(*requete))
                    resultat.push_back(Cadre{photo->identifier(), rectangle, photo});
                x += marges.espacement + w;
            }
        }
        y += marges.espacement + H;
    }
    return resultat;
}

QList<QUuid> SuiviDeLaGrille::photosDans(const QRectF& rectangle) const
{
    QList<QUuid> photos;
    for (const auto& cadre : cadres(rectangle))
        photos.push_back(cadre.photo);
    return photos;
}

std::optional<double> SuiviDeLaGrille::hautDeLigne(const QUuid& photo) const
{
    const double L = legende();
    double y = marges.marge;
    for (const auto& ligne : lignes) {
        for (const auto& p : ligne.photos)
            if (p->identifier() == photo)
                return y;
        y += ligne.height + 2 * marges.cellule + L + marges.espacement;
    }
    return std::nullopt;
}

double SuiviDeLaGrille::hauteurTotale() const
{
    if (lignes.isEmpty())
        return 0;
    const double L = legende();
    double somme = 0;
    for (const auto& ligne : lignes)
        somme += ligne.height + 2 * marges.cellule + L + marges.espacement;
    // The sum holds a gap after each row, the last included, so one is taken off: two rows of 194
    // give 28 + 408 - 10 = 426. Without rows the height is 0, margins left out.
    return 2 * marges.marge + somme - marges.espacement;
}

std::optional<QRectF> SuiviDeLaGrille::cadreDe(const QUuid& photo) const
{
    // The photo's row first, then the cells of that row alone: the aspects of the other photos
    // are not read.
    const double L = legende();
    double y = marges.marge;
    for (const auto& ligne : lignes) {
        const double H = ligne.height + 2 * marges.cellule + L;
        for (qsizetype i = 0; i < ligne.photos.size(); ++i) {
            if (ligne.photos[i]->identifier() != photo)
                continue;
            double x = marges.marge;
            for (qsizetype j = 0; j < i; ++j)
                x += marges.espacement + 2 * marges.cellule + ligne.height * ligne.photos[j]->aspectRatio();
            return QRectF(x, y, 2 * marges.cellule + ligne.height * ligne.photos[i]->aspectRatio(), H);
        }
        y += marges.espacement + H;
    }
    return std::nullopt;
}

std::optional<QUuid> SuiviDeLaGrille::voisinVertical(const QUuid& photo, bool versLeBas) const
{
    const QList<Cadre> tous = cadres();
    const auto courant = std::find_if(tous.cbegin(), tous.cend(), [&](const Cadre& c) { return c.photo == photo; });
    if (courant == tous.cend())
        return std::nullopt;
    const double haut = courant->rectangle.top();
    const auto candidat
        = [&](const Cadre& c) { return versLeBas ? c.rectangle.top() > haut : c.rectangle.top() < haut; };
    // The first pass finds the top of the nearest row in the wanted direction, and the second
    // picks the closest centre within it.
    std::optional<double> ligneCible;
    for (const auto& c : tous)
        if (candidat(c))
            ligneCible = !ligneCible ? c.rectangle.top()
                : versLeBas          ? std::min(*ligneCible, c.rectangle.top())
                                     : std::max(*ligneCible, c.rectangle.top());
    if (!ligneCible)
        return std::nullopt;
    const double centre = courant->rectangle.center().x();
    std::optional<QUuid> meilleur;
    double ecart = std::numeric_limits<double>::infinity();
    for (const auto& c : tous) {
        // Comparing doubles exactly works here because cadres gives all the cells of a row the
        // same y.
        if (!candidat(c) || c.rectangle.top() != *ligneCible)
            continue;
        const double d = std::abs(c.rectangle.center().x() - centre);
        if (d < ecart) {
            ecart = d;
            meilleur = c.photo;
        }
    }
    return meilleur;
}

double SuiviDeLaGrille::defilerDe(double distance)
{
    if (distance == 0 || !defilement_)
        return 0;
    const auto zone = defilement_->zoneVisible();
    if (!zone)
        return 0;
    const double avant = zone->top();
    // The distance returned is the one between the two positions, not the one asked for, so that a
    // rubber band moved by it stays in step with the content.
    const double apres = defilement_->placerLeHaut(avant + distance);
    return apres - avant;
}

void SuiviDeLaGrille::montrer(const QUuid& photo)
{
    const auto cadre = cadreDe(photo);
    if (!cadre || !defilement_)
        return;
    const auto zone = defilement_->zoneVisible();
    if (!zone)
        return;
    // For a cell below the zone, the smaller distance wins, which keeps the top of a cell taller
    // than the zone in view. With a zone from 0 to 500 and a gap of 10, a cell from 450 to 644
    // scrolls by 154, its bottom deciding; one from 450 to 1050 scrolls by 440, its top deciding.
    if (cadre->top() < zone->top())
        defilerDe(cadre->top() - zone->top() - marges.espacement);
    else if (cadre->bottom() > zone->bottom())
        defilerDe(std::min(
            cadre->top() - zone->top() - marges.espacement, marges.espacement + cadre->bottom() - zone->bottom()));
}

void SuiviDeLaGrille::borner()
{
    if (!defilement_)
        return;
    const auto zone = defilement_->zoneVisible();
    if (!zone)
        return;
    // The furthest top the content allows, 0 when it all fits. With a height of 426 and a zone of
    // 300 it is 126: a top at 200 moves back by 74, while one at 126.5 is within the tolerance of
    // 1 and stays.
    const double m = std::max(hauteurTotale() - zone->height(), 0.0);
    if (zone->top() > m + 1)
        defilerDe(m - zone->top());
}

std::optional<SuiviDeLaGrille::Ancre> SuiviDeLaGrille::ancreCourante() const
{
    if (!defilement_)
        return std::nullopt;
    const auto zone = defilement_->zoneVisible();
    if (!zone)
        return std::nullopt;
    for (const auto& cadre : cadres(*zone))
        if (cadre.rectangle.bottom() > zone->top())
            return Ancre{cadre.photo, cadre.rectangle.top() - zone->top(), zone->top()};
    // No cell is visible, so only the height can bring the position back.
    return Ancre{std::nullopt, 0, zone->top()};
}

void SuiviDeLaGrille::restaurer(const std::optional<Ancre>& ancre)
{
    if (!defilement_)
        return;
    const auto zone = defilement_->zoneVisible();
    if (!zone)
        return;
    double b = 0;
    if (ancre) {
        // The saved height serves only when the anchor has no photo or its photo has left the
        // rows. Otherwise a cell now at 422 with an offset of -30 puts the top at 452, which is
        // then kept between 0 and the end of the content.
        double c = ancre->hauteur;
        if (ancre->photo)
            if (const auto cadre = cadreDe(*ancre->photo))
                c = cadre->top() - ancre->decalage;
        b = std::max(c, 0.0);
    }
    const double m = hauteurTotale() - zone->height();
    const double cible = m >= 0 ? std::min(m, b) : 0;
    defilerDe(cible - zone->top());
}

std::optional<SuiviDeLaGrille::VignetteTrouvee> SuiviDeLaGrille::vignetteSous(
    const QWidget* fenetre, const QPointF& point) const
{
    if (!defilement_ || !fenetre || defilement_->fenetre() != fenetre)
        return std::nullopt;
    const auto zone = defilement_->zoneVisible();
    if (!zone)
        return std::nullopt;
    const QPointF q = defilement_->versLeContenu(point);
    if (!zone->contains(q))
        return std::nullopt;
    // The request is 1 by 1 because an empty rectangle intersects nothing. It can reach a cell
    // beside the point, hence the exact test that follows.
    for (const auto& cadre : cadres(QRectF(q, QSizeF(1, 1)))) {
        if (!cadre.rectangle.contains(q))
            continue;
        const double c = marges.cellule;
        // The caption lies under the thumbnail, so it comes off the bottom together with the inner
        // margin.
        const QRectF vignette = cadre.rectangle.adjusted(c, c, -c, -c - legende());
        const QRectF dansLaFenetre(
            defilement_->versLaFenetre(vignette.topLeft()), defilement_->versLaFenetre(vignette.bottomRight()));
        return VignetteTrouvee{cadre.photo, dansLaFenetre};
    }
    return std::nullopt;
}

void SuiviDeLaGrille::demarrerDefilementAuto(std::function<void(double)> nouveauRappel)
{
    if (minuterie)
        return;
    rappel = std::move(nouveauRappel);
    minuterie = std::make_unique<QTimer>();
    minuterie->setInterval(intervalleMs);
    // The tick uses this object, so the destructor has to stop the timer first.
    QObject::connect(minuterie.get(), &QTimer::timeout, minuterie.get(), [this] { tic(); });
    minuterie->start();
}

void SuiviDeLaGrille::arreterDefilementAuto()
{
    // The timer may be the one whose tick runs now: it goes once its signal has returned.
    if (minuterie) {
        minuterie->stop();
        minuterie.release()->deleteLater();
    }
    rappel = nullptr;
    // The next band follows the mouse again unless a new pointer position is written.
    pointeur.reset();
}

bool SuiviDeLaGrille::defileAutomatiquement() const
{
    return minuterie != nullptr;
}

void SuiviDeLaGrille::tic()
{
    if (!defilement_ || !defilement_->fenetre())
        return;
    const auto zone = defilement_->zoneVisible();
    if (!zone)
        return;
    const QPointF point = pointeur.value_or(defilement_->souris());
    // The pointer's height within the zone, negative above it. In a zone 600 high, 590 is 30 deep
    // and scrolls by 15, 20 scrolls by -10, and 700 is 140 deep, whose half is cut to 30.
    const double e = defilement_->versLeContenu(point).y() - zone->top();
    const double hauteur = zone->height();
    double d = 0;
    if (e < zoneDeBord)
        d = e - zoneDeBord;
    else if (e > hauteur - zoneDeBord)
        d = e - (hauteur - zoneDeBord);
    if (d == 0)
        return;
    // At the end of the content nothing moves, so the callback is not called and the band does not
    // grow.
    const double fait = defilerDe(std::clamp(d * 0.5, -pasMaximal, pasMaximal));
    // A copy: the callback may stop the auto-scroll, which drops `rappel`.
    if (const auto appel = rappel; fait != 0 && appel)
        appel(fait);
}
