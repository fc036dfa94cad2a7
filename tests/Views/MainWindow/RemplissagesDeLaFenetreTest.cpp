// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FenetreDuProgrammeDeTest.h"

#include "Models/Records/Photo.h"
#include "Views/support/Instantanes.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A paint engine that draws nothing and counts, for each pixel of its device, how many times an
// opaque brush filled it at full opacity (rectangles, paths, polygons; text, images, strokes and
// translucent fills, which show what lies under them, are not counted).
class CompteDesRemplissages : public QPaintEngine {
public:
    explicit CompteDesRemplissages(QSize pixels)
        : QPaintEngine(QPaintEngine::AllFeatures), taille(pixels),
          masque(pixels, QImage::Format_ARGB32_Premultiplied),
          comptes(static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()), 0)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& etat) override
    {
        const DirtyFlags sales = etat.state();
        if (sales & DirtyBrush)
            pinceau = etat.brush();
        if (sales & DirtyOpacity)
            opacite = etat.opacity();
        if (sales & DirtyTransform)
            transformation = etat.transform();
        if (sales & DirtyClipEnabled)
            decoupeActive = etat.isClipEnabled();
        if (sales & DirtyClipRegion) {
            QPainterPath chemin;
            chemin.addRegion(etat.clipRegion());
            decouper(etat.clipOperation(), chemin);
        }
        if (sales & DirtyClipPath)
            decouper(etat.clipOperation(), etat.clipPath());
    }

    void drawRects(const QRectF* rects, int nombre) override
    {
        QPainterPath chemin;
        for (int i = 0; i < nombre; ++i)
            chemin.addRect(rects[i]);
        remplir(chemin);
    }
    void drawRects(const QRect* rects, int nombre) override
    {
        QPainterPath chemin;
        for (int i = 0; i < nombre; ++i)
            chemin.addRect(rects[i]);
        remplir(chemin);
    }
    void drawPath(const QPainterPath& chemin) override { remplir(chemin); }
    void drawPolygon(const QPointF* points, int nombre, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            return;
        QPainterPath chemin;
        chemin.addPolygon(QPolygonF(QList<QPointF>(points, points + nombre)));
        chemin.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        remplir(chemin);
    }
    void drawPolygon(const QPoint* points, int nombre, PolygonDrawMode mode) override
    {
        QList<QPointF> reels;
        for (int i = 0; i < nombre; ++i)
            reels << QPointF(points[i]);
        drawPolygon(reels.constData(), nombre, mode);
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

    // The pixels filled, each counted as many times as it was filled.
    [[nodiscard]] std::uint64_t pixelsRemplis() const
    {
        std::uint64_t somme = 0;
        for (const int n : comptes)
            somme += static_cast<std::uint64_t>(n);
        return somme;
    }

private:
    void decouper(Qt::ClipOperation operation, const QPainterPath& chemin)
    {
        const QPainterPath surLAppareil = transformation.map(chemin);
        if (operation == Qt::NoClip)
            decoupe.reset();
        else if (operation == Qt::IntersectClip && decoupe)
            decoupe = decoupe->intersected(surLAppareil);
        else
            decoupe = surLAppareil;
    }

    void remplir(const QPainterPath& chemin)
    {
        // A translucent fill is meant to show what lies under it.
        if (!pinceau.isOpaque() || opacite < 1.0)
            return;
        masque.fill(Qt::transparent);
        {
            QPainter peintre(&masque);
            QPainterPath limite;
            limite.addRegion(systemClip().isEmpty() ? QRegion(QRect(QPoint(), taille)) : systemClip());
            if (decoupeActive && decoupe)
                limite = limite.intersected(*decoupe);
            peintre.setClipPath(limite);
            peintre.setTransform(transformation);
            peintre.fillPath(chemin, Qt::black);
        }
        for (int y = 0; y < taille.height(); ++y) {
            const auto* ligne = reinterpret_cast<const QRgb*>(masque.constScanLine(y));
            for (int x = 0; x < taille.width(); ++x)
                if (qAlpha(ligne[x]) >= 128)
                    ++comptes[index(x, y)];
        }
    }

    [[nodiscard]] std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(taille.width()) + static_cast<std::size_t>(x);
    }

    QSize taille;
    QImage masque;
    std::vector<int> comptes;
    QBrush pinceau;
    QTransform transformation;
    qreal opacite = 1.0;
    bool decoupeActive = false;
    std::optional<QPainterPath> decoupe;
};

// A device of the window's size and pixel ratio painted through CompteDesRemplissages.
class SurfaceDeCompte : public QPaintDevice {
public:
    SurfaceDeCompte(QSize points, qreal ratio) : points(points), ratio(ratio), moteur(points * ratio) {}
    QPaintEngine* paintEngine() const override { return &moteur; }
    CompteDesRemplissages& compte() { return moteur; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return qRound(points.width() * ratio);
        case PdmHeight:
            return qRound(points.height() * ratio);
        case PdmWidthMM:
        case PdmHeightMM:
            return 100;
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return qRound(ratio);
        case PdmDevicePixelRatioScaled:
            return qRound(ratio * devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize points;
    qreal ratio;
    mutable CompteDesRemplissages moteur;
};

// The program's main window over a library of a few photos, shown at the program's size.
struct LaFenetreDuProgramme : ::testing::Test, FenetreDuProgrammeDeTest {
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i) {
            const QString nom = u"IMG_%1.JPG"_s.arg(i);
            auto photo = std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s);
            photo->setStatusRaw(u"pret"_s);
            contexte().insert(photo);
        }
        contexte().save();
        construire();
        ASSERT_NE(fenetre, nullptr);
        fenetre->resize(1400, 860);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        QTest::qWait(0);
    }
    void TearDown() override { defaire(); }
};

// The window fills its background only where no opaque column, pane or bar paints over it, and
// those fill only where their own opaque children do not: the opaque fills of the first paint
// come to little more than one per pixel (the menu's bar over the window's background, a column's
// handle over its line).
TEST_F(LaFenetreDuProgramme, remplitChaquePixelAPeuPresUneFoisALaPremierePeinture)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence theme(apparence);
        SurfaceDeCompte surface(fenetre->size(), fenetre->devicePixelRatioF());
        fenetre->render(&surface);
        const QSize pixels = fenetre->size() * fenetre->devicePixelRatioF();
        const double parPixel = double(surface.compte().pixelsRemplis()) / (pixels.width() * pixels.height());
        EXPECT_LE(parPixel, 1.25) << "opaque fills per pixel, apparence " << static_cast<int>(apparence);
    }
}

// What the window paints when each widget that promises to paint every pixel of itself no longer
// promises it (the window's background and each parent painted under it first): the same pixels.
TEST_F(LaFenetreDuProgramme, peintLesMemesPixelsSansLaPromesseDesWidgetsOpaques)
{
    const auto rendu = [this] {
        QImage image(fenetre->size() * fenetre->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(fenetre->devicePixelRatioF());
        image.fill(Qt::magenta);
        fenetre->render(&image);
        return image;
    };
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence theme(apparence);
        QTest::qWait(0);
        const QImage avecLaPromesse = rendu();
        QList<QWidget*> opaques;
        for (QWidget* widget : fenetre->findChildren<QWidget*>())
            if (widget->testAttribute(Qt::WA_OpaquePaintEvent)) {
                opaques << widget;
                widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
            }
        EXPECT_GE(opaques.size(), 4);
        const QImage sansLaPromesse = rendu();
        for (QWidget* widget : opaques)
            widget->setAttribute(Qt::WA_OpaquePaintEvent);
        EXPECT_TRUE(avecLaPromesse == sansLaPromesse) << "apparence " << static_cast<int>(apparence);
    }
    enregistrerInstantanes(*fenetre, u"FenetreDuProgramme"_s);
}

} // namespace
