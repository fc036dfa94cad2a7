// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/DelegueDEchec.h"

#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Sheets/Travaux/ModeleDesEchecs.h"
#include "Views/Sheets/Travaux/Teintes.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
// Measures and paints one row of the failure list. sizeHint and paint both take their rectangles
// from disposer, so the height reserved for a row matches what is drawn in it as long as both work
// with the same width. The two fonts are built on first use and shared by measuring and painting,
// which keeps the measured wrapping true to the drawn text.
const QFont& policeDuNom()
{
    static const QFont f = police(StyleDeTexte::caption, QFont::Medium);
    return f;
}
const QFont& policeDuMessage()
{
    static const QFont f = police(StyleDeTexte::caption2);
    return f;
}
} // namespace

// Stacks the name over the message. QRect::bottom() is top + height - 1, so the first + 1 reaches
// the edge and the second leaves a one-pixel gap. With a name 14 high and a message 26 high, the
// name covers 7 to 20, the message 22 to 47, and the height is 47 + 1 + 7 + 4 = 59.
DelegueDEchec::Disposition DelegueDEchec::disposer(int largeur, const QString& message)
{
    // Kept at 1 or more so that a very narrow row still gives a valid wrapping width.
    const int interieur = std::max(1, largeur - 2 * marge);
    const QFontMetrics nom(policeDuNom());
    const QFontMetrics texte(policeDuMessage());
    Disposition d;
    d.nom = QRect(marge, marge, interieur, nom.height());
    const QRect mesure = texte.boundingRect(QRect(0, 0, interieur, 100000), Qt::TextWordWrap, message);
    // An empty message still takes the height of one line.
    d.message = QRect(marge, d.nom.bottom() + 1 + 1, interieur, std::max(texte.height(), mesure.height()));
    d.hauteur = d.message.bottom() + 1 + marge + ecart;
    return d;
}

QSize DelegueDEchec::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int largeur = option.rect.width();
    if (const auto* vue = qobject_cast<const QAbstractItemView*>(option.widget))
        largeur = vue->viewport()->width();
    const Disposition d = disposer(largeur, index.data(ModeleDesEchecs::roleMessage).toString());
    return {largeur, d.hauteur};
}

void DelegueDEchec::paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    const QString message = index.data(ModeleDesEchecs::roleMessage).toString();
    const Disposition d = disposer(option.rect.width(), message);
    peintre->save();
    peintre->setRenderHint(QPainter::Antialiasing);
    // The last `ecart` pixels of the row stay unpainted and form the gap before the next one.
    const QRectF fond(option.rect.x(), option.rect.y(), option.rect.width(), d.hauteur - ecart);
    QPainterPath chemin;
    chemin.addRoundedRect(fond, 6, 6);
    peintre->fillPath(chemin, Palette::avecAlpha(Palette::couleur(CouleurSysteme::orange), 0.09f));
    const QPoint origine = option.rect.topLeft();
    peintre->setFont(policeDuNom());
    peintre->setPen(couleurDeTeinte(Teinte::principale, widget));
    const QFontMetrics mesure(policeDuNom());
    peintre->drawText(d.nom.translated(origine), Qt::AlignLeft | Qt::AlignVCenter,
        mesure.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, d.nom.width()));
    peintre->setFont(policeDuMessage());
    peintre->setPen(couleurDeTeinte(Teinte::secondaire, widget));
    peintre->drawText(d.message.translated(origine), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, message);
    peintre->restore();
}
