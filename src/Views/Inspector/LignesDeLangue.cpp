// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LignesDeLangue.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Texte/Caracteres.h"
#include "Views/Inspector/ColonneDeLignes.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Inspector/ProprietesDeLangue.h"
#include "Views/Inspector/SuiviDeLaPhotoMontree.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Tags/TagEditor.h"

#include <QLabel>
#include <QVBoxLayout>

LignesDeLangue::LignesDeLangue(EditionsDUnePhoto& editions, MetadataLanguage langue, QWidget* parent)
    : QWidget(parent), editions(editions), langue_(langue), photo(editions.photo())
{
    const ProprietesDeLangue& proprietes = ProprietesDeLangue::de(langue);
    const auto affichage = [&editions](const QString& texte) { return editions.affichage(texte); };
    titre_ = new ChampDeSaisie(
        EditionsDUnePhoto::liaisonTexte(photo, proprietes.titre, proprietes.setTitre), 2, police(StyleDeTexte::body),
        affichage, [this] { return EditionsDUnePhoto::titreParDefaut(*photo, langue_); }, std::nullopt, nullptr,
        photo->identifier());
    legende_ = new ChampDeSaisie(EditionsDUnePhoto::liaisonTexte(photo, proprietes.legende, proprietes.setLegende), 3,
        police(StyleDeTexte::body), affichage, nullptr, std::nullopt, nullptr, photo->identifier());
    motsCles_ = new TagEditor(
        EditionsDUnePhoto::liaisonMotsCles(photo, langue), QString(), affichage, nullptr, nullptr, photo->identifier());

    ligneDuTitre_ = new LabeledField(libelleTitre(langue), titre_);
    ligneDeLaLegende_ = new LabeledField(libelleLegende(langue), legende_, std::nullopt, QString());
    ligneDesMotsCles_ = new LabeledField(libelleMotsCles(langue), motsCles_);
    QVBoxLayout* colonne = colonneDeLignes(this, espacement);
    colonne->addWidget(ligneDuTitre_);
    colonne->addWidget(ligneDeLaLegende_);
    colonne->addWidget(ligneDesMotsCles_);

    suivreLaPhotoMontree(this, editions, photo, [this] { relire(); });
}

LignesDeLangue::~LignesDeLangue() = default;

QString LignesDeLangue::compteur() const
{
    return ligneDeLaLegende_->indication()->text();
}

void LignesDeLangue::brancher()
{
    const ProprietesDeLangue& proprietes = ProprietesDeLangue::de(langue_);
    const QUuid id = photo->identifier();
    titre_->changerDeCible(EditionsDUnePhoto::liaisonTexte(photo, proprietes.titre, proprietes.setTitre),
        editions.crochetDeTexte(photo, proprietes.setTitre, QStringLiteral("Modification du titre")), id);
    legende_->changerDeCible(EditionsDUnePhoto::liaisonTexte(photo, proprietes.legende, proprietes.setLegende),
        editions.crochetDeTexte(photo, proprietes.setLegende, QStringLiteral("Modification de la légende")),
        id);
    const std::shared_ptr<Photo> laPhoto = photo;
    motsCles_->changerDeCible(
        EditionsDUnePhoto::liaisonMotsCles(photo, langue_), editions.crochetDeMotsCles(photo, langue_),
        [laPhoto] { return laPhoto->manualTags(); }, id);
}

void LignesDeLangue::relire()
{
    // Read under the tracker: the interface language renames the rows and the steps.
    (void)editions.settings().langueInterface();
    brancher();
    ligneDuTitre_->titre()->setText(libelleTitre(langue_));
    ligneDeLaLegende_->titre()->setText(libelleLegende(langue_));
    ligneDesMotsCles_->titre()->setText(libelleMotsCles(langue_));
    const QString legende = ((*photo).*ProprietesDeLangue::de(langue_).legende)();
    ligneDeLaLegende_->indication()->setText(formaterTraduit(
        QStringLiteral("%d / %d caractères"), {longueur(legende), editions.settings().captionMaxChars()}));
}
