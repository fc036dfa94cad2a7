// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/CibleDuDepot.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/MainWindow/RootView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double margeExterieure = 8;
constexpr double rayon = 16;
constexpr double trait = 3;
// Padding on all four sides of the capsule's content, hence counted twice in both its width and
// its height.
constexpr double margeDuLibelle = 20;
constexpr double ecartDuSymbole = 8;

QFont policeDuLibelle()
{
    return police(StyleDeTexte::title2, QFont::Medium);
}

} // namespace

CibleDuDepot::CibleDuDepot(RootView& etatDonne, Horloge& horlogeDonnee, QWidget& contenuDonne)
    : QWidget(&contenuDonne), etat(etatDonne), horloge(horlogeDonnee), contenu(contenuDonne)
{
    setObjectName(u"cibleDuDepot"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The overlay is a plain child of the content, so it watches the content's resize events to
    // keep covering it.
    contenu.installEventFilter(this);
    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        if (champ == RootView::Champ::isTargetedForDrop)
            suivre();
    });
    // The signal only reports later changes; this call sets the visibility for the state as it is
    // now.
    suivre();
}

QColor CibleDuDepot::vert() const
{
    return apparenceDe(this) == Apparence::sombre ? QColor(47, 181, 52) : QColor(15, 127, 18);
}

QColor CibleDuDepot::remplissage() const
{
    QColor c = vert();
    c.setAlphaF(apparenceDe(this) == Apparence::sombre ? 0.20f : 0.13f);
    return c;
}

QRectF CibleDuDepot::cadre() const
{
    return QRectF(rect()).adjusted(margeExterieure, margeExterieure, -margeExterieure, -margeExterieure);
}

QString CibleDuDepot::texte() const
{
    return traduire(u"Déposez vos photos ici"_s);
}

// Sized from the label's font: a square symbol as high as the text, the gap, the text, then the
// padding. With a font height of 20 and a text 180 wide, that gives 20 + 8 + 180 + 40 = 248 by 60.
QRectF CibleDuDepot::capsule() const
{
    const QFontMetricsF mesures(policeDuLibelle());
    const double cote = mesures.height();
    const QSizeF taille(
        cote + ecartDuSymbole + mesures.horizontalAdvance(texte()) + 2 * margeDuLibelle, cote + 2 * margeDuLibelle);
    QRectF r(QPointF(0, 0), taille);
    r.moveCenter(cadre().center());
    return r;
}

// Runs at construction and when the targeted flag changes, so the age of an internal drag is
// judged at those moments only, not while the overlay stays up. Geometry and stacking are settled
// before showing, so that it appears at the content's size and above its siblings.
void CibleDuDepot::suivre()
{
    const bool montrer = etat.isTargetedForDrop() && !DepartDuGlisser::glissementInterneRecent(horloge);
    if (montrer) {
        setGeometry(contenu.rect());
        raise();
    }
    setVisible(montrer);
}

bool CibleDuDepot::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == &contenu && evenement->type() == QEvent::Resize)
        setGeometry(contenu.rect());
    // The event is only observed: the base class's answer lets the content handle its own resize.
    return QWidget::eventFilter(objet, evenement);
}

void CibleDuDepot::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF zone = cadre();
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(remplissage());
    peintre.drawRoundedRect(zone, rayon, rayon);
    // The stroke inside the edge.
    QPen crayon(vert(), trait);
    // Qt counts dashes in pen widths, so dividing by the stroke of 3 gives dashes of 10 and gaps
    // of 6.
    crayon.setDashPattern({10.0 / trait, 6.0 / trait});
    crayon.setMiterLimit(10);
    peintre.setPen(crayon);
    peintre.setBrush(Qt::NoBrush);
    const double demi = trait / 2;
    // A pen is centred on its path: moving the path in by 1.5 and cutting the radius to 14.5 puts
    // the stroke's outer edge on the fill's edge, corners included.
    peintre.drawRoundedRect(zone.adjusted(demi, demi, -demi, -demi), rayon - demi, rayon - demi);

    // The invitation on its capsule.
    const QRectF c = capsule();
    const bool sombre = apparenceDe(this) == Apparence::sombre;
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(sombre ? QColor(Qt::black) : QColor(Qt::white));
    peintre.drawRoundedRect(c, c.height() / 2, c.height() / 2);
    const QColor encre = sombre ? QColor(Qt::white) : QColor(Qt::black);
    const QFont f = policeDuLibelle();
    const QFontMetricsF mesures(f);
    const int cote = int(mesures.height());
    const QPointF origine(c.left() + margeDuLibelle, c.top() + margeDuLibelle);
    peintre.drawPixmap(origine, Symboles::teinte(u"photo.badge.plus"_s, cote, encre, devicePixelRatioF()));
    peintre.setFont(f);
    peintre.setPen(encre);
    // The rectangle is wider than the room left in the capsule, which is harmless with left
    // alignment and keeps rounding from clipping the text.
    peintre.drawText(QRectF(origine.x() + cote + ecartDuSymbole, origine.y(), c.width(), cote),
        Qt::AlignLeft | Qt::AlignVCenter, texte());
}
