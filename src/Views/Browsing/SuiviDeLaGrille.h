// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/JustifiedRows.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DefilementDeLaGrille;
class QTimer;
class QWidget;

// The grid's geometry tracker: it keeps the rows of the grid's last layout pass and its margins,
// and computes any cell's rectangle from them with the grid's own rule, so that hit tests, the
// arrow keys, the rubber band and scrolling find the photos without asking the view. One per
// grid, main thread only. Content coordinates: origin at the content's top-left corner, y down.
class SuiviDeLaGrille {
public:
    struct Marges {
        double marge = 14;      // around the content
        double espacement = 10; // between cells and between rows
        double cellule = 5;     // inside a cell, around its thumbnail
    };

    // A scroll position told by the first cell visible at the top.
    struct Ancre {
        std::optional<QUuid> photo; // the photo of the first cell visible at the top
        double decalage = 0;        // that cell's top less the top of the visible area
        double hauteur = 0;         // the top of the visible area when the anchor was taken
    };

    // The landing of a reorder: the moved photos and the top of the row they were dropped on.
    struct Atterrissage {
        QList<QUuid> photos;
        double haut = 0;
    };

    struct Cadre {
        QUuid photo;
        QRectF rectangle;
        // The photo's record, as laid out.
        std::shared_ptr<Photo> record;
    };

    struct VignetteTrouvee {
        QUuid photo;
        QRectF vignette; // the thumbnail's rectangle (the cell less its inner margin and caption)
    };

    // The auto-scroll's edge zone, its step per tick (a share of the depth, at most `pasMaximal`)
    // and its tick.
    static constexpr double zoneDeBord = 40;
    static constexpr double pasMaximal = 30;
    static constexpr int intervalleMs = 16;

    SuiviDeLaGrille();
    ~SuiviDeLaGrille();
    SuiviDeLaGrille(const SuiviDeLaGrille&) = delete;
    SuiviDeLaGrille& operator=(const SuiviDeLaGrille&) = delete;

    // Written by the grid on each layout pass.
    QList<JustifiedRows::Row> lignes;
    Marges marges;
    bool avecLegendes = true;
    double legendeMesuree = 34;
    std::optional<Atterrissage> atterrissage;
    // The pointer during a rubber-band drag, in window coordinates; else the mouse is asked.
    std::optional<QPointF> pointeur;

    // A cell with a caption measured `totale` high for a thumbnail `hauteurDeVignette` high.
    void mesurerLaLegende(double totale, double hauteurDeVignette);
    // The grid attaches its scrolling, and detaches it (nullptr) before it goes.
    void accrocher(DefilementDeLaGrille* defilement);
    [[nodiscard]] DefilementDeLaGrille* defilement() const { return defilement_; }

    // Cell geometry, from the rows alone.
    // The cells, rows top to bottom and left to right; with `requete`, those that intersect it.
    [[nodiscard]] QList<Cadre> cadres(const std::optional<QRectF>& requete = std::nullopt) const;
    [[nodiscard]] QList<QUuid> photosDans(const QRectF& rectangle) const;
    [[nodiscard]] std::optional<double> hautDeLigne(const QUuid& photo) const;
    [[nodiscard]] double hauteurTotale() const;
    // The photo of the nearest row below (or above) whose centre is horizontally closest to the
    // photo's centre, the leftmost on a tie; none in the last (first) row or for an unknown photo.
    [[nodiscard]] std::optional<QUuid> voisinVertical(const QUuid& photo, bool versLeBas) const;

    // Scrolling, through the attached grid; without it they do nothing and give none.
    // Scrolls by `distance` (positive: further down the content); the distance scrolled.
    double defilerDe(double distance);
    // Scrolls the least that brings the photo's cell into view, with a gap of `espacement`.
    void montrer(const QUuid& photo);
    // Back to the end when the content shrank under a position beyond it.
    void borner();
    [[nodiscard]] std::optional<Ancre> ancreCourante() const;
    // To where the anchor says (its photo's cell at the same distance from the top, else its
    // `hauteur`), within the content; to the top without an anchor.
    void restaurer(const std::optional<Ancre>& ancre);
    // The photo whose cell is under a point of `fenetre`, with its thumbnail in window coordinates.
    [[nodiscard]] std::optional<VignetteTrouvee> vignetteSous(const QWidget* fenetre, const QPointF& point) const;

    // Auto-scroll while a rubber band is dragged near an edge: every 16 ms, a pointer within 40
    // points of the top or bottom edge scrolls by half its depth into that zone (at most 30
    // points), and `rappel` gets each distance scrolled. A second start keeps the first.
    void demarrerDefilementAuto(std::function<void(double)> rappel);
    void arreterDefilementAuto();
    [[nodiscard]] bool defileAutomatiquement() const;
    // One tick of the auto-scroll (the timer's).
    void tic();

private:
    [[nodiscard]] double legende() const;
    [[nodiscard]] std::optional<QRectF> cadreDe(const QUuid& photo) const;

    DefilementDeLaGrille* defilement_ = nullptr;
    std::unique_ptr<QTimer> minuterie;
    std::function<void(double)> rappel;
};
