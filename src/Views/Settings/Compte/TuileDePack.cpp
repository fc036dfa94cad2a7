// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/TuileDePack.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "Views/Settings/Compte/TarifsDesPacks.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// Builds a button that paints its own frame and carries its content in child labels. The
// constructor decides once, from the pack it copies, which labels exist: those for the discount
// and the price per photo stay null without a value. Label colours are registered with one
// Coloriage and applied by the appearance follower, while paintEvent draws the frame and the
// button's state.
TuileDePack::TuileDePack(const CreditPack& pack, bool meilleurPrix, QWidget* parent)
    : QAbstractButton(parent), pack_(pack), meilleur(meilleurPrix),
      marque_(nouveauLibelle(
          meilleurPrix ? traduire(u"Meilleur prix"_s) : u" "_s, StyleDeTexte::caption2, QFont::DemiBold)),
      credits_(nouveauLibelle(nombreFormate(pack.credits), StyleDeTexte::title2, QFont::DemiBold)),
      prix_(nouveauLibelle(TarifsDesPacks::texteDuPrix(pack), StyleDeTexte::callout, QFont::DemiBold))
{
    // Shared because it must outlive the constructor: the lambda given to suivreLApparence at the
    // end holds a copy.
    auto coloriage = std::make_shared<Coloriage>(this);
    setToolTip(traduire(u"Acheter"_s));
    // The tile sets no button text, so assistive tools get its name from here.
    setAccessibleName(formaterTraduit(u"%@ crédits"_s, {nombreFormate(pack.credits)}));
    setCursor(Qt::PointingHandCursor);
    // The tiles of a row share its height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    repeindreAuSurvol(this);

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(6, 10, 6, 10);
    pile->setSpacing(4);
    QLabel* unite = nouveauLibelle(traduire(u"crédits"_s), StyleDeTexte::caption);
    coloriage->colorer(marque_, CouleursDuCompte::vert);
    coloriage->colorer(unite, CouleursDuCompte::secondaire);
    pile->addWidget(marque_, 0, Qt::AlignHCenter);
    pile->addWidget(credits_, 0, Qt::AlignHCenter);
    pile->addWidget(unite, 0, Qt::AlignHCenter);
    if (pack.remiseCents) {
        prix_->setFont(police(StyleDeTexte::caption));
        // font() gives read-only access, so the strike-out is set on a copy that is then assigned
        // back.
        QFont barre = prix_->font();
        barre.setStrikeOut(true);
        prix_->setFont(barre);
        coloriage->colorer(prix_, CouleursDuCompte::secondaire);
        remise_ = nouveauLibelle(montantEnEuros(*pack.remiseCents), StyleDeTexte::callout, QFont::DemiBold);
        coloriage->colorer(remise_, CouleursDuCompte::vert);
        pile->addWidget(prix_, 0, Qt::AlignHCenter);
        pile->addWidget(remise_, 0, Qt::AlignHCenter);
    } else {
        // On top of the pile's own spacing, this sets a lone price further from the credits.
        pile->addSpacing(4);
        pile->addWidget(prix_, 0, Qt::AlignHCenter);
    }
    if (const std::optional<QString> parPhoto = TarifsDesPacks::prixParPhoto(pack)) {
        parPhoto_ = nouveauLibelle(*parPhoto, StyleDeTexte::caption2);
        coloriage->colorer(parPhoto_, CouleursDuCompte::secondaire);
        pile->addWidget(parPhoto_, 0, Qt::AlignHCenter);
    }
    // The labels take the clicks to the tile, and draw in their own colour: under a button they
    // would take its text colour.
    for (QLabel* libelle : findChildren<QLabel*>()) {
        // The loop must stay after the last addWidget, which is what makes each label a child of
        // the tile; a label added later would be missed and would keep the clicks for itself.
        libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
        libelle->setForegroundRole(QPalette::WindowText);
    }
    suivreLApparence(this, [coloriage] { coloriage->appliquer(); });
}

QSize TuileDePack::sizeHint() const
{
    // Follows the labels' texts and whichever optional lines this pack has.
    return layout()->sizeHint();
}

void TuileDePack::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal trait = meilleur ? 1.5 : 1.0;
    // A pen is centred on its path, so half its width would be cut off at the widget's edge. At
    // 1.5, the rectangle moves in by 0.75 on each side.
    const QRectF forme = QRectF(rect()).adjusted(trait / 2, trait / 2, -trait / 2, -trait / 2);
    p.setBrush(Palette::couleur(CouleurDePalette::surface, this));
    p.setPen(QPen(
        meilleur ? Palette::couleur(CouleurDePalette::accent, this) : Palette::couleur(CouleurDePalette::bordure, this),
        trait));
    p.drawRoundedRect(forme, rayon, rayon);
    // Comes last, so that the fill does not cover what is painted for the button's state.
    peindreEtatDeBouton(p, *this, forme, rayon);
}
