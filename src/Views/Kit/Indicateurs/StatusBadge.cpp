// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Indicateurs/StatusBadge.h"

#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws a photo's state as a capsule holding a symbol and an optional label. The status and the
// compact flag are the only state: both setters store their value and call changer, and sizeHint
// and paintEvent then derive symbol, colours, label and margins afresh. Both measure the symbol
// from the widget's font, which the constructor therefore sets first.
QFont policeDuBadge()
{
    return police(StyleDeTexte::caption2, QFont::DemiBold);
}

} // namespace

StatusBadge::StatusBadge(PhotoStatus status, bool compact, QWidget* parent)
    : QWidget(parent), status_(status), compact_(compact)
{
    setFont(policeDuBadge());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    changer();
}

void StatusBadge::setStatus(PhotoStatus status)
{
    status_ = status;
    changer();
}

void StatusBadge::setCompact(bool compact)
{
    compact_ = compact;
    changer();
}

// The accessible name takes the full label even when compact, so a badge reduced to its symbol
// still has a name to read out. The margin and the label depend on the stored values, hence the
// new geometry along with the repaint.
void StatusBadge::changer()
{
    setAccessibleName(libelle(status_));
    updateGeometry();
    update();
}

QString StatusBadge::texte() const
{
    // An empty string stands for "no label": sizeHint and paintEvent test for it to drop the
    // label.
    return compact_ ? QString() : libelle(status_);
}

QString StatusBadge::symbole(PhotoStatus status)
{
    switch (status) {
    case PhotoStatus::aTraiter: return QStringLiteral("circle.dashed");
    case PhotoStatus::enAnalyse: return QStringLiteral("arrow.triangle.2.circlepath");
    case PhotoStatus::pret: return QStringLiteral("checkmark.circle.fill");
    case PhotoStatus::exportPartiel: return QStringLiteral("exclamationmark.arrow.circlepath");
    case PhotoStatus::exporte: return QStringLiteral("arrow.up.circle.fill");
    case PhotoStatus::erreur: return QStringLiteral("exclamationmark.triangle.fill");
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // that checks enumerations can point out a state added later.
    return {};
}

CouleurDePalette StatusBadge::couleurDuFond(PhotoStatus status)
{
    switch (status) {
    case PhotoStatus::aTraiter:
    case PhotoStatus::enAnalyse: return CouleurDePalette::badgeNeutre;
    case PhotoStatus::pret:
    case PhotoStatus::exporte: return CouleurDePalette::badgeVert;
    case PhotoStatus::exportPartiel:
    case PhotoStatus::erreur: return CouleurDePalette::badgeOrange;
    }
    return CouleurDePalette::badgeNeutre;
}

QSize StatusBadge::sizeHint() const
{
    const QFontMetrics fm(font());
    const int cote = coteDeSymbole(font());
    const QString t = texte();
    // With a 12-point symbol and a 40-point label the full badge is 12 + 4 + 40 + 2 × 7 = 70 wide;
    // compact, it is 12 + 2 × 4 = 20, without the spacing.
    const int contenu = t.isEmpty() ? cote : cote + espacement + fm.horizontalAdvance(t);
    return {contenu + 2 * margeHorizontale(), qMax(cote, fm.height()) + 2 * margeVerticale};
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // A radius of half the height rounds each end into a half circle.
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(capsule, Palette::couleur(couleurDuFond(status_), this));

    const QColor encre = Palette::couleur(CouleurDePalette::texteDeBadge, this);
    const int cote = coteDeSymbole(font());
    const int x = margeHorizontale();
    p.drawPixmap(x, (height() - cote) / 2, Symboles::teinte(symbole(status_), cote, encre, devicePixelRatioF()));
    const QString t = texte();
    if (!t.isEmpty()) {
        p.setPen(encre);
        p.drawText(QRect(x + cote + espacement, 0, width() - x - cote - espacement, height()),
            Qt::AlignLeft | Qt::AlignVCenter, t);
    }
}
