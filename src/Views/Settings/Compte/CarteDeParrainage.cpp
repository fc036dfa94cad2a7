// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/CarteDeParrainage.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/Compte/BoutonDuCompte.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The gift on a pale green disc, 32 by 32.
class PastilleCadeau final : public QWidget {
public:
    // `paintEvent` fills the whole rectangle with an ellipse, so the fixed square size is what
    // keeps the disc round.
    explicit PastilleCadeau(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::couleur(CouleurDePalette::accentDoux, this));
        p.drawEllipse(rect());
        const int cote = 16;
        // Centred, the symbol starts (32 - 16) / 2 = 8 points from each edge; the pixel ratio is
        // passed along for dense screens.
        p.drawPixmap(QRect((width() - cote) / 2, (height() - cote) / 2, cote, cote),
            Symboles::teinte(u"gift.fill"_s, cote, CouleursDuCompte::vert(this), devicePixelRatioF()));
    }
};

// The account's code, selectable, on the page's background in a dashed green frame.
class CodeEncadre final : public QLabel {
public:
    CodeEncadre() : QLabel()
    {
        // Left to itself, QLabel guesses the format and may render text that looks like markup as
        // rich text; the code must appear character for character.
        setTextFormat(Qt::PlainText);
        QFont f = police(StyleDeTexte::title3, QFont::DemiBold);
        f.setFamilies({u"monospace"_s});
        // If no installed family answers to the name, the hint steers Qt's font matching towards a
        // fixed-width one.
        f.setStyleHint(QFont::Monospace);
        setFont(f);
        // QLabel places its text inside these margins, which leaves room for the frame painted
        // around it.
        setContentsMargins(14, 6, 14, 6);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setCursor(Qt::IBeamCursor);
    }

protected:
    void paintEvent(QPaintEvent* evenement) override
    {
        {
            // The enclosing braces end this painter before `QLabel::paintEvent` opens its own,
            // since two painters may not be active on one widget at once. The frame comes first so
            // that the text lies over its fill.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF forme = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setBrush(Palette::couleur(CouleurDePalette::surface, this));
            QPen trait(Palette::avecAlpha(Palette::couleur(CouleurDePalette::accent, this), 0.5f), 1.0);
            // Dash lengths count in pen widths: at 1.0 wide, 4 drawn then 3 blank.
            trait.setDashPattern({4, 3});
            p.setPen(trait);
            p.drawRoundedRect(forme, 8, 8);
        }
        QLabel::paintEvent(evenement);
    }
};

} // namespace

// Builds the rows once, from top to bottom, then leaves what varies to two follow-ups: one for the
// appearance, one for the account and the copy mark. Rows are shown and hidden, not rebuilt. The
// buttons and the menu only forward to the page, held by reference, which must outlive these
// callbacks. Widgets created without a parent in the initialiser list receive one when their
// layout joins the card's column.
CarteDeParrainage::CarteDeParrainage(AccountSettings& page, QWidget* parent)
    : CadreDeCarte(parent), pourcentage_(nouveauLibelle({}, StyleDeTexte::callout)), bilan_(new QWidget),
      texteDuBilan_(nouveauLibelle({}, StyleDeTexte::callout)),
      symboleDuBilan_(new VueDeSymbole(u"gift"_s, police(StyleDeTexte::callout), CouleursDuCompte::vert)),
      ligneDuCode_(new QWidget), code_(new CodeEncadre),
      copier_(new BoutonDuCompte(BoutonDuCompte::Genre::borde, {}, StyleDeTexte::body)),
      partager_(new BoutonDuCompte(BoutonDuCompte::Genre::borde, traduire(u"Partager…"_s), StyleDeTexte::body)),
      menu_(new QMenu(this)), filleuls_(nouveauLibelle({}, StyleDeTexte::caption)),
      note_(nouveauLibelle({}, StyleDeTexte::caption)),
      chargement_(nouveauLibelle(traduire(u"Chargement du parrainage…"_s), StyleDeTexte::caption))
{
    // Gathers the labels whose colour rule never changes. It is shared because the appearance
    // callback below still needs it after the constructor has returned.
    auto coloriage = std::make_shared<Coloriage>(this);

    auto* entete = new QHBoxLayout;
    entete->setSpacing(10);
    entete->addWidget(new PastilleCadeau, 0, Qt::AlignVCenter);
    auto* titres = new QVBoxLayout;
    titres->setSpacing(2);
    titres->addWidget(nouveauLibelle(traduire(u"Parrainez un photographe"_s), StyleDeTexte::headline));
    pourcentage_->setWordWrap(true);
    coloriage->colorer(pourcentage_, CouleursDuCompte::vert);
    titres->addWidget(pourcentage_);
    entete->addLayout(titres, 1);
    colonne()->addLayout(entete);

    auto* ligneBilan = new QHBoxLayout(bilan_);
    ligneBilan->setContentsMargins(0, 0, 0, 0);
    ligneBilan->setSpacing(6);
    ligneBilan->addWidget(symboleDuBilan_, 0, Qt::AlignTop);
    ligneBilan->addWidget(texteDuBilan_, 1);
    texteDuBilan_->setWordWrap(true);
    colonne()->addWidget(bilan_);

    auto* ligne = new QHBoxLayout(ligneDuCode_);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(10);
    ligne->addWidget(code_, 0, Qt::AlignVCenter);
    ligne->addWidget(copier_, 0, Qt::AlignVCenter);
    partager_->setSymbole(u"square.and.arrow.up"_s);
    // With a menu attached, pressing the button opens it, so `clicked` needs no connection here.
    partager_->setMenu(menu_);
    ligne->addWidget(partager_, 0, Qt::AlignVCenter);
    ligne->addStretch(1);
    coloriage->colorer(filleuls_, CouleursDuCompte::secondaire);
    ligne->addWidget(filleuls_, 0, Qt::AlignVCenter);
    colonne()->addWidget(ligneDuCode_);
    note_->setWordWrap(true);
    coloriage->colorer(note_, CouleursDuCompte::secondaire);
    colonne()->addWidget(note_);
    coloriage->colorer(chargement_, CouleursDuCompte::secondaire);
    colonne()->addWidget(chargement_);

    menu_->addAction(traduire(u"Envoyer par courriel…"_s), this, [&page] { page.envoyerParCourriel(); });
    menu_->addAction(traduire(u"Copier le message"_s), this, [&page] { page.copierLeMessage(); });
    connect(copier_, &QPushButton::clicked, this, [&page] { page.copierLeCode(); });

    // Both follow-ups call this, because the colour depends on the outcome as well as on the
    // appearance. A code that was kept gives green; anything else gives orange, including no
    // outcome at all, but the row is hidden then. The label receives a colour worked out now, the
    // symbol receives the function itself.
    const auto couleurDuBilan = [this, &page] {
        const auto bilan = page.account().bilanParrainage();
        const bool retenu = bilan && bilan->retenu;
        colorerLeTexte(texteDuBilan_, retenu ? CouleursDuCompte::vert(this) : CouleursDuCompte::orange(this));
        symboleDuBilan_->setCouleur(retenu ? CouleursDuCompte::vert : CouleursDuCompte::orange);
    };
    suivreLApparence(this, [coloriage, couleurDuBilan] {
        coloriage->appliquer();
        couleurDuBilan();
    });
    suivreEnContinu(this, [this, &page, couleurDuBilan] {
        const PVAccount& compte = page.account();
        const std::optional<Parrainage> parrainage = compte.parrainage();
        const std::optional<PVAccount::Bilan> bilan = compte.bilanParrainage();

        // The referral facts switch the card between two states: the loading line alone, or the
        // percentage, code row and note. The sign-up outcome is independent of them and may show
        // in either state.
        pourcentage_->setVisible(parrainage.has_value());
        bilan_->setVisible(bilan.has_value());
        ligneDuCode_->setVisible(parrainage.has_value());
        note_->setVisible(parrainage.has_value());
        chargement_->setVisible(!parrainage.has_value());
        // When the outcome goes away, its last text stays in the hidden row, and is replaced
        // before the row shows another one.
        if (bilan) {
            texteDuBilan_->setText(bilan->texte);
            symboleDuBilan_->setNom(bilan->retenu ? u"gift"_s : u"exclamationmark.triangle.fill"_s);
        }
        couleurDuBilan();
        copier_->setText(traduire(page.codeCopie() ? u"Copié"_s : u"Copier"_s));
        // The two words differ in width and the button's hint is measured from its text, so the
        // layout has to ask for it again.
        copier_->updateGeometry();
        // Has to stay below the visibility changes and the copy button, which apply with or
        // without referral facts. What follows dereferences the optional, which is undefined when
        // it is empty.
        if (!parrainage)
            return;
        // `%d` takes the number and `%%` stands for one percent sign: a `pourcentage` of 10 reads
        // "−10 %".
        pourcentage_->setText(
            formaterTraduit(u"−%d %% pour lui sur un pack de crédits, et pour vous dès son premier achat."_s,
                {parrainage->pourcentage}));
        code_->setText(parrainage->code);
        // The count is hidden at 0 and appears from 1 on; 3 reads "Photographes parrainés : 3"
        // before translation.
        filleuls_->setVisible(parrainage->filleuls >= 1);
        filleuls_->setText(
            formaterTraduit(u"%@ : %d"_s, {traduire(u"Photographes parrainés"_s), parrainage->filleuls}));
        note_->setText(formaterTraduit(
            u"Il est possible de parrainer plusieurs personnes afin d'obtenir plusieurs réductions de %d %%."_s,
            {parrainage->pourcentage}));
    });
}
