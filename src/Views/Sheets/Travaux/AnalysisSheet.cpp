// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/AnalysisSheet.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/AnalysisCoordinator.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"
#include "Views/Kit/Indicateurs/LigneDeCout.h"
#include "Views/Sheets/Travaux/BoiteDeCout.h"
#include "Views/Sheets/Travaux/BoutonsDuTravail.h"
#include "Views/Sheets/Travaux/ChoixDeLAnalyse.h"
#include "Views/Sheets/Travaux/EtatDuTravail.h"
#include "Views/Sheets/Travaux/FondArrondi.h"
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

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The values derived from the photos, the options, the account and the settings.
struct AnalysisSheet::Derive {
    QList<MetadataLanguage> servies;
    MetadataLanguage langue{};
    ChoixDeLAnalyse::Tri tri;
    ChoixDeLAnalyse::Contexte contexte;
    // Counted among the photos to analyse only, not over the whole selection.
    qsizetype avecLieu = 0;
    bool enAttente = false;
    qint64 credits = 0;
    [[nodiscard]] qsizetype n() const { return tri.photosAAnalyser.size(); }
};

// The constructor builds the widgets, then hands rafraichir() to the change tracking. From there
// each refresh reads the observed state, derives the values while the options are shown and writes
// them to the widgets; user input goes the other way, through the setters, and comes back by a new
// refresh.
AnalysisSheet::AnalysisSheet(std::shared_ptr<AnalysisCoordinator> coordinator, QList<std::shared_ptr<Photo>> photos,
    bool remplacerAuDepart, EnvironnementDesFeuilles environnement, QWidget* parent)
    : FeuilleDeLancement(parent), coordinator(std::move(coordinator)), photos(std::move(photos)),
      remplacerAuDepart(remplacerAuDepart), env(std::move(environnement))
{
    setFixedSize(PlaceDansLEcran::pour(this, taille));
    // The widgets come first, because rafraichir() uses them without null checks.
    construire();
    suivreEnContinu(this, [this] { rafraichir(); });
}

AnalysisSheet::~AnalysisSheet() = default;

void AnalysisSheet::setPhotos(QList<std::shared_ptr<Photo>> nouvelles)
{
    // This compares the pointers and their order, not the contents of the photos; edits to a photo
    // reach the sheet through the change feeds.
    if (nouvelles == photos)
        return;
    photos = std::move(nouvelles);
    // `photos` is not one of the observed fields, so the refresh has to be called by hand.
    rafraichir();
}

// This accessor and those below go through `champs` with the key of their field, which is what
// ties reads and changes to the refresh. Code that wrote to the member directly would leave the
// widgets showing the old value.
bool AnalysisSheet::remplacer() const
{
    return champs.lire(Champ::remplacer, remplacer_);
}
void AnalysisSheet::setRemplacer(bool remplacer)
{
    champs.changer(Champ::remplacer, remplacer_, remplacer);
}
// Empty until a language is chosen; deriver() then settles it from the settings' language and the
// served ones.
std::optional<MetadataLanguage> AnalysisSheet::langue() const
{
    return champs.lire(Champ::langue, langue_);
}
void AnalysisSheet::setLangue(std::optional<MetadataLanguage> langue)
{
    champs.changer(Champ::langue, langue_, langue);
}
// Empty means that nothing was typed, which differs from an empty text: a user who clears the
// field keeps it blank instead of getting the photos' common context back.
std::optional<QString> AnalysisSheet::contexte() const
{
    return champs.lire(Champ::contexte, contexte_);
}
void AnalysisSheet::setContexte(std::optional<QString> contexte)
{
    champs.changer(Champ::contexte, contexte_, std::move(contexte));
}
// Goes to true in lancer() and is never set back by this class, so one sheet starts at most one
// run.
bool AnalysisSheet::lancee() const
{
    return champs.lire(Champ::lancee, lancee_);
}
// True from construction, before any reading has begun, so the first refresh already treats the
// offer as not yet known. The task of lireLOffre() updates it.
bool AnalysisSheet::annonceEnLecture() const
{
    return champs.lire(Champ::annonceEnLecture, annonceEnLecture_);
}

// Builds every widget once, then connects them. The base class call has to come first, because the
// code after it adds to the column and the panels it prepares.
void AnalysisSheet::construire()
{
    // The cost, the language and the balance first.
    const Cadre cadre
        = construireLeLancement(traduire(u"Analyse terminée."_s), false, traduire(u"Langue des métadonnées"_s));
    note_ = cadre.note;
    QVBoxLayout* colonne = parties.colonneDuReglage;

    // The context.
    champContexte_ = new QPlainTextEdit;
    // Tab moves on to the next widget instead of inserting a tab character.
    champContexte_->setTabChangesFocus(true);
    champContexte_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    champContexte_->setFont(police(StyleDeTexte::body));
    StyleDeChamp::appliquer(champContexte_, 6);
    colonne->addWidget(new LabeledField(traduire(u"Contexte"_s), champContexte_, std::nullopt,
        traduire(
            u"Transmis au modèle lors de l'analyse pour orienter la description. Il n'est pas écrit dans le fichier."_s),
        parties.reglage));
    // The first height is set by hand, since no textChanged has been emitted yet.
    ajusterLeContexte();

    // The notes on the selection.
    toutesCompletes_ = new FondArrondi(Teinte::orange, 0.1f, 9, parties.reglage);
    auto* boiteCompletes = new QVBoxLayout(toutesCompletes_);
    boiteCompletes->setContentsMargins(12, 12, 12, 12);
    boiteCompletes->setSpacing(10);
    texteToutesCompletes_
        = new NoteASymbole(u"checkmark.seal"_s, StyleDeTexte::callout, Teinte::principale, toutesCompletes_);
    boiteCompletes->addWidget(texteToutesCompletes_);
    auto* rangeeCompletes = new QHBoxLayout;
    rangeeCompletes->addStretch(1);
    annulerCompletes_ = bouton(traduire(u"Annuler"_s));
    remplacerLesChamps_ = bouton(traduire(u"Remplacer les champs"_s));
    rangeeCompletes->addWidget(annulerCompletes_);
    rangeeCompletes->addWidget(remplacerLesChamps_);
    boiteCompletes->addLayout(rangeeCompletes);
    colonne->addWidget(toutesCompletes_);
    rien_ = new NoteASymbole(u"checkmark.circle"_s, StyleDeTexte::callout, Teinte::secondaire, parties.reglage);
    rien_->setTexte(traduire(u"Rien à analyser dans cette sélection."_s));
    colonne->addWidget(rien_);
    completes_ = new NoteASymbole(u"checkmark.seal"_s, StyleDeTexte::caption, Teinte::secondaire, parties.reglage);
    colonne->addWidget(completes_);
    lieu_ = new NoteASymbole(u"mappin.circle"_s, StyleDeTexte::caption, Teinte::secondaire, parties.reglage);
    colonne->addWidget(lieu_);

    // The replace option.
    auto* option = new QVBoxLayout;
    option->setSpacing(3);
    caseRemplacer_ = new QCheckBox(
        traduire(u"Remplacer les champs déjà remplis (titre, légende, mots-clés, catégories)"_s), parties.reglage);
    option->addWidget(caseRemplacer_);
    noteGPS_ = nouveauLibelle(
        traduire(u"Pour corriger le lieu d'une photo sans GPS, indiquez-le dans le contexte : il sera revu."_s),
        StyleDeTexte::caption, std::nullopt, parties.reglage);
    noteGPS_->setWordWrap(true);
    teinter(noteGPS_, Teinte::secondaire);
    noteGPS_->setContentsMargins(20, 0, 0, 0);
    option->addWidget(noteGPS_);
    colonne->addLayout(option);

    // The bottom bar.
    construireLesBoutons(cadre, traduire(u"Arrêter l'analyse"_s));

    connect(boutons.arreter, &QPushButton::clicked, this, [this] {
        // Without a stop handle the click does nothing.
        if (const auto& arret = coordinator->arret())
            arret->lever();
    });
    connect(boutons.fermer, &QPushButton::clicked, this, &AnalysisSheet::onClose);
    connect(boutons.lancer, &QPushButton::clicked, this, &AnalysisSheet::lancer);
    connect(annulerCompletes_, &QPushButton::clicked, this, &AnalysisSheet::onClose);
    // Sets the same field as the check box, so the next refresh sorts the photos again with
    // replacement on.
    connect(remplacerLesChamps_, &QPushButton::clicked, this, [this] { setRemplacer(true); });
    connect(caseRemplacer_, &QCheckBox::toggled, this, [this](bool coche) { setRemplacer(coche); });
    connect(boite, &BoiteDeCout::langueChoisie, this, [this](MetadataLanguage langue) { setLangue(langue); });
    connect(boite->acheter(), &QToolButton::clicked, this, [this] {
        Q_EMIT onClose();
        // Credits are bought in the account tab.
        env.settings.setOngletReglagesDemande(0);
        ouvrirReglages(env.ouvrirUneFenetre);
    });
    connect(champContexte_, &QPlainTextEdit::textChanged, this, [this] {
        // The height follows every change of the text, but only typing becomes the context.
        // Without the flag, the common context written by montrerLesOptions() would be recorded as
        // if the user had typed it.
        ajusterLeContexte();
        if (!majDuContexte)
            setContexte(champContexte_->toPlainText());
    });
    connect(
        parties.echecs, &SectionDesEchecs::relancer, this, [this] { coordinator->relancerLesEchecs(env.conteneur); });
}

// Computes everything afresh from the current state and changes nothing, so both the refresh and
// lancer() can call it. The served languages come first because the effective language depends on
// them, and the sorting of the photos depends on that language in turn.
AnalysisSheet::Derive AnalysisSheet::deriver() const
{
    Derive d;
    d.servies = ChoixDeLAnalyse::languesServies(env.compte.languesAnnoncees());
    const MetadataLanguage parDefaut = env.settings.metadataLanguage();
    d.langue = ChoixDeLAnalyse::langueEffective(langue(), parDefaut, d.servies);
    d.enAttente = ChoixDeLAnalyse::enAttenteDeLOffre(annonceEnLecture(), langue(), parDefaut, d.servies);
    d.credits = env.compte.credits();
    // Read before the untracked scope below opens, so this read is still followed.
    const bool remplace = remplacer();
    // The photos' changes reach the sheet through the main context's change counter (read by the
    // refresh): their many fields are read untracked.
    const LecturesNonSuivies sansSuivi;
    d.tri = ChoixDeLAnalyse::trier(photos, d.langue, remplace);
    // The context and the places are looked up only among the photos that will be analysed; those
    // left out have no say in them.
    d.contexte = ChoixDeLAnalyse::contexteCommun(d.tri.photosAAnalyser);
    d.avecLieu = ChoixDeLAnalyse::photosAvecLieu(d.tri.photosAAnalyser);
    return d;
}

void AnalysisSheet::rafraichir()
{
    ++rafraichissements_;
    const EtatDuTravail etat = EtatDuTravail::de(*coordinator);
    // The photos are followed through the main context's feed as well as through their own reads.
    (void)env.conteneur->mainContext().changements().compteur();
    const bool estLancee = lancee();

    titre_->setText(etat.enCours ? traduire(u"Analyse en cours"_s) : traduire(u"Analyser les photos"_s));
    note_->setText(formaterTraduit(
        u"Seule une version réduite à %d px est envoyée. Vos fichiers d'origine ne quittent jamais votre ordinateur."_s,
        {env.settings.maxImageEdge()}));

    const bool avecOptions = parties.montrer(etat, estLancee);
    // Stays empty while the options are hidden, which spares the sorting of the photos; the button
    // code below tests it for that reason.
    std::optional<Derive> d;
    if (avecOptions) {
        d = deriver();
        montrerLesOptions(*d);
    }

    parties.echecs->setVisible(!etat.echecs.isEmpty());
    parties.echecs->setEchecs(etat.echecs,
        traduire(u"Ces photos n'ont pas pu être analysées. Elles restent modifiables à la main dans l'inspecteur."_s),
        etat.enCours);

    boutons.montrer(etat.enCours, avecOptions);
    if (d) {
        // One photo costs one credit, so the photo count serves as the price: 3 photos give
        // "Lancer l'analyse — 3 crédits".
        boutons.lancer->setText(
            formaterSelonLeNombre(d->n(), u"Lancer l'analyse — %d crédit"_s, u"Lancer l'analyse — %d crédits"_s));
        boutons.lancer->setEnabled(ChoixDeLAnalyse::peutDemarrer(d->n(), d->credits, d->enAttente));
    }

    // The options appear: the replace option follows the presenter's choice, the offer is read again;
    // they go away: the reading is cancelled.
    if (avecOptions && !optionsMontrees) {
        // The flag is raised first, so this block runs once per appearance even if the lines below
        // lead to another refresh.
        optionsMontrees = true;
        if (remplacerAuDepart)
            setRemplacer(true);
        // What the reading looks at before its first wait is not the refresh's concern.
        const LecturesNonSuivies sansSuivi;
        lireLOffre();
    } else if (!avecOptions && optionsMontrees) {
        // Lowered so that the options, should they come back, read the offer again.
        optionsMontrees = false;
        offre.reset();
    }
}

void AnalysisSheet::montrerLesOptions(const Derive& d)
{
    const qsizetype n = d.n();
    boite->cout()->setCout(formaterSelonLeNombre(n, u"%d photo"_s, u"%d photos"_s), int(n));

    boite->montrerLesLangues(d.servies, d.langue);
    boite->montrerLeSolde(d.credits, n);

    // A typed text wins over the context common to the photos, even when it is empty.
    const QString montre = contexte().value_or(d.contexte.commun);
    // Written only when it differs: setPlainText() moves the cursor to the start and clears the
    // undo history, which would disturb the user at each refresh while typing.
    if (champContexte_->toPlainText() != montre) {
        // textChanged is emitted during the call, so the flag has to surround it closely.
        majDuContexte = true;
        champContexte_->setPlainText(montre);
        majDuContexte = false;
    }
    // The hint about several values needs both conditions: no common text and contexts that
    // differ.
    champContexte_->setPlaceholderText(d.contexte.commun.isEmpty() && d.contexte.multiples
            ? traduire(u"Valeurs multiples"_s)
            : traduire(u"Ce que l'image ne dit pas : l'événement, le lieu exact, les noms."_s));

    const qsizetype completes = d.tri.photosCompletes.size();
    // The notes exclude one another. With 5 photos all complete, n is 0 and this box shows; with 3
    // to analyse and 2 complete, only the small note shows; with an empty selection, only "nothing
    // to analyse" does.
    const bool toutes = !photos.isEmpty() && n == 0 && completes > 0;
    toutesCompletes_->setVisible(toutes);
    if (toutes)
        texteToutesCompletes_->setTexte(completes == 1
                ? traduire(
                    u"Cette photo a déjà tous ses champs remplis : titre, légende, mots-clés et catégories. L'analyse n'y ajouterait rien."_s)
                : formaterTraduit(
                    u"Ces %d photos ont déjà tous leurs champs remplis : titre, légende, mots-clés et catégories. L'analyse n'y ajouterait rien."_s,
                    {completes}));
    rien_->setVisible(!toutes && n == 0);
    completes_->setVisible(n > 0 && completes > 0);
    if (n > 0 && completes > 0)
        completes_->setTexte(formaterTraduit(
            selonLeNombre(completes, u"%d photo a déjà tous ses champs remplis : elle ne sera pas analysée."_s,
                u"%d photos ont déjà tous leurs champs remplis : elles ne seront pas analysées."_s),
            {completes}));
    montrerLeCompte(lieu_, d.avecLieu, u"%d photo a déjà un lieu : aucun géocodage ne sera lancé pour celle-là."_s,
        u"%d photos ont déjà un lieu : aucun géocodage ne sera lancé pour celles-là."_s, {d.avecLieu});

    const bool remplace = remplacer();
    if (caseRemplacer_->isChecked() != remplace) {
        // Signals are blocked so that showing the value does not come back through toggled as a
        // choice by the user.
        const QSignalBlocker bloque(caseRemplacer_);
        caseRemplacer_->setChecked(remplace);
    }
    noteGPS_->setVisible(remplace);
}

// Fits the field's height to its text, on each change and once at construction.
void AnalysisSheet::ajusterLeContexte()
{
    // From 2 to 4 lines, then it scrolls.
    const QFontMetrics mesure(champContexte_->font());
    int lignes = 0;
    // Wrapped lines count as well as paragraphs: one paragraph laid out on three lines and an
    // empty one make 4. A paragraph not laid out yet has no lines and counts as one.
    for (QTextBlock bloc = champContexte_->document()->begin(); bloc.isValid(); bloc = bloc.next())
        lignes += std::max(1, bloc.layout() != nullptr ? bloc.layout()->lineCount() : 1);
    lignes = std::clamp(lignes, 2, 4);
    // The field's own margin and the document's margin each apply at the top and at the bottom,
    // hence the factor of two.
    const int cadre = 2 * (StyleDeChamp::margeVerticale + int(champContexte_->document()->documentMargin()));
    champContexte_->setFixedHeight(lignes * mesure.lineSpacing() + cadre);
}

// Replaces any earlier reading by a new task, which reports its beginning and end through the
// observed field.
void AnalysisSheet::lireLOffre()
{
    offre.emplace([this](std::stop_token jeton) {
        return relireLOffre(env.compte, std::move(jeton),
            [this](bool enLecture) { champs.changer(Champ::annonceEnLecture, annonceEnLecture_, enLecture); });
    });
}

void AnalysisSheet::lancer()
{
    // Refuses a second click as well as a start while the coordinator is already busy.
    if (lancee() || coordinator->isRunning())
        return;
    // Derived again rather than taken from the last refresh: the photos, the balance or the offer
    // may have changed since the button was enabled.
    const Derive d = deriver();
    if (!ChoixDeLAnalyse::peutDemarrer(d.n(), d.credits, d.enAttente))
        return;
    // The context is stored and saved before the signal, so the run finds it in the photos. Only
    // the photos to analyse receive it, and nothing is saved when there is no text to store.
    if (const auto texte = ChoixDeLAnalyse::contexteAEnregistrer(contexte(), d.contexte.commun)) {
        for (const auto& photo : d.tri.photosAAnalyser)
            photo->setContextNote(*texte);
        (void)Enregistrement::save(env.conteneur->mainContext());
    }
    // Marked before the signal, so a call back into lancer() from a receiver stops at the first
    // test.
    champs.changer(Champ::lancee, lancee_, true);
    Q_EMIT onStart(d.tri.photosAAnalyser, d.langue, remplacer());
}

// Only asks the presenter to close the sheet; it does not raise the coordinator's stop, which is
// left to the stop button.
void AnalysisSheet::annuler()
{
    Q_EMIT onClose();
}
