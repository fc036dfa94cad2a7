// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the seven photos of the tutorial's demo library: stylised scenes after the photos' names
// and captions, painted with QPainter from fixed numbers only, so that every build makes the same
// pictures. Plain JPEG files: no EXIF, IPTC or XMP.
//   pictavo-demo-photos <output folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QStringList>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cstdint>
#include <functional>

namespace {

// A small generator of our own: the standard distributions differ between libraries.
class Hasard {
public:
    // The seed is the whole state: the same seed gives the same series. Each scene makes a
    // generator with its own seed, so its draws do not depend on the other scenes.
    explicit Hasard(std::uint32_t graine) : etat(graine) {}
    double suivant() // in [0, 1)
    {
        // Unsigned arithmetic wraps modulo 2^32, which the series relies on.
        etat = etat * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, as the low bits of such a generator repeat quickly. The largest
        // result is 16777215 / 16777216, so 1 is not reached.
        return static_cast<double>(etat >> 8) / static_cast<double>(1u << 24);
    }
    // Takes one draw per call: a draw added to or removed from a scene shifts all the later ones
    // of that scene.
    double entre(double a, double b) { return a + (b - a) * suivant(); }

private:
    std::uint32_t etat;
};

// Positions run from 0 at the top of `zone` to 1 at its bottom.
void ciel(QPainter& p, const QRectF& zone, std::initializer_list<std::pair<double, QColor>> arrets)
{
    QLinearGradient degrade(zone.topLeft(), zone.bottomLeft());
    for (const auto& [position, couleur] : arrets)
        degrade.setColorAt(position, couleur);
    p.fillRect(zone, degrade);
}

// Paints a halo three times as wide as the disc, then the disc over it. The painter is left
// without a pen and with the disc's colour as its brush.
void soleil(QPainter& p, QPointF centre, double rayon, QColor couleur)
{
    QRadialGradient halo(centre, rayon * 3);
    halo.setColorAt(0, couleur);
    // The rim has the same colour at zero opacity, so the halo fades out into the sky behind it.
    QColor bord = couleur;
    bord.setAlpha(0);
    halo.setColorAt(1, bord);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, rayon * 3, rayon * 3);
    p.setBrush(couleur.lighter(115));
    p.drawEllipse(centre, rayon, rayon);
}

// A standing figure, feet at `pieds`, `taille` high.
void silhouette(QPainter& p, QPointF pieds, double taille, QColor couleur, double bras = 0)
{
    // Every measure is a share of `taille`, so the figure scales as a whole.
    p.setPen(QPen(couleur, taille * 0.09, Qt::SolidLine, Qt::RoundCap));
    const QPointF hanches = pieds - QPointF(0, taille * 0.45);
    const QPointF epaules = pieds - QPointF(0, taille * 0.78);
    p.drawLine(hanches, pieds + QPointF(-taille * 0.1, 0));
    p.drawLine(hanches, pieds + QPointF(taille * 0.1, 0));
    p.drawLine(hanches, epaules);
    p.drawLine(epaules, epaules + QPointF(-taille * 0.18, taille * 0.3));
    // `bras` moves this hand from hanging (0) to raised (1). At `taille` 230 it goes from 57.5
    // pixels below the shoulders to 23 above them.
    p.drawLine(epaules, epaules + QPointF(taille * 0.2, -taille * 0.1 * bras + taille * 0.25 * (1 - bras)));
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    // The head's centre is at 0.78 + 0.12 = 0.90 of the height and its half-height is 0.10, so its
    // top is at `taille`.
    p.drawEllipse(epaules - QPointF(0, taille * 0.12), taille * 0.09, taille * 0.1);
}

// Stalks are rooted in the lower 60 % of `champ`, but their tips can pass its upper edge: a root
// at 0.4 of the height with a stalk of nearly 0.6 ends almost 0.2 above it.
void canne(QPainter& p, Hasard& h, const QRectF& champ, int tiges, QColor couleur, double brulee)
{
    for (int i = 0; i < tiges; ++i) {
        const double x = h.entre(champ.left(), champ.right());
        const double base = h.entre(champ.top() + champ.height() * 0.4, champ.bottom());
        const double hauteur = h.entre(0.25, 0.6) * champ.height();
        QColor c = couleur;
        // `darker` takes a percentage, and 100 leaves the colour as it is. With `brulee` at 0.4
        // the factor goes from 100 to 159, with 1 up to 249.
        c = c.darker(static_cast<int>(100 + brulee * h.entre(0, 150)));
        p.setPen(QPen(c, h.entre(2, 5)));
        const double penche = h.entre(-0.15, 0.15) * hauteur;
        p.drawLine(QPointF(x, base), QPointF(x + penche, base - hauteur));
        p.drawLine(QPointF(x + penche, base - hauteur),
            QPointF(x + penche + h.entre(-30, 30), base - hauteur + h.entre(10, 40)));
    }
}

void brulage(QPainter& p, const QSizeF& t)
{
    Hasard h(1);
    const double horizon = t.height() * 0.58;
    ciel(p, {0, 0, t.width(), horizon},
        {{0, QColor(58, 38, 92)}, {0.55, QColor(214, 96, 58)}, {1, QColor(250, 180, 90)}});
    soleil(p, {t.width() * 0.72, horizon - 40}, 34, QColor(255, 200, 120));
    // Painted after the sun, so the ground cuts the halo off at the horizon: the halo reaches 102
    // pixels and its centre is only 40 above that line.
    p.fillRect(QRectF(0, horizon, t.width(), t.height() - horizon), QColor(48, 40, 28));
    // Smoke rising over the plantation.
    for (int i = 0; i < 90; ++i) {
        // The drift to the right grows with `i`, up to 222.5 pixels for the last puff.
        const double x = h.entre(t.width() * 0.15, t.width() * 0.6) + i * 2.5;
        const double y = h.entre(horizon * 0.2, horizon);
        QColor fumee(110, 100, 105, static_cast<int>(h.entre(25, 70)));
        p.setPen(Qt::NoPen);
        p.setBrush(fumee);
        p.drawEllipse(QPointF(x, y), h.entre(40, 120), h.entre(30, 80));
    }
    // The fire line.
    for (int i = 0; i < 160; ++i) {
        const double x = h.entre(t.width() * 0.1, t.width() * 0.75);
        const double y = horizon + h.entre(10, 90);
        QPainterPath flamme;
        const double haut = h.entre(40, 160);
        flamme.moveTo(x - 14, y);
        // Two curves rise from a base 28 pixels wide to one tip, which leans by up to 10 pixels.
        // There is no outline, since the smoke loop left the painter without a pen.
        flamme.quadTo(x - 6, y - haut * 0.6, x + h.entre(-10, 10), y - haut);
        flamme.quadTo(x + 8, y - haut * 0.5, x + 14, y);
        flamme.closeSubpath();
        p.setBrush(QColor(255, static_cast<int>(h.entre(90, 200)), 40, 200));
        p.drawPath(flamme);
    }
    // Drawn after the flames, so that the canes stand in front of them.
    canne(p, h, {0, horizon + 60, t.width(), t.height() - horizon - 60}, 700, QColor(120, 120, 50), 0.4);
    silhouette(p, {t.width() * 0.84, t.height() * 0.9}, 230, QColor(20, 14, 10), 1);
}

void beaumesnil(QPainter& p, const QSizeF& t)
{
    Hasard h(2);
    const double horizon = t.height() * 0.45;
    ciel(p, {0, 0, t.width(), horizon}, {{0, QColor(120, 170, 225)}, {1, QColor(215, 230, 240)}});
    p.fillRect(QRectF(0, horizon, t.width(), t.height() - horizon), QColor(90, 140, 70));
    // On the 1200 by 1500 image this is 912 by 300 pixels from (144, 375), with its foot on the
    // horizon at 675.
    const QRectF facade(t.width() * 0.12, horizon - t.height() * 0.2, t.width() * 0.76, t.height() * 0.2);
    // Roof, then brick and stone.
    QPainterPath toit;
    // The path stays open; filling closes it along the top of the facade.
    toit.moveTo(facade.left() - 10, facade.top());
    toit.lineTo(facade.left() + 60, facade.top() - 110);
    toit.lineTo(facade.right() - 60, facade.top() - 110);
    toit.lineTo(facade.right() + 10, facade.top());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 66, 80));
    p.drawPath(toit);
    p.fillRect(facade, QColor(170, 80, 60));
    for (int c = 0; c < 9; ++c) {
        // Nine bays about 100 pixels apart. The last one runs from about 968 to 1028, inside the
        // facade's right edge at 1056.
        const double x = facade.left() + 30 + c * (facade.width() - 60) / 8.5;
        p.fillRect(QRectF(x - 8, facade.top(), 16 + 44, facade.height()), QColor(225, 215, 190));
        p.fillRect(QRectF(x + 8, facade.top() + 30, 28, 70), QColor(40, 50, 70));
        p.fillRect(QRectF(x + 8, facade.top() + 160, 28, 70), QColor(40, 50, 70));
    }
    // The moat, with the reflection.
    const QRectF douves(0, horizon + 30, t.width(), t.height() * 0.28);
    p.fillRect(douves, QColor(60, 90, 100));
    p.save();
    p.setOpacity(0.35);
    // With the flip that follows, y becomes 2 * 705 - y, a mirror about the moat's upper edge at
    // 705. A wall drawn from 405 to 705 thus shows between 705 and 1005.
    p.translate(0, 2 * (horizon + 30));
    p.scale(1, -1);
    p.fillRect(
        QRectF(facade.left(), horizon + 30 - facade.height(), facade.width(), facade.height()), QColor(170, 80, 60));
    // Brings back full opacity and the upright axes for the ripples and the hedges.
    p.restore();
    for (int i = 0; i < 60; ++i) {
        p.setPen(QPen(QColor(200, 220, 230, 80), 2));
        const double y = h.entre(douves.top(), douves.bottom());
        const double x = h.entre(0, t.width());
        p.drawLine(QPointF(x, y), QPointF(x + h.entre(30, 120), y));
    }
    // The garden's clipped hedges.
    for (int i = 0; i < 12; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 50));
        // Twelve hedges need eleven steps, from 40 to the width minus 40.
        p.drawEllipse(QPointF(40 + i * (t.width() - 80) / 11, douves.bottom() + 120), 40, 55);
    }
}

void capNord(QPainter& p, const QSizeF& t)
{
    Hasard h(3);
    const double horizon = t.height() * 0.55;
    ciel(p, {0, 0, t.width(), horizon},
        {{0, QColor(70, 90, 150)}, {0.7, QColor(240, 170, 120)}, {1, QColor(255, 210, 150)}});
    soleil(p, {t.width() * 0.3, horizon - 60}, 40, QColor(255, 225, 160));
    p.fillRect(QRectF(0, horizon, t.width(), t.height() - horizon), QColor(50, 70, 100));
    for (int i = 0; i < 120; ++i) {
        p.setPen(QPen(QColor(255, 200, 140, static_cast<int>(h.entre(40, 140))), 3));
        const double y = h.entre(horizon, t.height());
        // The glints spread towards the viewer: 60 pixels to either side at the horizon, 262.5 at
        // the bottom of an image 1500 high.
        const double x = t.width() * 0.3 + h.entre(-60, 60) * (1 + (y - horizon) / 200);
        p.drawLine(QPointF(x, y), QPointF(x + h.entre(20, 70), y));
    }
    // The cliff plateau and its globe.
    QPainterPath falaise;
    // Painted over the sea, so the cliff hides the glints that reach it.
    falaise.moveTo(t.width() * 0.45, t.height());
    falaise.lineTo(t.width() * 0.5, horizon - 40);
    falaise.lineTo(t.width(), horizon - 90);
    falaise.lineTo(t.width(), t.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 38, 40));
    p.drawPath(falaise);
    p.setPen(QPen(QColor(30, 26, 28), 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(t.width() * 0.78, horizon - 190), 60, 60);
    // Starts at the ring's lowest point, 190 - 60 = 130 above the horizon.
    p.drawLine(QPointF(t.width() * 0.78, horizon - 130), QPointF(t.width() * 0.78, horizon - 80));
}

void icebergs(QPainter& p, const QSizeF& t)
{
    Hasard h(4);
    const double horizon = t.height() * 0.42;
    ciel(p, {0, 0, t.width(), horizon}, {{0, QColor(120, 125, 135)}, {1, QColor(175, 180, 185)}});
    p.fillRect(QRectF(0, horizon, t.width(), t.height() - horizon), QColor(25, 40, 55));
    p.setBrush(QColor(70, 75, 85));
    p.setPen(Qt::NoPen);
    QPainterPath montagnes;
    montagnes.moveTo(0, horizon);
    // Eleven points span the width from edge to edge. The path begins and ends on the horizon,
    // which gives the range a flat foot.
    for (int i = 0; i <= 10; ++i)
        montagnes.lineTo(i * t.width() / 10, horizon - h.entre(40, 160));
    montagnes.lineTo(t.width(), horizon);
    p.drawPath(montagnes);
    // Goes from far to near: each berg sits lower and is larger, with `l` from 60 to 340, so the
    // nearer ones cover those behind.
    for (int i = 0; i < 9; ++i) {
        const double y = horizon + 40 + i * (t.height() - horizon) / 9.5;
        const double x = h.entre(0, t.width());
        const double l = 60 + i * 35.0;
        QPolygonF bloc;
        bloc << QPointF(x - l, y) << QPointF(x - l * 0.6, y - l * h.entre(0.4, 0.9))
             << QPointF(x, y - l * h.entre(0.6, 1.1)) << QPointF(x + l * 0.5, y - l * h.entre(0.3, 0.7))
             << QPointF(x + l, y);
        p.setBrush(QColor(235, 245, 250));
        p.drawPolygon(bloc);
        QPolygonF ombre;
        // Stays inside the berg: the shadow's edge is at 0.5 and 0.25 of `l` where the outline is
        // at least at 0.6 and 0.3.
        ombre << QPointF(x, y - l * 0.5) << QPointF(x + l, y) << QPointF(x, y);
        p.setBrush(QColor(140, 190, 220, 170));
        p.drawPolygon(ombre);
        p.setBrush(QColor(120, 170, 200, 120));
        p.drawEllipse(QPointF(x, y + 6), l, 10);
    }
}

void canneASucre(QPainter& p, const QSizeF& t)
{
    Hasard h(5);
    const double horizon = t.height() * 0.4;
    ciel(p, {0, 0, t.width(), horizon}, {{0, QColor(150, 170, 200)}, {1, QColor(250, 205, 160)}});
    soleil(p, {t.width() * 0.2, horizon - 20}, 30, QColor(255, 220, 170));
    p.fillRect(QRectF(0, horizon, t.width(), t.height() - horizon), QColor(60, 50, 40));
    // The figure comes after the canes, so none of them crosses it.
    canne(p, h, {0, horizon - 60, t.width(), t.height() - horizon + 60}, 900, QColor(110, 100, 60), 1);
    silhouette(p, {t.width() * 0.55, t.height() * 0.86}, 520, QColor(35, 25, 20), 1);
    // The machete.
    p.setPen(QPen(QColor(190, 190, 195), 14, Qt::SolidLine, Qt::RoundCap));
    const QPointF main(t.width() * 0.55 + 104, t.height() * 0.86 - 0.78 * 520 + 52);
    p.drawLine(main, main + QPointF(120, -90));
}

void castellers(QPainter& p, const QSizeF& t)
{
    Hasard h(6);
    p.fillRect(QRectF(0, 0, t.width(), t.height()), QColor(205, 180, 140));
    // The square's facades.
    for (int i = 0; i < 6; ++i) {
        const double x = i * t.width() / 6;
        // Each front leaves 10 pixels free on both sides, where the background shows as a gap.
        p.fillRect(QRectF(x + 10, 0, t.width() / 6 - 20, t.height() * 0.5), QColor(185, 150, 110));
        for (int e = 0; e < 4; ++e)
            p.fillRect(QRectF(x + 60, 60 + e * 170, 80, 110), QColor(70, 60, 60));
    }
    // The crowd.
    for (int i = 0; i < 600; ++i) {
        const double x = h.entre(0, t.width());
        const double y = h.entre(t.height() * 0.62, t.height());
        p.setPen(Qt::NoPen);
        // The upper bound is not reached, so the cast gives hues from 0 to 359.
        p.setBrush(QColor::fromHsv(static_cast<int>(h.entre(0, 360)), 120, static_cast<int>(h.entre(80, 200))));
        p.drawEllipse(QPointF(x, y), 22, 26);
    }
    // The tower: tiers of figures in white shirts and red sashes, narrowing upwards.
    const double base = t.height() * 0.8;
    // Figures per tier, from the ground up. The loop's count of 7 has to match this length.
    const int etages[] = {6, 5, 4, 3, 2, 2, 1};
    double y = base;
    for (int e = 0; e < 7; ++e) {
        const double taille = 150 - e * 8;
        const int nombre = etages[e];
        for (int i = 0; i < nombre; ++i) {
            // Centres the tier: six figures stand from -2.5 to 2.5 steps of 63 pixels around the
            // axis, and a lone one stands on it.
            const double x = t.width() / 2 + (i - (nombre - 1) / 2.0) * taille * 0.42;
            silhouette(p, {x, y}, taille, QColor(245, 245, 240), 1);
            p.setPen(QPen(QColor(200, 30, 40), taille * 0.08));
            // The sash lies at 0.47 of the height, just above the hips that `silhouette` puts at
            // 0.45.
            p.drawLine(QPointF(x - taille * 0.06, y - taille * 0.47), QPointF(x + taille * 0.06, y - taille * 0.47));
        }
        // The next tier's feet go at 0.82 of this one's height, a little above the shoulders at
        // 0.78. The first step is 123 pixels, and the steps shrink with `taille`.
        y -= taille * 0.82;
    }
}

void sternes(QPainter& p, const QSizeF& t)
{
    Hasard h(7);
    const double horizon = t.height() * 0.66;
    ciel(p, {0, 0, t.width(), horizon}, {{0, QColor(90, 150, 210)}, {1, QColor(200, 225, 240)}});
    p.fillRect(QRectF(0, horizon, t.width(), t.height() * 0.12), QColor(70, 120, 150));
    // Runs past the bottom edge, where the image clips it.
    p.fillRect(QRectF(0, horizon + t.height() * 0.12, t.width(), t.height()), QColor(220, 200, 160));
    for (int i = 0; i < 28; ++i) {
        const QPointF c(h.entre(60, t.width() - 60), h.entre(80, horizon - 60));
        const double e = h.entre(30, 90);
        QPainterPath oiseau;
        // `e` is half the wingspan. The wing tips and control points lie above `c`, so the two
        // arcs dip to meet at the body.
        oiseau.moveTo(c - QPointF(e, e * 0.25));
        oiseau.quadTo(c - QPointF(e * 0.4, e * 0.35), c);
        oiseau.quadTo(c + QPointF(e * 0.4, -e * 0.35), c + QPointF(e, -e * 0.25));
        p.setPen(QPen(QColor(250, 250, 250), e * 0.09, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(oiseau);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(c + QPointF(0, -e * 0.02), e * 0.07, e * 0.05);
    }
}

// Ties a picture's size in pixels to the function that paints it; `nom` becomes part of the file
// name.
struct Scene {
    const char* nom;
    QSize taille;
    std::function<void(QPainter&, const QSizeF&)> dessin;
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin when it is built.
    // No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString usage = QStringLiteral(
        "Usage: pictavo-demo-photos OUTPUT-FOLDER\n"
        "Draws the seven photos of the tutorial's demo library into OUTPUT-FOLDER (made when missing).\n"
        "\n"
        "Options:\n"
        "  -h, --help    print this help and exit\n");
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // The usage asked for, or an option not known, makes no folder.
    if (arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << usage;
        return 0;
    }
    // Help has been dealt with by now, so it wins wherever it stands. A folder whose name begins
    // with a dash has to be given as "./-name".
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'-')) {
            QTextStream(stderr) << "pictavo-demo-photos: unknown option '" << argument << "'\n" << usage;
            return 2;
        }
    }
    if (arguments.size() != 1) {
        QTextStream(stderr) << usage;
        return 2;
    }
    const QDir sortie(arguments.front());
    // Makes missing parents too, and succeeds when the folder is already there.
    if (!QDir().mkpath(sortie.path())) {
        QTextStream(stderr) << "pictavo-demo-photos: cannot make the folder " << sortie.path() << '\n';
        return 1;
    }
    const QSize paysage(1500, 1000), portrait(1200, 1500); // 3:2 and 4:5
    const Scene scenes[] = {
        {"brulage", paysage, brulage},
        {"beaumesnil", portrait, beaumesnil},
        {"cap-nord", portrait, capNord},
        {"icebergs", portrait, icebergs},
        {"canne-a-sucre", portrait, canneASucre},
        {"castellers", portrait, castellers},
        {"sternes", portrait, sternes},
    };
    for (const Scene& scene : scenes) {
        QImage image(scene.taille, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::black);
        {
            // The block ends the painter before the image is written. A new painter per scene also
            // means that no pen, brush or opacity carries over.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            scene.dessin(p, QSizeF(scene.taille));
        }
        const QString chemin = sortie.filePath(QStringLiteral("demo-%1.jpg").arg(QLatin1String(scene.nom)));
        QImageWriter ecrivain(chemin, "jpg");
        ecrivain.setQuality(88);
        ecrivain.setOptimizedWrite(true);
        // The first failure ends the run; the photos written before it stay in the folder.
        if (!ecrivain.write(image)) {
            QTextStream(stderr) << chemin << ": " << ecrivain.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}
