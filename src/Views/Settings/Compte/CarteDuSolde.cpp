// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/CarteDuSolde.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/Compte/BoutonDuCompte.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "Views/Settings/Compte/ReglesDuCompte.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The address on one line, cut in the middle when it is too long.
class AdresseCoupee final : public QLabel {
public:
    using QLabel::QLabel;

    // Keeps the whole address in `complete`, because the label's own text is replaced by the cut
    // one. The tooltip carries the full address, so nothing is lost when the middle is elided.
    void setAdresse(const QString& texte)
    {
        complete = texte;
        setToolTip(texte);
        couper();
    }
    // A plain label asks for at least the width of its text. With 0 here the layout may make it
    // narrower than the address, which is what leaves something to cut.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // The cut depends on the width, so it is redone after each resize.
    void resizeEvent(QResizeEvent* evenement) override
    {
        QLabel::resizeEvent(evenement);
        couper();
    }

private:
    // Cuts from `complete` and not from `text()`: starting from an already cut text, a wider label
    // could not get its letters back.
    void couper() { setText(fontMetrics().elidedText(complete, Qt::ElideMiddle, qMax(width(), 0))); }
    QString complete;
};

} // namespace

CarteDuSolde::CarteDuSolde(AccountSettings& page, QWidget* parent)
    : CadreDeCarte(parent), adresse_(new AdresseCoupee),
      actualiser_(
          new BoutonDuCompte(BoutonDuCompte::Genre::simple, traduire(u"Actualiser le solde"_s), StyleDeTexte::callout)),
      solde_(nouveauLibelle({}, StyleDeTexte::body)), unite_(nouveauLibelle({}, StyleDeTexte::title3)),
      reserve_(nouveauLibelle({}, StyleDeTexte::callout))
{
    // Shared because the appearance hook below keeps using it after the constructor has returned.
    auto coloriage = std::make_shared<Coloriage>(this);
    // The address is data, so the label must not guess that it is rich text and interpret it as
    // markup.
    adresse_->setTextFormat(Qt::PlainText);
    adresse_->setFont(police(StyleDeTexte::callout));
    // Ignored across: the text's width does not count in the layout, and the stretch of 1 gives
    // the label what the button leaves.
    adresse_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    coloriage->colorer(adresse_, CouleursDuCompte::secondaire);
    actualiser_->setSymbole(u"arrow.clockwise"_s, true);
    actualiser_->setToolTip(traduire(u"Relire le solde depuis le service"_s));
    auto* entete = new QHBoxLayout;
    entete->addWidget(adresse_, 1, Qt::AlignBaseline);
    entete->addWidget(actualiser_, 0, Qt::AlignBaseline);
    colonne()->addLayout(entete);

    QFont grand = police(StyleDeTexte::body, QFont::DemiBold);
    // The pixel size replaces the size that came with the body style; the semibold weight stays.
    grand.setPixelSize(44);
    solde_->setFont(grand);
    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(10);
    ligne->addWidget(solde_, 0, Qt::AlignBaseline);
    ligne->addWidget(unite_, 0, Qt::AlignBaseline);
    ligne->addStretch(1);
    colonne()->addLayout(ligne);

    coloriage->colorer(reserve_, CouleursDuCompte::secondaire);
    colonne()->addWidget(reserve_);
    QLabel* note = nouveauLibelle(
        traduire(u"Une photo analysée consomme un crédit. Les crédits n'expirent pas."_s), StyleDeTexte::caption);
    note->setWordWrap(true);
    coloriage->colorer(note, CouleursDuCompte::secondaire);
    colonne()->addWidget(note);

    connect(actualiser_, &QPushButton::clicked, this, [&page] { page.actualiser(); });

    // This colour depends on the credits as well as on the appearance, so it stays out of
    // `coloriage` and is set from both hooks below. With 0 credits the figure is orange, with 1 it
    // is green.
    const auto couleurDuSolde = [this, &page] {
        colorerLeTexte(
            solde_, page.account().credits() < 1 ? CouleursDuCompte::orange(this) : CouleursDuCompte::vert(this));
    };
    suivreLApparence(this, [coloriage, couleurDuSolde] {
        coloriage->appliquer();
        couleurDuSolde();
    });
    suivreEnContinu(this, [this, &page, couleurDuSolde] {
        const PVAccount& compte = page.account();
        // The cast holds because the constructor creates an `AdresseCoupee`; the header only knows
        // a `QLabel`, the class being local to this file. A direct `setText` would bypass the cut
        // and the tooltip.
        static_cast<AdresseCoupee*>(adresse_)->setAdresse(compte.email());
        solde_->setText(nombreFormate(compte.credits()));
        unite_->setText(ReglesDuCompte::creditsDisponibles(compte.credits()));
        couleurDuSolde();
        const qint64 reserves = compte.reserved();
        // With 0 credits set aside the line is hidden, though its text is still written; with 2 it
        // shows and ends in ": 2".
        reserve_->setVisible(reserves >= 1);
        reserve_->setText(
            formaterTraduit(u"%@ : %d"_s, {traduire(u"Mis de côté pour une analyse en cours"_s), reserves}));
    });
}
