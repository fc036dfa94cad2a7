// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/CarteDesPacks.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/Compte/BoutonDuCompte.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "Views/Settings/Compte/TarifsDesPacks.h"
#include "Views/Settings/Compte/TuileDePack.h"
#include "platform/Observation/SuiviContinu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Shows the credit packs as a grid of tiles, the referral discount when a pack carries one, and a
// purchase history that opens and closes. `remplirLesTuiles` and `remplirLHistorique` each rebuild
// their part from the page's fields, while clicks go to the page and come back as field changes.
// The history's entries also store their texts under this property name, where `lignesDesAchats`
// reads them, so writer and reader must share the key.
const char* const proprieteTextes = "textesDeLaLigne";
} // namespace

CarteDesPacks::CarteDesPacks(AccountSettings& page, QWidget* parent)
    : CadreDeCarte(parent), page(page),
      indisponible_(nouveauLibelle(traduire(u"Tarifs momentanément indisponibles."_s), StyleDeTexte::callout)),
      grille_(new QWidget), disposition_(new QGridLayout(grille_)), remise_(new QWidget),
      texteDeLaRemise_(nouveauLibelle({}, StyleDeTexte::callout)),
      historique_(new BoutonDuCompte(BoutonDuCompte::Genre::simple, {}, StyleDeTexte::caption)), achats_(new QWidget)
{
    auto coloriage = std::make_shared<Coloriage>(this);
    colonne()->addWidget(nouveauLibelle(traduire(u"Acheter des crédits"_s), StyleDeTexte::headline));
    coloriage->colorer(indisponible_, CouleursDuCompte::secondaire);
    colonne()->addWidget(indisponible_);
    disposition_->setContentsMargins(0, 0, 0, 0);
    disposition_->setSpacing(10);
    colonne()->addWidget(grille_);

    auto* ligneRemise = new QHBoxLayout(remise_);
    ligneRemise->setContentsMargins(0, 0, 0, 0);
    ligneRemise->setSpacing(6);
    ligneRemise->addWidget(
        new VueDeSymbole(u"gift"_s, texteDeLaRemise_->font(), CouleursDuCompte::vert), 0, Qt::AlignTop);
    ligneRemise->addWidget(texteDeLaRemise_, 1);
    texteDeLaRemise_->setWordWrap(true);
    coloriage->colorer(texteDeLaRemise_, CouleursDuCompte::vert);
    colonne()->addWidget(remise_);

    colonne()->addWidget(historique_, 0, Qt::AlignLeft);
    auto* liste = new QVBoxLayout(achats_);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(4);
    colonne()->addWidget(achats_);
    // `this->page` is the member; the constructor's parameter has the same name and is not
    // captured.
    connect(historique_, &QPushButton::clicked, this, [this] { this->page.basculerLHistorique(); });

    // Tiles and history have separate follow-ups, so opening the history does not rebuild the
    // tiles.
    suivreEnContinu(this, [this] { remplirLesTuiles(); });
    // The rows of the history take their colours when they are made.
    suivreLApparence(this, [this, coloriage] {
        coloriage->appliquer();
        remplirLHistorique();
    });
    suivreEnContinu(this, [this] { remplirLHistorique(); });
}

// Columns in use: 0 without tiles, one per tile at first, then never more than `colonnesAuPlus`.
int CarteDesPacks::colonnes() const
{
    return std::min<int>(int(tuiles_.size()), colonnesAuPlus);
}

void CarteDesPacks::remplirLesTuiles()
{
    const QList<CreditPack>& packs = page.packs();
    // A deleted tile leaves the grid layout by itself; the list must be cleared too, or it would
    // keep dangling pointers.
    qDeleteAll(tuiles_);
    tuiles_.clear();
    // Stretch factors stay on the grid after its tiles are gone. Without this reset, a shorter
    // offer would leave an empty column still taking its share of the width.
    for (int c = 0; c < colonnesAuPlus; ++c)
        disposition_->setColumnStretch(c, 0);
    indisponible_->setVisible(packs.isEmpty());
    grille_->setVisible(!packs.isEmpty());
    const std::optional<QString> meilleur = TarifsDesPacks::meilleurPrix(packs);
    // This is 0 for an empty offer, but the loop that divides by it then has no turn.
    const int largeur = std::min<int>(int(packs.size()), colonnesAuPlus);
    for (int i = 0; i < packs.size(); ++i) {
        const CreditPack& pack = packs.at(i);
        // An empty `meilleur` equals no id, so no tile is marked when there is no best price.
        auto* tuile = new TuileDePack(pack, meilleur == pack.id, grille_);
        // An explicit minimum replaces the tile's own minimum hint, so a long text does not stop
        // the columns from sharing the width evenly.
        tuile->setMinimumWidth(10);
        // Fills row by row: were `largeur` 3, index 4 would go to row 4 / 3 = 1, column 4 % 3 = 1.
        disposition_->addWidget(tuile, i / largeur, i % largeur);
        // The id is copied because `pack` refers into the page's list, which may be replaced
        // before the click.
        connect(tuile, &QAbstractButton::clicked, this, [this, id = pack.id] { page.acheter(id); });
        tuiles_.append(tuile);
    }
    for (int c = 0; c < largeur; ++c)
        disposition_->setColumnStretch(c, 1);

    // The first pack with a `remiseCents` speaks for the whole offer: its percentage is the one
    // announced.
    const auto remise = std::find_if(
        packs.cbegin(), packs.cend(), [](const CreditPack& pack) { return pack.remiseCents.has_value(); });
    remise_->setVisible(remise != packs.cend());
    if (remise != packs.cend()) {
        texteDeLaRemise_->setText(formaterTraduit(
            u"Remise de parrainage : −%d %% sur votre prochain pack, une fois."_s, {remise->remisePourcentage}));
    }
}

void CarteDesPacks::remplirLHistorique()
{
    const bool ouvert = page.showPurchases();
    historique_->setText(traduire(ouvert ? u"Masquer l'historique"_s : u"Historique des achats"_s));
    historique_->updateGeometry();
    QLayout* liste = achats_->layout();
    // `takeAt` hands over the layout item, and deleting that item does not delete its widget, so
    // both are freed here. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* element = liste->takeAt(0)) {
        delete element->widget();
        delete element;
    }
    achats_->setVisible(ouvert);
    // The rows are already gone at this point, so a closed history holds none.
    if (!ouvert)
        return;
    const QList<PurchaseRecord>& achats = page.purchases();
    if (achats.isEmpty()) {
        QLabel* aucun = nouveauLibelle(traduire(u"Aucun achat pour le moment."_s), StyleDeTexte::caption);
        colorerLeTexte(aucun, CouleursDuCompte::secondaire(this));
        aucun->setProperty(proprieteTextes, QStringList{aucun->text()});
        liste->addWidget(aucun);
        return;
    }
    for (const PurchaseRecord& achat : achats) {
        // Records in another state get no row, so there may be fewer rows than purchases.
        if (achat.status != u"paid")
            continue;
        auto* ligne = new QWidget;
        auto* rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(0, 0, 0, 0);
        QLabel* credits = nouveauLibelle(formaterTraduit(selonLeNombre(achat.credits, u"%@ crédit"_s, u"%@ crédits"_s),
                                             {nombreFormate(achat.credits)}),
            StyleDeTexte::caption);
        // Offered credits have no price to show: a paler dash replaces the amount, and the state
        // reads "offert" instead of "payé".
        const bool offert = achat.packID == u"offert";
        QLabel* montant = nouveauLibelle(offert ? u"—"_s : montantEnEuros(achat.amountCents), StyleDeTexte::caption);
        if (offert)
            colorerLeTexte(montant, CouleursDuCompte::tertiaire(this));
        QLabel* etat = nouveauLibelle(traduire(offert ? u"offert"_s : u"payé"_s), StyleDeTexte::caption2);
        colorerLeTexte(etat, CouleursDuCompte::vert(this));
        rangee->addWidget(credits);
        rangee->addStretch(1);
        rangee->addWidget(montant);
        rangee->addWidget(etat);
        ligne->setProperty(proprieteTextes, QStringList{credits->text(), montant->text(), etat->text()});
        liste->addWidget(ligne);
    }
}

// Answers from the widgets now in the list, not from the page's records: three texts for a
// purchase, one for the "no purchase" line, and an empty list while the history is closed.
QList<QStringList> CarteDesPacks::lignesDesAchats() const
{
    QList<QStringList> lignes;
    QLayout* liste = achats_->layout();
    for (int i = 0; i < liste->count(); ++i) {
        if (QWidget* ligne = liste->itemAt(i)->widget())
            lignes.append(ligne->property(proprieteTextes).toStringList());
    }
    return lignes;
}
