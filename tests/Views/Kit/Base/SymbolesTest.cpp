// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Symboles.h"
#include "Views/support/Instantanes.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fully opaque pixels: a symbol drawn faint (a translucent fill) would take its tint faintly.
int pixelsOpaques(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).alpha() == 255 ? 1 : 0;
    return n;
}

// A symbol in one colour as its icon draws it (the theme's, else that of its compiled-in file).
QImage commeSonIcone(const QString& nom, int cote, const QColor& couleur, qreal ratio)
{
    // The side is rounded to whole pixels: 11 at a ratio of 1.5 is 16.5, which qRound takes to 17.
    const int pixels = qRound(cote * ratio);
    QPixmap image(pixels, pixels);
    // A new QPixmap holds undefined pixels. The tint below keeps the alpha it finds, so the ground
    // must start transparent, or the colour would also show around the symbol.
    image.fill(Qt::transparent);
    {
        // The painter lives in this inner block so that it has ended before the pixmap is read.
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        Symboles::icone(nom).paint(&p, QRect(0, 0, pixels, pixels));
        // SourceIn puts the colour in place of the drawing, scaled by the alpha already there:
        // empty pixels stay empty, and soft edges stay soft in the new colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), couleur);
    }
    return image.toImage();
}

} // namespace

// Once the drawings are parsed ahead on a worker, every symbol is painted as its icon draws it, at
// every size and at one and two pixels a point; asked while they are parsed, the same.
TEST(SymbolesPreparesALAvance, sontPeintsCommeLeursIcones)
{
    const struct {
        int cote;
        qreal ratio;
    } tailles[] = {{16, 1.0}, {16, 2.0}, {13, 1.0}, {20, 2.0}, {11, 1.5}};
    // Starts the parsing ahead. The comparison of gearshape below does not wait for it, while the
    // loop over all the names runs only after preparationFinie has returned true.
    Symboles::preparer();
    // Captured by reference, so the count runs on from one call of comparer to the next: the first
    // pass over gearshape takes the blues 1 to 5, and the next symbol starts at 6. After 249 the
    // blue goes back to 0.
    int teinte = 1;
    const auto comparer = [&teinte, &tailles](const QString& nom) {
        for (const auto& t : tailles) {
            SCOPED_TRACE(nom.toStdString() + " " + std::to_string(t.cote) + " x" + std::to_string(t.ratio));
            // A colour of its own, so that no symbol comes from the memo of another case.
            const QColor couleur(40, 90, teinte++ % 250);
            const QPixmap peint = Symboles::teinte(nom, t.cote, couleur, t.ratio);
            // Checked apart from the pixels: the reference image leaves its ratio at 1, and the
            // equality of QImage does not look at the ratio.
            EXPECT_EQ(peint.devicePixelRatio(), t.ratio);
            EXPECT_EQ(peint.toImage(), commeSonIcone(nom, t.cote, couleur, t.ratio));
        }
    };
    comparer(QStringLiteral("gearshape"));
    // qWaitFor keeps the event loop running while it polls, for ten seconds at most. On a timeout
    // the test stops here, before any comparison that needs the drawings parsed.
    ASSERT_TRUE(QTest::qWaitFor(Symboles::preparationFinie, 10000));
    for (const QString& nom : Symboles::nomsSysteme())
        comparer(nom);
}

TEST(TheSymbolTable, hasACompiledInFallbackThatDrawsForEveryName)
{
    const QStringList noms = Symboles::nomsSysteme();
    // An empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(noms.isEmpty());
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_TRUE(Symboles::nomFreedesktop(nom).endsWith(QStringLiteral("-symbolic")));
        // At the pixel ratio asked, whatever the screen's.
        const QImage image = Symboles::iconeDeSecours(nom).pixmap(QSize(16, 16), 1.0).toImage();
        ASSERT_EQ(QSize(16, 16), image.size());
        // More than 8 of the 256 pixels must be at full alpha, which rules out an empty drawing
        // and one made only of translucent fills.
        EXPECT_GT(pixelsOpaques(image), 8);
    }
}

TEST(TheSymbolTable, mapsSystemNamesToFreedesktopNamesAndKnowsNoOthers)
{
    EXPECT_EQ(QStringLiteral("window-close-symbolic"), Symboles::nomFreedesktop(QStringLiteral("xmark")));
    EXPECT_EQ(QStringLiteral("dialog-warning-symbolic"),
        Symboles::nomFreedesktop(QStringLiteral("exclamationmark.triangle.fill")));
    // An unknown name gives an empty name, a null icon and a null pixmap, never a substitute
    // drawing.
    EXPECT_TRUE(Symboles::nomFreedesktop(QStringLiteral("no.such.symbol")).isEmpty());
    EXPECT_TRUE(Symboles::icone(QStringLiteral("no.such.symbol")).isNull());
    EXPECT_TRUE(Symboles::teinte(QStringLiteral("no.such.symbol"), 16, Qt::red).isNull());
}

TEST(ATintedSymbol, isDrawnInTheOneColourAtTheRequestedSizeAndRatio)
{
    const QColor orange(168, 80, 12);
    const QPixmap pixmap = Symboles::teinte(QStringLiteral("creditcard"), 12, orange, 2.0);
    // 12 points at two pixels a point make 24 pixels a side.
    EXPECT_EQ(QSize(24, 24), pixmap.size());
    EXPECT_EQ(2.0, pixmap.devicePixelRatio());
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaques = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Partly transparent pixels, such as those of soft edges, are passed over, because
            // their stored colour may be rounded. The opaque ones must match exactly.
            if (c.alpha() == 255) {
                ++opaques;
                EXPECT_TRUE(memeCouleur(orange, c, 0));
            }
        }
    // Without this count, an image with no opaque pixel would pass the loop with no colour
    // compared.
    EXPECT_GT(opaques, 20);
}

TEST(ATintedIcon, isDrawnInItsOneColourAtEverySizeAndFadedWhenDisabled)
{
    const QColor vert(47, 181, 52);
    const QIcon icone = Symboles::icone(QStringLiteral("magnifyingglass"), vert);
    ASSERT_FALSE(icone.isNull());
    for (const int cote : {12, 16, 24}) {
        SCOPED_TRACE(cote);
        const QImage image = icone.pixmap(QSize(cote, cote), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(QSize(cote, cote), image.size());
        int opaques = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255) {
                    ++opaques;
                    EXPECT_TRUE(memeCouleur(vert, image.pixelColor(x, y), 0));
                }
        EXPECT_GT(opaques, 4);
        // The same icon at the same size, asked in the Disabled mode: no pixel may keep full
        // alpha, where the normal image had more than 4.
        const QImage inactive = icone.pixmap(QSize(cote, cote), 1.0, QIcon::Disabled).toImage();
        int opaquesInactifs = 0;
        for (int y = 0; y < inactive.height(); ++y)
            for (int x = 0; x < inactive.width(); ++x)
                opaquesInactifs += inactive.pixelColor(x, y).alpha() == 255 ? 1 : 0;
        EXPECT_EQ(0, opaquesInactifs);
    }
    EXPECT_TRUE(Symboles::icone(QStringLiteral("no.such.symbol"), vert).isNull());
}

// Asked again and again at a repaint, in turn with other colours, sizes and ratios, each symbol
// keeps its own.
TEST(ATintedSymbol, comesBackInTheColourSizeAndRatioAskedEachTime)
{
    // Each later row differs from the first in one input only: the colour, its alpha, the size,
    // the ratio, then the name. A memo whose key left one of them out would hand back the image of
    // another row.
    const struct {
        const char* nom;
        int cote;
        QColor couleur;
        qreal ratio;
    } cas[] = {
        {"questionmark.folder", 20, QColor(30, 120, 40), 1.0},
        {"questionmark.folder", 20, QColor(200, 30, 30), 1.0},
        {"questionmark.folder", 20, QColor(30, 120, 40, 90), 1.0},
        {"questionmark.folder", 16, QColor(30, 120, 40), 1.0},
        {"questionmark.folder", 20, QColor(30, 120, 40), 2.0},
        {"photo", 20, QColor(30, 120, 40), 1.0},
    };
    // Images of the first round in the order of cas, so that the same i finds the case and its
    // image in the second round.
    QList<QImage> premieres;
    for (int tour = 0; tour < 2; ++tour) {
        for (qsizetype i = 0; i < std::ssize(cas); ++i) {
            const auto& c = cas[i];
            SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(c.cote) + " "
                + c.couleur.name(QColor::HexArgb).toStdString() + " " + std::to_string(c.ratio) + " round "
                + std::to_string(tour));
            const QPixmap pixmap = Symboles::teinte(QString::fromLatin1(c.nom), c.cote, c.couleur, c.ratio);
            EXPECT_EQ(pixmap.size(), QSize(qRound(c.cote * c.ratio), qRound(c.cote * c.ratio)));
            EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            int pleins = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // A pixel wholly covered by the symbol carries the alpha of the colour itself:
                    // 90 in the third row, 255 in the others.
                    if (pixel.alpha() == c.couleur.alpha()) {
                        ++pleins;
                        // The margin allows for premultiplied storage. At alpha 90 a green of 120
                        // is kept as 42 (120 × 90 / 255), which reads back as 119.
                        EXPECT_TRUE(memeCouleur(QColor(c.couleur.rgb()), QColor(pixel.rgb()), 3));
                    }
                }
            EXPECT_GT(pleins, 8);
            if (tour == 0)
                premieres << image;
            else
                EXPECT_EQ(image, premieres.at(i));
        }
    }
}
