// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DelegueDeLaColonne.h"

#include "Models/Formats/Formats.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/PeintureEnBandes.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Tags/CouleursDeTag.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

using Genre = EntreeDeColonne::Genre;

constexpr int margeH = 8;
constexpr int margeLigne = 6;
constexpr int largeurDuSymbole = 17;
constexpr int espacement = 8;

QFont policeDesLignes()
{
    return police(StyleDeTexte::callout);
}

QFont policeDesEnTetes()
{
    return police(StyleDeTexte::caption2, QFont::DemiBold);
}

// The line height of a font, measured once per font rather than at each row laid out (the column
// lays all its rows out again when a count changes). The table lives to the end of the process
// (no font outlives the application object). Main thread.
int hauteurDe(const QFont& police)
{
    static auto* const hauteurs = new QHash<QFont, int>;
    auto trouvee = hauteurs->constFind(police);
    if (trouvee == hauteurs->cend()) {
        if (hauteurs->size() >= 16)
            hauteurs->clear();
        trouvee = hauteurs->insert(police, QFontMetrics(police).height());
    }
    return *trouvee;
}

// The line the keyboard is on, while the keyboard brought the focus to the list (as the kit's
// controls show theirs): the kit's ring round it.
void peindreLeFocus(QPainter* peintre, const QStyleOptionViewItem& option, const QRect& forme)
{
    if ((option.state & QStyle::State_HasFocus) == 0 || option.widget == nullptr || !focusAuClavier(*option.widget))
        return;
    tracerAnneau(*peintre, QRectF(forme), DelegueDeLaColonne::rayon, couleurDeFocus(*option.widget));
}

qreal ratioDe(const QPainter* peintre)
{
    return peintre->device() != nullptr ? peintre->device()->devicePixelRatioF() : 1.0;
}

} // namespace

QRect DelegueDeLaColonne::rectDuChevron(const QRect& ligne)
{
    return {ligne.right() - margeH - coteDesBoutons + 1, ligne.bottom() - 3 - coteDesBoutons + 1, coteDesBoutons,
        coteDesBoutons};
}

QRect DelegueDeLaColonne::rectDuPlus(const QRect& ligne)
{
    return rectDuChevron(ligne).translated(-(coteDesBoutons + 6), 0);
}

QString DelegueDeLaColonne::texteDuCompte(qint64 compte)
{
    return compte >= 1 ? nombreFormate(compte) : QString();
}

void DelegueDeLaColonne::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto genre = Genre(index.data(ModeleDeLaColonne::roleGenre).toInt());
    const QRect r = option.rect;
    const QColor secondaire = Palette::texteSecondaire(option.palette);
    const QColor accent = Palette::couleur(CouleurDePalette::accent, option.widget);
    const qreal ratio = ratioDe(p);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    if (genre == Genre::indication) {
        p->setFont(police(StyleDeTexte::caption));
        p->setPen(secondaire);
        p->drawText(r.adjusted(margeH, 4, -margeH, -4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
            index.data().toString());
        p->restore();
        return;
    }

    if (genre == Genre::enTete) {
        const QRect chevron = rectDuChevron(r);
        int droite = chevron.left() - 6;
        // The + is a button of the column over this place (its tooltip and name are its own).
        if (index.data(ModeleDeLaColonne::roleAvecPlus).toBool())
            droite = rectDuPlus(r).left() - 6;
        p->save();
        p->translate(QRectF(chevron).center());
        if (index.data(ModeleDeLaColonne::roleReplie).toBool())
            p->rotate(-90);
        p->drawPixmap(QRect(-6, -6, 12, 12), Symboles::teinte(QStringLiteral("chevron.down"), 12, secondaire, ratio));
        p->restore();
        p->setFont(policeDesEnTetes());
        p->setPen(secondaire);
        const QRect texte(r.left() + margeH, chevron.top(), droite - r.left() - margeH, chevron.height());
        p->drawText(texte, Qt::AlignLeft | Qt::AlignVCenter,
            p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, texte.width()));
        // Round the title and the chevron, not the room above them.
        peindreLeFocus(p, option, QRect(r.left(), chevron.top() - 3, r.width(), chevron.height() + 6));
        p->restore();
        return;
    }

    const bool selectionnee = index.data(ModeleDeLaColonne::roleSelectionnee).toBool();
    const QVariant brute = index.data(ModeleDeLaColonne::roleCouleurDeTag);
    const std::optional<QColor> couleurDuTag
        = brute.isValid() ? std::optional(couleur(CouleurDeTag(brute.toInt()))) : std::nullopt;
    QPainterPath forme;
    forme.addRoundedRect(QRectF(r).adjusted(0.75, 0.75, -0.75, -0.75), rayon, rayon);
    // An anti-aliased shape the row's height: a band of rows at a time, it stays on the main
    // thread (see PeintureEnBandes).
    const bool survolee = index.data(ModeleDeLaColonne::roleSurvolee).toBool();
    if (selectionnee || (option.state & QStyle::State_MouseOver) || survolee) {
        PeintureEnBandes::peindre(*p, QRectF(r), [&] {
            if (selectionnee)
                p->fillPath(forme, Palette::couleur(CouleurDePalette::accentDoux, option.widget));
            else if (option.state & QStyle::State_MouseOver)
                p->fillPath(forme, Palette::couleur(CouleurDePalette::accentSurvol, option.widget));
            if (survolee)
                p->strokePath(forme, QPen(accent, 1.5));
        });
    }
    peindreLeFocus(p, option, r);

    const QRect contenu = r.adjusted(margeH, margeLigne, -margeH, -margeLigne);
    const QColor couleurDuSymbole = couleurDuTag ? *couleurDuTag : (selectionnee ? accent : secondaire);
    const int cote = qMin(16, contenu.height());
    const QRect symbole(
        contenu.left() + (largeurDuSymbole - cote) / 2, contenu.center().y() - cote / 2 + 1, cote, cote);
    p->drawPixmap(symbole,
        Symboles::teinte(index.data(ModeleDeLaColonne::roleSymbole).toString(), cote, couleurDuSymbole, ratio));

    p->setFont(policeDesLignes());
    int droite = contenu.right();
    const qint64 compte = index.data(ModeleDeLaColonne::roleCompte).toLongLong();
    if (const QString texte = texteDuCompte(compte); !texte.isEmpty()) {
        const int largeur = p->fontMetrics().horizontalAdvance(texte);
        p->setPen(selectionnee ? accent : secondaire);
        p->drawText(QRect(droite - largeur + 1, contenu.top(), largeur, contenu.height()),
            Qt::AlignRight | Qt::AlignVCenter, texte);
        droite -= largeur + espacement;
    }
    const int gauche = contenu.left() + largeurDuSymbole + espacement;
    const QRect titre(gauche, contenu.top(), qMax(0, droite - gauche + 1), contenu.height());
    p->setPen(selectionnee ? accent : (couleurDuTag ? *couleurDuTag : Palette::textePrincipal(option.palette)));
    p->drawText(titre, Qt::AlignLeft | Qt::AlignVCenter,
        p->fontMetrics().elidedText(index.data().toString(), Qt::ElideMiddle, titre.width()));
    p->restore();
}

QSize DelegueDeLaColonne::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto genre = Genre(index.data(ModeleDeLaColonne::roleGenre).toInt());
    const int largeur = option.rect.width() > 0 ? option.rect.width() : 200;
    switch (genre) {
    case Genre::enTete: return {largeur, 14 + qMax(coteDesBoutons, hauteurDe(policeDesEnTetes())) + 3};
    case Genre::indication: {
        const QFontMetrics mesures(police(StyleDeTexte::caption));
        const QRect texte
            = mesures.boundingRect(QRect(0, 0, largeur - 2 * margeH, 1000), Qt::TextWordWrap, index.data().toString());
        return {largeur, texte.height() + 8};
    }
    case Genre::ligne: break;
    }
    return {largeur, hauteurDe(policeDesLignes()) + 2 * margeLigne};
}
