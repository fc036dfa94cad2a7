// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/TraductionSheet.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/PlanDeTraduction.h"
#include "Runs/TraductionCoordinator.h"
#include "Service/PVAccount.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"
#include "Views/Kit/Indicateurs/LigneDeCout.h"
#include "Views/Sheets/Travaux/BoiteDeCout.h"
#include "Views/Sheets/Travaux/BoutonsDuTravail.h"
#include "Views/Sheets/Travaux/ChoixDeLAnalyse.h"
#include "Views/Sheets/Travaux/EtatDuTravail.h"
#include "Views/Sheets/Travaux/LectureDeLOffre.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/NoteDeCompte.h"
#include "Views/Sheets/Travaux/PartiesDuTravail.h"
#include "Views/Sheets/Travaux/SectionDesEchecs.h"
#include "Views/Sheets/Travaux/VueDeFin.h"
#include "Views/Sheets/Travaux/VueDeProgression.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Drives the translation sheet from one refresh: rafraichir reads the coordinator's state, the
// photos' change counter and the sheet's tracked fields, and is run again when they change.
// deriver gathers what the set-up needs into a Derive, used both to show the set-up and by lancer,
// so a start is checked by the same rule that enables the button. lancer starts no run itself: it
// marks the sheet as started and emits onStart with the photos and the language.
struct TraductionSheet::Derive {
    QList<MetadataLanguage> servies;
    MetadataLanguage cible{};
    Decompte decompte;
    bool enAttente = false;
    qint64 credits = 0;
    // Serves both as the number of photos to translate and as the price, one credit for each
    // photo.
    [[nodiscard]] qsizetype n() const { return decompte.aTraduire.size(); }
};

// The proposal reads `this->photos` because the parameter of the same name has been moved from.
// construire must come before suivreEnContinu, whose callback writes to the widgets it makes.
TraductionSheet::TraductionSheet(std::shared_ptr<TraductionCoordinator> coordinator,
    QList<std::shared_ptr<Photo>> photos, QUndoStack* annulation, EnvironnementDesFeuilles environnement,
    QWidget* parent)
    : FeuilleDeLancement(parent), coordinator(std::move(coordinator)), photos(std::move(photos)),
      annulation(annulation), env(std::move(environnement))
{
    setFixedSize(PlaceDansLEcran::pour(this, taille));
    // The proposal, once, over all five languages whatever the service serves.
    proposee_ = langueCibleProposee(
        this->photos, env.settings.metadataLanguage(), env.settings.langueInterface(), toutesLesLangues());
    construire();
    suivreEnContinu(this, [this] { rafraichir(); });
    // The offer is read again while the sheet is shown.
    lireLOffre();
}

TraductionSheet::~TraductionSheet() = default;

void TraductionSheet::setPhotos(QList<std::shared_ptr<Photo>> nouvelles)
{
    // Compares the shared pointers, not what the photos hold: the same photos in the same order
    // change nothing here, and edits to their fields arrive through the change counter instead.
    if (nouvelles == photos)
        return;
    photos = std::move(nouvelles);
    // Called by hand because photos is a plain member, which is not read through champs.
    rafraichir();
}

// Gives the language chosen in the sheet, empty until there is one; the language really used is
// worked out in deriver. Reading it through champs is what lets a change in setCible bring a
// refresh.
std::optional<MetadataLanguage> TraductionSheet::cible() const
{
    return champs.lire(Champ::cible, cible_);
}
void TraductionSheet::setCible(std::optional<MetadataLanguage> cible)
{
    champs.changer(Champ::cible, cible_, cible);
}
bool TraductionSheet::lancee() const
{
    return champs.lire(Champ::lancee, lancee_);
}
bool TraductionSheet::annonceEnLecture() const
{
    return champs.lire(Champ::annonceEnLecture, annonceEnLecture_);
}

void TraductionSheet::construire()
{
    const Cadre cadre = construireLeLancement(traduire(u"Traduction terminée."_s), true, traduire(u"Traduire vers"_s));
    cadre.note->setText(traduire(
        u"La traduction s'ajoute dans les champs de la langue choisie : les titres, légendes et mots-clés déjà présents ne sont pas modifiés. Aucune image n'est envoyée."_s));
    QVBoxLayout* colonne = parties.colonneDuReglage;

    auto* notes = new QVBoxLayout;
    notes->setSpacing(8);
    // This text never changes, so only its visibility is updated later; the four other notes get
    // their text from montrerLeCompte.
    rien_ = new NoteASymbole(u"checkmark.circle"_s, StyleDeTexte::callout, Teinte::secondaire, parties.reglage);
    rien_->setTexte(traduire(u"Rien à traduire dans cette sélection."_s));
    deja_ = new NoteASymbole(u"checkmark.circle"_s, StyleDeTexte::caption, Teinte::principale, parties.reglage);
    inverses_
        = new NoteASymbole(u"arrow.left.arrow.right"_s, StyleDeTexte::caption, Teinte::principale, parties.reglage);
    nonServies_
        = new NoteASymbole(u"exclamationmark.bubble"_s, StyleDeTexte::caption, Teinte::principale, parties.reglage);
    vides_ = new NoteASymbole(u"text.badge.xmark"_s, StyleDeTexte::caption, Teinte::secondaire, parties.reglage);
    // The order of this list is the order of the notes on screen.
    for (auto* note : {rien_, deja_, inverses_, nonServies_, vides_})
        notes->addWidget(note);
    colonne->addLayout(notes);

    construireLesBoutons(cadre, traduire(u"Arrêter la traduction"_s));

    // The stop object can be null, and a click then does nothing.
    connect(boutons.arreter, &QPushButton::clicked, this, [this] {
        if (const auto& arret = coordinator->arret())
            arret->lever();
    });
    connect(boutons.fermer, &QPushButton::clicked, this, &TraductionSheet::onClose);
    connect(boutons.lancer, &QPushButton::clicked, this, &TraductionSheet::lancer);
    // The choice only goes into the tracked field; the refresh that follows updates the box, the
    // notes and the button together.
    connect(boite, &BoiteDeCout::langueChoisie, this, [this](MetadataLanguage langue) { setCible(langue); });
    connect(boite->acheter(), &QToolButton::clicked, this, [this] {
        Q_EMIT onClose();
        // Credits are bought in the account tab.
        env.settings.setOngletReglagesDemande(0);
        // Comes after the tab is requested, so the request is already in place when the settings
        // open.
        ouvrirReglages(env.ouvrirUneFenetre);
    });
    // A retry goes straight to the coordinator: it does not pass through lancer and leaves lancee_
    // as it is.
    connect(parties.echecs, &SectionDesEchecs::relancer, this,
        [this] { coordinator->relancerLesEchecs(env.conteneur, env.conteneur->mainContext(), annulation.data()); });
}

// The order matters: values that must bring a new refresh are read before sansSuivi is made, since
// what is read while it lives is not tracked. A new tracked value belongs above it.
TraductionSheet::Derive TraductionSheet::deriver() const
{
    Derive d;
    d.servies = ChoixDeLAnalyse::languesServies(env.compte.languesAnnoncees());
    // Kept apart from d.cible: this is the bare choice, possibly empty, while d.cible is what
    // results from the choice, the proposal, the photos, the settings and the languages served.
    const auto choix = cible();
    const MetadataLanguage parDefaut = env.settings.metadataLanguage();
    const LangueInterface interface = env.settings.langueInterface();
    d.enAttente = traductionEnAttenteDeLOffre(annonceEnLecture(), choix, proposee_, d.servies);
    d.credits = env.compte.credits();
    // The photos' changes reach the sheet through the main context's change counter (read by the
    // refresh): their many fields are read untracked.
    const LecturesNonSuivies sansSuivi;
    d.cible = cibleEffective(choix, proposee_, photos, parDefaut, interface, d.servies);
    d.decompte = Decompte::de(photos, d.cible, d.servies);
    return d;
}

// A value shown by the sheet must be read here, or in a function called from here, for its changes
// to reach the screen. The Derive is made only while the set-up shows, which spares going through
// all the photos during a run.
void TraductionSheet::rafraichir()
{
    const EtatDuTravail etat = EtatDuTravail::de(*coordinator);
    (void)env.conteneur->mainContext().changements().compteur();
    const bool estLancee = lancee();

    titre_->setText(etat.enCours ? traduire(u"Traduction en cours"_s) : traduire(u"Traduire les métadonnées"_s));
    const bool avecConfiguration = parties.montrer(etat, estLancee);
    std::optional<Derive> d;
    if (avecConfiguration) {
        d = deriver();
        montrerLaConfiguration(*d);
    }

    // Depends on the failures alone, so they can show under the progress, the end or the set-up.
    parties.echecs->setVisible(!etat.echecs.isEmpty());
    // One debited failure is enough to choose the text warning that a retry costs another credit.
    const bool debitee = std::any_of(etat.echecs.cbegin(), etat.echecs.cend(), [](const auto& e) { return e.debitee; });
    parties.echecs->setEchecs(etat.echecs,
        debitee
            ? traduire(
                u"Ces photos n'ont pas pu être traduites. Celles dont le motif dit « débitée » ont coûté un crédit, et une relance en coûte un autre. Leurs champs restent modifiables à la main."_s)
            : traduire(
                u"Ces photos n'ont pas pu être traduites, et rien ne leur a été débité. Leurs champs restent modifiables à la main."_s),
        etat.enCours);

    boutons.montrer(etat.enCours, avecConfiguration);
    // Outside the set-up there is no Derive, and the start button keeps its last text and state.
    if (d) {
        boutons.lancer->setText(formaterSelonLeNombre(
            d->n(), u"Lancer la traduction — %d crédit"_s, u"Lancer la traduction — %d crédits"_s));
        boutons.lancer->setEnabled(ChoixDeLAnalyse::peutDemarrer(d->n(), d->credits, d->enAttente));
    }
}

void TraductionSheet::montrerLaConfiguration(const Derive& d)
{
    const qsizetype n = d.n();
    // The count is passed a second time as the cost: with 6 photos to translate, this line says 6
    // photos and the start button 6 credits.
    boite->cout()->setCout(formaterSelonLeNombre(n, u"%d photo à traduire"_s, u"%d photos à traduire"_s), int(n));

    boite->montrerLesLangues(d.servies, d.cible);
    boite->montrerLeSolde(d.credits, n);

    const QString enLangue = libelleEnLangue(d.cible);
    const Decompte& c = d.decompte;
    // Depends on n alone, so it can stand together with the notes below that tell why: if the 3
    // photos selected already have their fields, both this note and deja_ show.
    rien_->setVisible(n == 0);
    // The arguments follow the order of the placeholders: the count for %d, then the language for
    // %@.
    montrerLeCompte(deja_, c.deja, u"%d photo a déjà ses champs %@ : elle ne sera pas traduite."_s,
        u"%d photos ont déjà leurs champs %@ : elles ne seront pas traduites."_s, {c.deja, enLangue});
    montrerLeCompte(inverses_, c.inverses,
        u"%d photo n'a de métadonnées qu'%@ : choisissez une autre langue pour la traduire."_s,
        u"%d photos n'ont de métadonnées qu'%@ : choisissez une autre langue pour les traduire."_s,
        {c.inverses, enLangue});
    montrerLeCompte(nonServies_, c.nonServies,
        u"%d photo n'a de métadonnées que dans une langue que le service ne sait pas encore traduire."_s,
        u"%d photos n'ont de métadonnées que dans des langues que le service ne sait pas encore traduire."_s,
        {c.nonServies});
    montrerLeCompte(vides_, c.vides, u"%d photo n'a ni titre, ni légende, ni mot-clé : rien à traduire."_s,
        u"%d photos n'ont ni titre, ni légende, ni mot-clé : rien à traduire."_s, {c.vides});
}

// The task is held in offre so that lancer can drop it. Its callback records in a tracked field
// whether the reading goes on, so the set-up is refreshed when it begins and when it ends.
void TraductionSheet::lireLOffre()
{
    offre.emplace([this](std::stop_token jeton) {
        return relireLOffre(env.compte, std::move(jeton),
            [this](bool enLecture) { champs.changer(Champ::annonceEnLecture, annonceEnLecture_, enLecture); });
    });
}

void TraductionSheet::lancer()
{
    // Refuses a second start from this sheet, and a first one while the coordinator is already
    // busy.
    if (lancee() || coordinator->isRunning())
        return;
    // Derived afresh instead of trusting the button's state, so the check and the list sent below
    // rest on the same values.
    const Derive d = deriver();
    if (!ChoixDeLAnalyse::peutDemarrer(d.n(), d.credits, d.enAttente))
        return;
    // Set before the signal, so a call of lancer made while onStart is being handled returns at
    // once.
    champs.changer(Champ::lancee, lancee_, true);
    offre.reset();
    Q_EMIT onStart(d.decompte.aTraduire, d.cible);
}

// Only asks for the sheet to be closed; stopping a run is the work of the stop button.
void TraductionSheet::annuler()
{
    Q_EMIT onClose();
}
