// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LignesDuLieu.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/ColonneDeLignes.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "Views/Inspector/SuiviDeLaPhotoMontree.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/LabeledField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The French labels of the four fields.
const QString libelleVille = QStringLiteral("Ville");
const QString libelleRegion = QStringLiteral("Région");
const QString libellePays = QStringLiteral("Pays");
const QString libelleCodePays = QStringLiteral("Code du pays");

// Keeps the pattern and its argument apart, and takes the French label as it is, not its
// translation: libelleVille gives the pattern with {"Ville"}, for a step read as "Modification de
// « Ville »".
Annulations::NomDEtape nomDeLEtape(const QString& libelle)
{
    return {QStringLiteral("Modification de « %@ »"), {libelle}};
}

} // namespace

// Makes the four fields and their rows once; later changes of photo or language reuse them through
// relire(). The photo is dereferenced here for its identifier, so `editions` must already show
// one.
LignesDuLieu::LignesDuLieu(EditionsDUnePhoto& editions, QWidget* parent)
    : QWidget(parent), editions(editions), photo(editions.photo())
{
    // The capture refers to the object behind the reference parameter, so the function stays
    // usable after the constructor returns, for as long as that object lives.
    const auto affichage = [&editions](const QString& texte) { return editions.affichage(texte); };
    const auto champ = [&](EditionsDUnePhoto::LecteurDeTexte lecteur, EditionsDUnePhoto::PoseurDeTexte poseur,
                           const ChampDeSaisie::Affichage& montre) {
        return new ChampDeSaisie(EditionsDUnePhoto::liaisonTexte(photo, lecteur, poseur), std::nullopt,
            police(StyleDeTexte::body), montre, nullptr, std::nullopt, nullptr, photo->identifier());
    };
    ville_ = champ(&Photo::city, &Photo::setCity, affichage);
    region_ = champ(&Photo::region, &Photo::setRegion, affichage);
    pays_ = champ(&Photo::country, &Photo::setCountry, affichage);
    // The code is shown through an identity function: a stored "fr" reads "fr", without passing
    // through editions.affichage().
    codePays_ = champ(&Photo::codePays, &Photo::setCodePays, [](const QString& texte) { return texte; });
    ligneDeLaVille_ = new LabeledField(traduire(libelleVille), ville_);
    ligneDeLaRegion_ = new LabeledField(traduire(libelleRegion), region_);
    ligneDuPays_ = new LabeledField(traduire(libellePays), pays_);
    ligneDuCodePays_ = new LabeledField(traduire(libelleCodePays), codePays_);
    // The fixed width pairs with the stretch of 0 given below: in a row 400 wide, the country gets
    // 400 - 110 - 8 = 282.
    ligneDuCodePays_->setFixedWidth(largeurDuCodeDuPays);

    QVBoxLayout* colonne = colonneDeLignes(this, espacement);
    auto* premiere = new QHBoxLayout;
    premiere->setSpacing(espacement);
    premiere->addWidget(ligneDeLaVille_, 1, Qt::AlignVCenter);
    premiere->addWidget(ligneDeLaRegion_, 1, Qt::AlignVCenter);
    auto* seconde = new QHBoxLayout;
    seconde->setSpacing(espacement);
    seconde->addWidget(ligneDuPays_, 1, Qt::AlignVCenter);
    seconde->addWidget(ligneDuCodePays_, 0, Qt::AlignVCenter);
    colonne->addLayout(premiere);
    colonne->addLayout(seconde);

    // Comes last because relire() uses every field and row made above.
    suivreLaPhotoMontree(this, editions, photo, [this] { relire(); });
}

LignesDuLieu::~LignesDuLieu() = default;

// Points the existing fields at the photo now held, so the pointers given out by ville() and the
// other accessors stay valid. `photo` must not be null.
void LignesDuLieu::brancher()
{
    const QUuid id = photo->identifier();
    const auto lier = [&](ChampDeSaisie* champ, EditionsDUnePhoto::LecteurDeTexte lecteur,
                          EditionsDUnePhoto::PoseurDeTexte poseur, const QString& libelle) {
        champ->changerDeCible(EditionsDUnePhoto::liaisonTexte(photo, lecteur, poseur),
            editions.crochetDeTexte(photo, poseur, nomDeLEtape(libelle)), id);
    };
    lier(ville_, &Photo::city, &Photo::setCity, libelleVille);
    lier(region_, &Photo::region, &Photo::setRegion, libelleRegion);
    lier(pays_, &Photo::country, &Photo::setCountry, libellePays);
    // The hook outlives this call, so it holds its own share of the photo: an edit ended after the
    // member has moved on to another photo still goes to the one it was typed for.
    const std::shared_ptr<Photo> laPhoto = photo;
    EditionsDUnePhoto* edition = &editions;
    // The code ends its edits through validerCodePays(), with the texts before and after, instead
    // of the common text hook, so no step name is passed here.
    codePays_->changerDeCible(
        EditionsDUnePhoto::liaisonTexte(photo, &Photo::codePays, &Photo::setCodePays),
        [edition, laPhoto](
            const QString& avant, const QString& apres) { edition->validerCodePays(laPhoto, avant, apres); },
        id);
}

void LignesDuLieu::relire()
{
    // Read under the tracker: the interface language renames the rows and the steps.
    (void)editions.settings().langueInterface();
    brancher();
    // Each title is translated again from the French constant, never from the text on show, which
    // may already be in another language.
    ligneDeLaVille_->titre()->setText(traduire(libelleVille));
    ligneDeLaRegion_->titre()->setText(traduire(libelleRegion));
    ligneDuPays_->titre()->setText(traduire(libellePays));
    ligneDuCodePays_->titre()->setText(traduire(libelleCodePays));
}
