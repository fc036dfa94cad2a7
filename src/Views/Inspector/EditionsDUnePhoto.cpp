// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EditionsDUnePhoto.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/Restauration.h"
#include "Library/Photos/Enregistrement.h"
#include "Metadata/FormationDuTexte.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Texte/CouperAuMot.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Inspector/ProprietesDeLangue.h"
#include "Views/Inspector/RestaurationsDeLInspecteur.h"
#include "platform/Observation/SuiviContinu.h"

#include <utility>

// Each edit is written to the photo first, then handed to inscrireEtape, which registers its undo
// and redo closures and runs apresModification. The poser and changer methods write to the photo
// shown. The hooks write nothing: their field has already stored its value through a binding, so
// they only register the step, for the photo they were built with. Beside this path, a tracker
// compares successive snapshots of the photo shown and runs apresModification when one differs,
// which also covers changes that did not come through these methods.
EditionsDUnePhoto::EtatSuivi EditionsDUnePhoto::etatSuivi(const Photo& photo)
{
    return {
        photo.identifier(), photo.captionEN(), photo.captionFR(), photo.city(), photo.tagsEN(), photo.autresLangues()};
}

EditionsDUnePhoto::EditionsDUnePhoto(
    ModelContext& contexte, QUndoStack* annulation, AppSettings& settings, QObject* parent)
    : QObject(parent), contexte_(contexte), annulation_(annulation), settings_(settings)
{
}

EditionsDUnePhoto::~EditionsDUnePhoto() = default;

// Photos are compared by pointer. photo_ is replaced before the tracking restarts, and the signal
// comes last, so its receivers already find the new photo in place.
void EditionsDUnePhoto::montrer(std::shared_ptr<Photo> photo)
{
    if (photo == photo_)
        return;
    photo_ = std::move(photo);
    suivreLaPhoto();
    Q_EMIT photoChangee();
}

void EditionsDUnePhoto::suivreDeNouveau()
{
    suivreLaPhoto();
}

void EditionsDUnePhoto::suivreLaPhoto()
{
    // The old tracker goes first, because its callback reads photo_, which may now be null.
    // Clearing dernierEtat makes the next reading count as a first one. With no photo there is no
    // tracker, which is why surChangementSuivi can dereference photo_ unchecked.
    delete suivi;
    suivi = nullptr;
    dernierEtat.reset();
    if (!photo_)
        return;
    // The first reading only notes the values: the photo just shown triggers nothing.
    suivi = suivreEnContinu(this, [this] { surChangementSuivi(); });
}

void EditionsDUnePhoto::surChangementSuivi()
{
    EtatSuivi etat = etatSuivi(*photo_);
    // The new snapshot is stored before anything else runs, and the old one comes back for the
    // comparison. The status is not in the snapshot, so a promotion made by apresModification does
    // not count as a change at the next reading.
    const std::optional<EtatSuivi> precedent = std::exchange(dernierEtat, etat);
    // Only a real change for the same photo goes on: a caption going from "" to "Port" does, while
    // a first reading or a rerun with equal values stops here.
    if (!precedent || *precedent == etat || precedent->id != etat.id)
        return;
    apresModification(*photo_);
}

bool EditionsDUnePhoto::reglesDeTexteActives() const
{
    const ReglesDeTexte regles = settings_.sanitizeRules();
    return regles.asciiOnly || !regles.forbiddenCharacters.isEmpty() || regles.uppercaseMetadata;
}

// Works on a copy for display; the text stored in the photo keeps its own characters.
QString EditionsDUnePhoto::affichage(const QString& texte) const
{
    return preparerTexte(texte, settings_.sanitizeRules());
}

QString EditionsDUnePhoto::titreParDefaut(const Photo& photo, MetadataLanguage langue)
{
    // ProprietesDeLangue supplies the caption getter of the language as a member pointer, which is
    // then called on this photo.
    return couperAuMot((photo.*ProprietesDeLangue::de(langue).legende)(), limiteDuTitreDerive);
}

QString EditionsDUnePhoto::categorie(const Photo& photo, bool secondaire)
{
    return secondaire ? photo.secondaryCategory() : photo.primaryCategory();
}

// Both closures share ownership of the photo, so a field still being edited writes to the photo it
// was built for even after another one is shown.
Liaison<QString> EditionsDUnePhoto::liaisonTexte(
    std::shared_ptr<Photo> photo, LecteurDeTexte lecteur, PoseurDeTexte poseur)
{
    return {[photo, lecteur] { return ((*photo).*lecteur)(); },
        [photo, poseur](const QString& valeur) { ((*photo).*poseur)(valeur); }};
}

// The binding is tied to the photo shown when it is made. Its reader keeps reading that photo, and
// its writer needs this object alive.
Liaison<bool> EditionsDUnePhoto::liaisonDrapeau(
    LecteurDeDrapeau lecteur, PoseurDeDrapeau poseur, const Annulations::NomDEtape& nom)
{
    std::shared_ptr<Photo> photo = photo_;
    return {[photo, lecteur] { return ((*photo).*lecteur)(); },
        [this, photo, lecteur, poseur, nom](const bool& valeur) {
            // poserBooleen acts on photo_, so without this test a late write from an old row would
            // land on the photo shown since.
            if (photo == photo_)
                poserBooleen(valeur, lecteur, poseur, nom);
        }};
}

Liaison<QString> EditionsDUnePhoto::liaisonChoix(
    LecteurDeTexte lecteur, PoseurDeTexte poseur, const Annulations::NomDEtape& nom)
{
    std::shared_ptr<Photo> photo = photo_;
    return {[photo, lecteur] { return ((*photo).*lecteur)(); },
        [this, photo, lecteur, poseur, nom](const QString& valeur) {
            // Same guard as in liaisonDrapeau: a choice made for a photo no longer shown is
            // dropped.
            if (photo == photo_)
                poserTexte(valeur, lecteur, poseur, nom);
        }};
}

Liaison<QString> EditionsDUnePhoto::liaisonCategorie(bool secondaire)
{
    std::shared_ptr<Photo> photo = photo_;
    return {[photo, secondaire] { return categorie(*photo, secondaire); },
        [this, photo, secondaire](const QString& code) {
            if (photo == photo_)
                changerCategorie(code, secondaire);
        }};
}

Liaison<QStringList> EditionsDUnePhoto::liaisonMotsCles(std::shared_ptr<Photo> photo, MetadataLanguage langue)
{
    const auto lecteur = ProprietesDeLangue::de(langue).motsCles;
    return {[photo, lecteur] { return ((*photo).*lecteur)(); },
        [photo, langue](const QStringList& liste) { poserMotsCles(*photo, langue, liste); }};
}

EditionsDUnePhoto::CrochetDeTexte EditionsDUnePhoto::crochetDeTexte(
    std::shared_ptr<Photo> photo, PoseurDeTexte poseur, const Annulations::NomDEtape& nom)
{
    return [this, photo = std::move(photo), poseur, nom](const QString& avant, const QString& apres) {
        inscrireModificationDeTexte(photo, poseur, nom, avant, apres);
    };
}

void EditionsDUnePhoto::inscrireModificationDeTexte(const std::shared_ptr<Photo>& photo, PoseurDeTexte poseur,
    const Annulations::NomDEtape& nom, const QString& avant, const QString& apres)
{
    const QUuid id = photo->identifier();
    // A local pointer to the context keeps `this` out of the [=] captures: the step holds only
    // values, the identifier and the context, and does not depend on this object.
    ModelContext* contexte = &contexte_;
    inscrireEtape(
        nom, *photo,
        [=] {
            restaurerTexte({{id, avant}}, *contexte, poseur);
        },
        [=] {
            restaurerTexte({{id, apres}}, *contexte, poseur);
        });
}

void EditionsDUnePhoto::validerCodePays(const std::shared_ptr<Photo>& photo, const QString& avant, const QString& apres)
{
    const Annulations::NomDEtape nom(QStringLiteral("Modification de « %@ »"), {QStringLiteral("Code du pays")});
    inscrireModificationDeTexte(photo, &Photo::setCodePays, nom, avant, apres);
}

void EditionsDUnePhoto::poserBooleen(
    bool valeur, LecteurDeDrapeau lecteur, PoseurDeDrapeau poseur, const Annulations::NomDEtape& nom)
{
    // Leaving when the value is already stored is also what makes the undo right: past this line
    // the old value can only be !valeur, so setting true registers an undo to false.
    if (!photo_ || ((*photo_).*lecteur)() == valeur)
        return;
    const QUuid id = photo_->identifier();
    ModelContext* contexte = &contexte_;
    ((*photo_).*poseur)(valeur);
    inscrireEtape(
        nom, *photo_,
        [=] {
            restaurerBool({{id, !valeur}}, *contexte, poseur);
        },
        [=] {
            restaurerBool({{id, valeur}}, *contexte, poseur);
        });
}

void EditionsDUnePhoto::poserTexte(
    const QString& valeur, LecteurDeTexte lecteur, PoseurDeTexte poseur, const Annulations::NomDEtape& nom)
{
    if (!photo_)
        return;
    // Read before the setter runs, since the undo step needs the text it replaces.
    const QString ancien = ((*photo_).*lecteur)();
    if (ancien == valeur)
        return;
    ((*photo_).*poseur)(valeur);
    inscrireModificationDeTexte(photo_, poseur, nom, ancien, valeur);
}

void EditionsDUnePhoto::changerCategorie(const QString& code, bool secondaire)
{
    if (!photo_)
        return;
    // Both codes are kept even if only one changes, because undo and redo restore the category and
    // sub-category as a pair.
    const QString principale = photo_->primaryCategory();
    const QString sousCategorie = photo_->secondaryCategory();
    QString nouvellePrincipale = principale;
    QString nouvelleSous = sousCategorie;
    if (secondaire) {
        // Emptying the sub-category leaves the category alone; picking one may replace the
        // category too, with the pair avecParent returns.
        if (code.isEmpty())
            nouvelleSous.clear();
        else
            std::tie(nouvellePrincipale, nouvelleSous) = MediaTopics::avecParent(principale, code);
    } else {
        nouvellePrincipale = code;
        // A sub-category of another parent goes; one of this parent, or unknown, or without a
        // parent, stays.
        const auto sujet = MediaTopics::parCode().constFind(sousCategorie);
        // With a sub-category whose parent is A, picking B or the empty choice clears it, and
        // picking A again keeps it.
        if (sujet != MediaTopics::parCode().cend() && !sujet->parent.isEmpty() && sujet->parent != code)
            nouvelleSous.clear();
    }
    if (nouvellePrincipale == principale && nouvelleSous == sousCategorie)
        return;
    photo_->setPrimaryCategory(nouvellePrincipale);
    photo_->setSecondaryCategory(nouvelleSous);
    const QUuid id = photo_->identifier();
    ModelContext* contexte = &contexte_;
    inscrireEtape(
        QStringLiteral("Changement de catégorie"), *photo_,
        [=] { restaurerCategories(id, principale, sousCategorie, *contexte); },
        [=] { restaurerCategories(id, nouvellePrincipale, nouvelleSous, *contexte); });
}

void EditionsDUnePhoto::poserMotsCles(Photo& photo, MetadataLanguage langue, const QStringList& liste)
{
    const ProprietesDeLangue& proprietes = ProprietesDeLangue::de(langue);
    // The old list must be read before the setter replaces it: the additions and removals passed
    // to updateManualTags come from comparing the two.
    const QStringList ancienne = (photo.*proprietes.motsCles)();
    (photo.*proprietes.setMotsCles)(liste);
    const ChangementDeMotsCles changement = ChangementDeMotsCles::entre(ancienne, liste);
    updateManualTags(photo, changement.ajouts, changement.retraits);
}

EditionsDUnePhoto::CrochetDeMotsCles EditionsDUnePhoto::crochetDeMotsCles(
    std::shared_ptr<Photo> photo, MetadataLanguage langue)
{
    return [this, photo = std::move(photo), langue](
               const QStringList& avant, const QStringList& apres, const QStringList& manuelsAvant) {
        inscrireModificationDeMotsCles(photo, langue, avant, apres, manuelsAvant);
    };
}

void EditionsDUnePhoto::inscrireModificationDeMotsCles(const std::shared_ptr<Photo>& photo, MetadataLanguage langue,
    const QStringList& avant, const QStringList& apres, const QStringList& manuelsAvant)
{
    const QUuid id = photo->identifier();
    // Read from the photo now, so the hook must run after poserMotsCles has updated the manual
    // keywords. Their earlier state can no longer be read here, hence the manuelsAvant parameter.
    const QStringList manuelsApres = photo->manualTags();
    const auto poseur = ProprietesDeLangue::de(langue).setMotsCles;
    ModelContext* contexte = &contexte_;
    inscrireEtape(
        QStringLiteral("Modification des mots-clés"), *photo,
        [=] { restaurerMotsCles(id, poseur, avant, manuelsAvant, *contexte); },
        [=] { restaurerMotsCles(id, poseur, apres, manuelsApres, *contexte); });
}

void EditionsDUnePhoto::changerDate(const QDateTime& date)
{
    if (!photo_)
        return;
    // The old date may be absent, and undo then restores that absence along with the old
    // uncertainty flag.
    const std::optional<QDateTime> ancienne = photo_->dateTaken();
    const bool ancienneIncertitude = photo_->dateIsUncertain();
    photo_->setDateTaken(date);
    photo_->setDateIsUncertain(false);
    const QUuid id = photo_->identifier();
    ModelContext* contexte = &contexte_;
    inscrireEtape(
        QStringLiteral("Changement de date"), *photo_,
        [=] { restaurerDate(ancienne, ancienneIncertitude, id, *contexte); },
        [=] { restaurerDate(date, false, id, *contexte); });
}

void EditionsDUnePhoto::inscrireEtape(
    const Annulations::NomDEtape& nom, Photo& photo, std::function<void()> annuler, std::function<void()> refaire)
{
    Annulations::inscrire(nom, annulation_, std::move(annuler), std::move(refaire));
    // Runs after the step is registered, and also when annulation_ is null, so the edit is saved
    // either way.
    apresModification(photo);
}

void EditionsDUnePhoto::apresModification(Photo& photo)
{
    // A status text that matches no known value gives nullopt and is treated like aTraiter. Any
    // other known status is left as it is, however complete the description.
    const std::optional<PhotoStatus> statut = depuisRawValue<PhotoStatus>(photo.statusRaw());
    if ((!statut || *statut == PhotoStatus::aTraiter) && photo.hasCompleteDescription())
        photo.setStatusRaw(rawValue(PhotoStatus::pret));
    // Saves whether or not the status changed, since the edit itself still has to be stored.
    Enregistrement::save(contexte_);
}
