// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/SinglePhotoInspector.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/DigitalSourceType.h"
#include "Views/Inspector/AvisDEchec.h"
#include "Views/Inspector/AvisFichierIntrouvable.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/CategoryPicker.h"
#include "Views/Inspector/DescriptionDeLaPhoto.h"
#include "Views/Inspector/DonneesTechniques.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "Views/Inspector/EnteteDeLaPhoto.h"
#include "Views/Inspector/GroupeInspecteur.h"
#include "Views/Inspector/LigneDeDate.h"
#include "Views/Inspector/LignesDuLieu.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "platform/Observation/RetenueDesSuivis.h"
#include "platform/Observation/SuiviContinu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

// Builds the scrolling page that shows and edits one photo, then moves that same page from photo
// to photo instead of making it again. The constructor lays out the blocks once; relire(), run
// under a continuous tracker, puts the photo's values and the translated labels in them. Edits go
// the other way, through the bindings made by `editions_`. montrer() changes the photo and starts
// a new tracker, while mettreDeCote() and reprendre() hide the page with its trackers held, then
// bring it back. The order of this table matters: groups are reached by their index in it.
const std::array<SinglePhotoInspector::DefinitionDeGroupe, 6> SinglePhotoInspector::groupes{{
    {u"Description", u"inspecteur.groupe.description", true},
    {u"Classement", u"inspecteur.groupe.classement", false},
    {u"Lieu et date", u"inspecteur.groupe.lieu", false},
    {u"Autorisations", u"inspecteur.groupe.personnes", false},
    {u"Auteur et droits", u"inspecteur.groupe.droits", false},
    {u"Données techniques", u"inspecteur.groupe.techniques", false},
}};

// A text field of the photo shown and its labelled row.
struct SinglePhotoInspector::ChampLie {
    // Kept untranslated, because relire() translates it anew for the row and nomDeLEtape() names
    // the edit with it.
    QString libelle; // French
    EditionsDUnePhoto::LecteurDeTexte lecteur;
    EditionsDUnePhoto::PoseurDeTexte poseur;
    ChampDeSaisie* champ = nullptr;
    LabeledField* ligne = nullptr;
};

namespace {

Annulations::NomDEtape nomDeLEtape(const QString& libelle)
{
    // The label travels apart from the sentence, as the argument for its placeholder, instead of
    // being inserted here.
    return {QStringLiteral("Modification de « %@ »"), {libelle}};
}

QList<ChoixDeMenu> choixDOrigine()
{
    // The empty value heads the list, so that a photo with no origin has an entry to select and
    // the user can return to it. The labels are translated now and stay fixed in the menu.
    QList<ChoixDeMenu> choix{{QString(), traduire(QStringLiteral("Non précisée"))}};
    for (const DigitalSourceType type : Vocabulaire<DigitalSourceType>::cas)
        choix.append({rawValue(type), libelle(type)});
    return choix;
}

// Flags and their step.
struct Drapeau {
    const char16_t* titre;
    EditionsDUnePhoto::LecteurDeDrapeau lecteur;
    EditionsDUnePhoto::PoseurDeDrapeau poseur;
};
// relire() pairs these with the check boxes by index, so both keep the same order. The table lives
// as long as the program, which lets each check box's handler hold a reference to its entry.
const std::array<Drapeau, 3> drapeaux{{
    {u"Autorisation du modèle obtenue", &Photo::modelRelease, &Photo::setModelRelease},
    {u"Autorisation de propriété obtenue", &Photo::propertyRelease, &Photo::setPropertyRelease},
    {u"Usage éditorial seulement", &Photo::editorialOnly, &Photo::setEditorialOnly},
}};

} // namespace

// Five decimals, with a point whatever the locale: 48.8583701 is written 48.85837. Missing
// coordinates are written as zeros, which is why relire() hides the row when the photo has none.
QString SinglePhotoInspector::texteGPS(const Photo& photo)
{
    return QStringLiteral("GPS %1, %2")
        .arg(photo.latitude().value_or(0.0), 0, 'f', 5)
        .arg(photo.longitude().value_or(0.0), 0, 'f', 5);
}

// The parameter `onLocate` is moved into the member of the same name, so the body must use
// `this->onLocate`: the parameter is no longer usable there.
SinglePhotoInspector::SinglePhotoInspector(
    EnvironnementDeLInspecteur environnement, std::shared_ptr<Photo> laPhoto, ActionDeRelier onLocate, QWidget* parent)
    : QScrollArea(parent), env(avecLesDefauts(std::move(environnement))), onLocate(std::move(onLocate)),
      editions_(new EditionsDUnePhoto(env.contexte, env.annulation, env.settings, this)), photo_(laPhoto)
{
    // Comes before the rows are built, since they take their bindings from `editions_`.
    editions_->montrer(photo_);
    setWidgetResizable(true);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to its fields.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(false);
    colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(marge, marge, marge, marge);
    colonne->setSpacing(espacement);

    // 1. The header.
    entete_ = new EnteteDeLaPhoto(env, photo_);
    colonne->addWidget(entete_);
    // 2, 3. The notices.
    avisIntrouvable_ = new AvisFichierIntrouvable({photo_}, this->onLocate);
    colonne->addWidget(avisIntrouvable_);
    avisDEchec_ = new AvisDEchec(QString());
    colonne->addWidget(avisDEchec_);

    // 4. The groups.
    for (const DefinitionDeGroupe& definition : groupes) {
        // The title is translated and changes with the language; the key is a separate, fixed
        // text, the same in every language.
        auto* groupe = new GroupeInspecteur(traduire(QString::fromUtf16(definition.titre)),
            QString::fromUtf16(definition.cle), definition.ouvertParDefaut, env.defaults);
        groupes_.append(groupe);
        colonne->addWidget(groupe);
    }
    // Description.
    description_ = new DescriptionDeLaPhoto(*editions_);
    groupes_.at(0)->ajouter(description_);
    // Classement.
    categorie_ = new CategoryPicker(editions_->liaisonCategorie(false), false, std::nullopt);
    sousCategorie_ = new CategoryPicker(editions_->liaisonCategorie(true), false, photo_->primaryCategory());
    // The menu is made again when the interface language changes (its labels).
    auto* porteOrigine = new QWidget;
    // The menu sits in a holder of its own, so that relire() can swap it in this layout without
    // touching the labelled row around it.
    auto* dansLaPorte = new QHBoxLayout(porteOrigine);
    dansLaPorte->setContentsMargins(0, 0, 0, 0);
    origine_ = nouveauMenuDOrigine();
    dansLaPorte->addWidget(origine_);
    // Remembers which language the menu's labels were made in; relire() compares it with the
    // current one.
    langueDuMenu = env.settings.langueInterface();
    // The labels are left empty here: relire() writes them, in the interface language.
    lignesDuClassement = {new LabeledField(QString(), categorie_), new LabeledField(QString(), sousCategorie_),
        new LabeledField(QString(), porteOrigine)};
    for (LabeledField* ligne : std::as_const(lignesDuClassement))
        groupes_.at(1)->ajouter(ligne);
    // Lieu et date.
    lieu_ = new LignesDuLieu(*editions_);
    groupes_.at(2)->ajouter(lieu_);
    ligneGPS = new QWidget;
    auto* rangeeGPS = new QHBoxLayout(ligneGPS);
    rangeeGPS->setContentsMargins(0, 0, 0, 0);
    rangeeGPS->setSpacing(4);
    rangeeGPS->addWidget(new VueDeSymbole(QStringLiteral("location.fill"), police(StyleDeTexte::caption2),
        [](const QWidget* w) { return Palette::texteSecondaire(w->palette()); }));
    gps_ = nouveauLibelle(QString(), StyleDeTexte::caption2);
    gps_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rangeeGPS->addWidget(gps_, 1);
    groupes_.at(2)->ajouter(ligneGPS);
    ligneDeDate_ = new LigneDeDate(*editions_);
    groupes_.at(2)->ajouter(ligneDeDate_);
    // Autorisations.
    for (const Drapeau& drapeau : drapeaux) {
        auto* case_ = new QCheckBox;
        // The binding is asked for at each click, so the write goes to the photo `editions_` shows
        // at that moment and the connection survives a change of photo.
        connect(case_, &QCheckBox::toggled, this, [this, &drapeau](bool coche) {
            editions_
                ->liaisonDrapeau(drapeau.lecteur, drapeau.poseur, QStringLiteral("Changement d'autorisation"))
                .ecrire(coche);
        });
        autorisations_.append(case_);
        groupes_.at(3)->ajouter(case_);
    }
    const auto ajouterChamp = [this](int groupe, const QString& libelle, EditionsDUnePhoto::LecteurDeTexte lecteur,
                                  EditionsDUnePhoto::PoseurDeTexte poseur) {
        // The field is made before the row that wraps it, and both are noted in `champs`, which
        // brancher() and relire() walk to aim the fields at the photo and translate the rows.
        auto lie = std::make_unique<ChampLie>(ChampLie{libelle, lecteur, poseur});
        lie->champ = nouveauChamp(*lie);
        lie->ligne = new LabeledField(traduire(libelle), lie->champ);
        groupes_.at(groupe)->ajouter(lie->ligne);
        champs.push_back(std::move(lie));
    };
    ajouterChamp(3, QStringLiteral("Restrictions"), &Photo::restrictions, &Photo::setRestrictions);
    // Auteur et droits.
    ajouterChamp(4, QStringLiteral("Auteur"), &Photo::pseudonym, &Photo::setPseudonym);
    ajouterChamp(4, QStringLiteral("Crédit"), &Photo::credit, &Photo::setCredit);
    ajouterChamp(4, QStringLiteral("Source"), &Photo::source, &Photo::setSource);
    ajouterChamp(4, QStringLiteral("Copyright"), &Photo::copyright, &Photo::setCopyright);
    // Données techniques.
    techniques_ = new DonneesTechniques(
        photo_, env.settings, [this](const QString& chemin) { env.afficherDansLeFinder({chemin}); });
    groupes_.at(5)->ajouter(techniques_);
    connect(entete_, &EnteteDeLaPhoto::dpiChange, this, [this] { techniques_->setDpi(entete_->dpi()); });
    // The header may have read it already.
    techniques_->setDpi(entete_->dpi());

    // 5. The erase button.
    effacer_ = new BoutonEffacerMetadonnees({photo_});
    auto* pied = new QVBoxLayout;
    pied->setContentsMargins(0, BoutonEffacerMetadonnees::margeDuHaut, 0, 0);
    pied->addWidget(effacer_, 0, Qt::AlignLeading);
    colonne->addLayout(pied);
    // Takes up the height left over, so that the blocks stay at the top when the page is shorter
    // than the view.
    colonne->addStretch(1);
    setWidget(contenu);

    suivreLApparence(this, [this] { colorerLeTexte(gps_, Palette::texteSecondaire(palette())); });
    // Started once the widgets exist, because relire() touches nearly all of them.
    suivi = suivreEnContinu(this, [this] { relire(); });
    retenue = std::make_unique<RetenueDesSuivis>(this);
}

SinglePhotoInspector::~SinglePhotoInspector() = default;

const std::shared_ptr<Photo>& SinglePhotoInspector::photo() const
{
    return photo_;
}

MenuDeroulant* SinglePhotoInspector::nouveauMenuDOrigine()
{
    auto* menu = new MenuDeroulant(photo_->sourceNumerique(), choixDOrigine(), true);
    connect(menu, &MenuDeroulant::selectionModifiee, this, [this](const QVariant& valeur) {
        // As for the flags, the binding is made at the moment of the choice, so a menu kept across
        // photos writes to the one shown.
        editions_
            ->liaisonChoix(&Photo::sourceNumerique, &Photo::setSourceNumerique,
                QStringLiteral("Changement d'origine de l'image"))
            .ecrire(valeur.toString());
    });
    return menu;
}

// The binding and the hook are made for the photo held now, not for whichever one `editions_`
// shows later. A field therefore has to be aimed again by brancher() once the photo changes.
ChampDeSaisie* SinglePhotoInspector::nouveauChamp(ChampLie& lie)
{
    EditionsDUnePhoto* edition = editions_;
    return new ChampDeSaisie(
        EditionsDUnePhoto::liaisonTexte(photo_, lie.lecteur, lie.poseur), std::nullopt, police(StyleDeTexte::body),
        [edition](const QString& texte) { return edition->affichage(texte); }, nullptr, std::nullopt,
        editions_->crochetDeTexte(photo_, lie.poseur, nomDeLEtape(lie.libelle)), photo_->identifier());
}

void SinglePhotoInspector::montrer(std::shared_ptr<Photo> nouvelle)
{
    // A null photo is ignored and the page keeps the one it has, so `photo_` can be dereferenced
    // elsewhere without a test. The same photo again is ignored too: its tracker still follows it.
    if (!nouvelle || nouvelle == photo_)
        return;
    // A name being typed goes to the photo it was typed for, before anything else changes.
    entete_->montrer(nouvelle);
    photo_ = nouvelle;
    editions_->montrer(photo_);
    avisIntrouvable_->setPhotos({photo_});
    effacer_->setPhotos({photo_});
    techniques_->montrer(photo_);
    techniques_->setDpi(entete_->dpi());
    // The old tracker followed the previous photo. The new one runs relire() for this photo, and
    // brancher() there aims the text fields and category pickers at it.
    delete suivi;
    suivi = suivreEnContinu(this, [this] { relire(); });
}

// From here until reprendre(), changes to the photo or the settings do not refresh the hidden
// page; they wait in `retenue`.
void SinglePhotoInspector::mettreDeCote()
{
    hide();
    retenue->retenir();
}

bool SinglePhotoInspector::misDeCote() const
{
    return retenue->retient();
}

void SinglePhotoInspector::reprendre(std::shared_ptr<Photo> nouvelle)
{
    // Another photo first: its rows follow it with new trackers, and those of the previous photo
    // kept meanwhile go unread. What is left kept (the same photo, the settings) is read then. As
    // for a new page, a change made to the photo while it was set aside saves nothing: the edits
    // follow it from now on.
    const bool memePhoto = nouvelle == photo_;
    // `nouvelle` is moved from here and montrer() replaces `photo_`, so the comparison has to be
    // made beforehand; afterwards it would say nothing.
    montrer(std::move(nouvelle));
    // For the same photo montrer() returned at once without telling `editions_` anything, so it is
    // told here.
    if (memePhoto)
        editions_->suivreDeNouveau();
    retenue->relacher();
    // The page comes back as a new one would: the languages shown earlier are forgotten and the
    // view is at the top.
    description_->oublierLesLanguesMontrees();
    verticalScrollBar()->setValue(0);
}

void SinglePhotoInspector::brancher()
{
    const QUuid id = photo_->identifier();
    for (const auto& lie : champs)
        lie->champ->changerDeCible(EditionsDUnePhoto::liaisonTexte(photo_, lie->lecteur, lie->poseur),
            editions_->crochetDeTexte(photo_, lie->poseur, nomDeLEtape(lie->libelle)), id);
    categorie_->mettreAJour(editions_->liaisonCategorie(false), std::nullopt);
    // Reading the main category here, under relire()'s tracker, also means that a change to it
    // runs relire() again and brings the subcategory picker up to date.
    sousCategorie_->mettreAJour(editions_->liaisonCategorie(true), photo_->primaryCategory());
}

// In their order on the page, from top to bottom; the notices are listed even while hidden.
QList<QWidget*> SinglePhotoInspector::blocs() const
{
    QList<QWidget*> liste{entete_, avisIntrouvable_, avisDEchec_};
    for (GroupeInspecteur* groupe : groupes_)
        liste.append(groupe);
    liste.append(effacer_);
    return liste;
}

void SinglePhotoInspector::relire()
{
    // Read under the tracker: the language renames everything; the photo's fields move the rows.
    (void)env.settings.langueInterface();
    // Before the rest, so that the pickers refreshed further down already read from the current
    // photo.
    brancher();
    for (qsizetype i = 0; i < groupes_.size(); ++i)
        groupes_.at(i)->setTitre(traduire(QString::fromUtf16(groupes.at(static_cast<std::size_t>(i)).titre)));
    avisIntrouvable_->setVisible(photo_->fileIsMissing());
    avisIntrouvable_->setPhotos({photo_});
    const std::optional<QString> erreur = photo_->analysisError();
    // Without an error the notice is hidden and its text emptied, so no message from a previous
    // photo stays in it.
    avisDEchec_->setVisible(erreur.has_value());
    avisDEchec_->setErreur(erreur.value_or(QString()));

    lignesDuClassement.at(0)->titre()->setText(traduire(QStringLiteral("Catégorie")));
    lignesDuClassement.at(1)->titre()->setText(traduire(QStringLiteral("Sous-catégorie")));
    lignesDuClassement.at(2)->titre()->setText(traduire(QStringLiteral("Origine de l'image")));
    (void)photo_->secondaryCategory();
    // The secondary category was read just above for the tracker alone, its value unused: a change
    // to it then leads back here, where the pickers are refreshed.
    categorie_->actualiser();
    sousCategorie_->actualiser();
    const QString origine = photo_->sourceNumerique();
    // The menu is made again only when the language has changed; otherwise the existing one just
    // takes the new selection below.
    if (langueDuMenu != env.settings.langueInterface()) {
        langueDuMenu = env.settings.langueInterface();
        MenuDeroulant* ancien = origine_;
        origine_ = nouveauMenuDOrigine();
        // replaceWidget() hands back the layout item of the old menu, which the caller must
        // delete. It does not delete the old menu itself, hence the next line.
        delete ancien->parentWidget()->layout()->replaceWidget(ancien, origine_);
        delete ancien;
    }
    origine_->setSelection(origine);

    // A photo without coordinates would show zeros, so the row is hidden; the text is still
    // written, unseen.
    ligneGPS->setVisible(photo_->hasCoordinates());
    gps_->setText(texteGPS(*photo_));

    for (qsizetype i = 0; i < autorisations_.size(); ++i) {
        const Drapeau& drapeau = drapeaux.at(static_cast<std::size_t>(i));
        QCheckBox* case_ = autorisations_.at(i);
        // setChecked() emits `toggled` when the state changes, and the handler would write to the
        // photo as if the user had clicked. The block ends with each turn of the loop, so real
        // clicks still get through.
        const QSignalBlocker bloqueur(case_);
        case_->setText(traduire(QString::fromUtf16(drapeau.titre)));
        case_->setChecked(((*photo_).*drapeau.lecteur)());
    }
    // Translated from the French label each time, never from the text displayed, which may already
    // be in another language.
    for (const auto& lie : champs)
        lie->ligne->titre()->setText(traduire(lie->libelle));
}
