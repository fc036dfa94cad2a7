// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/MultiPhotoInspector.h"

#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Views/Inspector/ApplicationAuLot.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Kit/Base/LibelleDuKit.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Observation/FluxDeChangements.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/ActeurDeModele.h"
#include "platform/Threads/LacherHorsDuFil.h"
#include "platform/Threads/PartDuTour.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// The summary of the kept key's selection with one photo more, when the new selection is the kept
// one with exactly one photo inserted anywhere but first and the revision is the same.
std::optional<ResumeDuLot> avecUnePhotoDePlus(const MultiPhotoInspector::CleDuLot& gardee, const ResumeDuLot& resume,
    const MultiPhotoInspector::CleDuLot& nouvelle, const QList<std::shared_ptr<Photo>>& photos)
{
    if (gardee.revision != nouvelle.revision || nouvelle.ordre.size() != gardee.ordre.size() + 1
        || gardee.ordre.isEmpty() || photos.size() != nouvelle.ordre.size())
        return std::nullopt;
    qsizetype i = 0;
    while (i < gardee.ordre.size() && gardee.ordre[i] == nouvelle.ordre[i])
        ++i;
    if (i < 1)
        return std::nullopt;
    for (qsizetype j = i; j < gardee.ordre.size(); ++j)
        if (gardee.ordre[j] != nouvelle.ordre[j + 1])
            return std::nullopt;
    ResumeDuLot copie = resume;
    copie.ajouter(*photos[i]);
    copie.commune = copie.calculerCommune();
    return copie;
}

// Drops the texts that would write, on every photo of the summary, the value all of them already
// hold: spaces typed into an empty common field change nothing, while the same spaces typed into a
// field whose photos differ clear it on each.
void sansEffet(BatchValues& valeurs, const ResumeDuLot& resume)
{
    std::optional<QString>* textes[] = {&valeurs.titre, &valeurs.titreFR, &valeurs.captionEN, &valeurs.captionFR,
        &valeurs.city, &valeurs.region, &valeurs.country, &valeurs.codePays, &valeurs.restrictions, &valeurs.pseudonym,
        &valeurs.credit, &valeurs.source, &valeurs.copyright};
    const qsizetype nombre = std::min<qsizetype>(std::size(textes), resume.textes.size());
    for (qsizetype i = 0; i < nombre; ++i) {
        std::optional<QString>& texte = *textes[i];
        if (texte && resume.textes[i] && memeTexte(*texte, *resume.textes[i]))
            texte.reset();
    }
}

} // namespace

MultiPhotoInspector::MultiPhotoInspector(ModelContext& contexte, QUndoStack* annulation, AppSettings& settings,
    const Bibliotheque* bibliotheque, QWidget* parent)
    : QWidget(parent), contexte(contexte), annulation(annulation), settings(settings), bibliotheque(bibliotheque)
{
    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to its fields.
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* dehors = new QVBoxLayout(this);
    dehors->setContentsMargins(0, 0, 0, 0);
    dehors->addWidget(defilement);

    auto* contenu = new QWidget;
    pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(marge, marge, marge, marge);
    pile->setSpacing(espacement);
    entete_ = new LibelleDuKit(QString(), contenu);
    entete_->setFont(police(StyleDeTexte::headline));
    entete_->setWordWrap(true);
    pile->addWidget(entete_);
    champs_ = new ChampsDuLot(
        Liaison<SaisieDuLot>{[this] { return saisie_; }, [this](const SaisieDuLot& nouvelle) { setSaisie(nouvelle); }},
        UserDefaults::standard(), QStringLiteral("lot"), [this] { appliquerLaSaisie(); }, contenu);
    pile->addWidget(champs_);
    auto* separateur = new QFrame(contenu);
    separateur->setFrameShape(QFrame::HLine);
    separateur->setFrameShadow(QFrame::Plain);
    separateur->setForegroundRole(QPalette::Mid);
    pile->addWidget(separateur);
    pile->addStretch(1);
    defilement->setWidget(contenu);
    retenues = new SaisiesRetenues(*champs_, this);

    connect(&contexte.changements(), &FluxDeChangements::recordsChanges, this,
        [this](const ChangementsDesRecords& changements) { surChangementsDesRecords(changements); });
}

bool MultiPhotoInspector::touchent(const ChangementsDesRecords& changements, const QSet<QUuid>& ids) const
{
    const DescriptionDeType* photo = &Photo::entite();
    for (const PersistentIdentifier& id : changements.supprimes)
        if (id.type == photo)
            return true;
    for (auto it = changements.modifies.cbegin(); it != changements.modifies.cend(); ++it) {
        if (it.key().type != photo)
            continue;
        const std::shared_ptr<ModelRecord> record = contexte.model(it.key());
        if (!record || ids.contains(static_cast<const Photo*>(record.get())->identifier()))
            return true;
    }
    return false;
}

void MultiPhotoInspector::surChangementsDesRecords(const ChangementsDesRecords& changements)
{
    // The slices may have read a photo before it changed: they start again once done.
    if (tranches)
        touchesPendantLesTranches.push_back(changements);
    // Changes made before the kept summary was computed are already in it.
    if (!juste || contexte.changements().compteur() == compteurGarde || !gardee || !touchent(changements, gardee->ids))
        return;
    juste = false;
    if (suivi != nullptr)
        reagir();
}

MultiPhotoInspector::~MultiPhotoInspector()
{
    // The form goes before the object that holds its input.
    retenues->abandonner();
    arreterLesTranches();
    // Its reading under way is stopped; the actor waits for it and closes its connection off this
    // thread (tens of milliseconds after a large selection).
    lacherLActeurHorsDuFil(std::move(lecteur));
    lacherLesMemos();
}

void MultiPhotoInspector::lacherLesMemos()
{
    const qsizetype taille = std::max({gardee ? gardee->ids.size() : 0, idsDeLaSaisie_.size(),
        idsVus ? idsVus->size() : 0, derniersIntrouvables.ensemble.size()});
    if (taille < lacherHorsDuFilDes_)
        return;
    // Values only: identifiers, texts, and the addresses of the missing photos, never followed.
    struct Memos {
        std::optional<ResumeDuLot> resume;
        QSet<QUuid> saisie;
        std::optional<QSet<QUuid>> vus;
        QSet<const Photo*> introuvables;
    };
    lacherToujoursHorsDuFil(Memos{std::exchange(gardee, std::nullopt), std::exchange(idsDeLaSaisie_, {}),
        std::exchange(idsVus, std::nullopt), std::exchange(derniersIntrouvables.ensemble, {})});
}

void MultiPhotoInspector::setPhotos(QList<std::shared_ptr<Photo>> photos)
{
    photos_ = std::move(photos);
    if (suivi == nullptr)
        suivi = suivreEnContinu(this, [this] { surChangement(); });
    else
        reagir();
}

MultiPhotoInspector::CleDuLot MultiPhotoInspector::cleCourante() const
{
    return CleDuLot{photos_, bibliotheque != nullptr ? bibliotheque->revision() : 0};
}

void MultiPhotoInspector::garder(const CleDuLot& cle, ResumeDuLot resume, quint64 compteur)
{
    // A summary read again for the photos on show (after a batch is saved, after an undo) holds
    // the sets of the one before, compared once here: every later comparison of them (the
    // selection seen, the languages shown, the missing files) then takes one step where it looked
    // up each photo, about 5 ms apiece over 100,000.
    if (idsVus && resume.ids == *idsVus)
        resume.ids = *idsVus;
    if (!resume.introuvables.isEmpty() && resume.introuvables == derniersIntrouvables.ensemble)
        resume.introuvables = derniersIntrouvables.ensemble;
    gardee = std::move(resume);
    cleGardee = cle;
    juste = true;
    compteurGarde = compteur;
}

void MultiPhotoInspector::arreterLesTranches()
{
    tranches.reset();
    touchesPendantLesTranches.clear();
}

const ResumeDuLot& MultiPhotoInspector::resumeCourant()
{
    const CleDuLot cle = cleCourante();
    if (juste && gardee && cleGardee == cle)
        return *gardee;
    arreterLesTranches();
    lireSansSuivre([&] {
        std::optional<ResumeDuLot> derive;
        if (juste && gardee && cleGardee)
            derive = avecUnePhotoDePlus(*cleGardee, *gardee, cle, photos_);
        if (derive) {
            ++increments_;
        } else {
            derive = ResumeDuLot::resumer(photos_);
            ++calculs_;
        }
        gardee = std::move(derive);
    });
    cleGardee = cle;
    juste = true;
    compteurGarde = contexte.changements().compteur();
    return *gardee;
}

bool MultiPhotoInspector::enAttenteDuResume() const
{
    return tranches != nullptr || (retourAttendu && *retourAttendu == cleCourante());
}

const ResumeDuLot* MultiPhotoInspector::resumePret()
{
    const CleDuLot cle = cleCourante();
    if (juste && gardee && cleGardee == cle) {
        // Back to the kept selection: the slices of the one in between stop, and their summary
        // never replaces this one.
        arreterLesTranches();
        return &*gardee;
    }
    // The photos are getting their values back: nothing is read of them half way.
    if (retourAttendu && *retourAttendu == cle) {
        arreterLesTranches();
        return nullptr;
    }
    if (photos_.size() <= calculImmediatAuPlus_)
        return &resumeCourant();
    if (juste && gardee && cleGardee) {
        std::optional<ResumeDuLot> derive;
        lireSansSuivre([&] { derive = avecUnePhotoDePlus(*cleGardee, *gardee, cle, photos_); });
        if (derive) {
            ++increments_;
            garder(cle, std::move(*derive), contexte.changements().compteur());
            return &*gardee;
        }
    }
    if (tranches && cleDesTranches == cle)
        return nullptr;
    arreterLesTranches();
    cleDesTranches = cle;
    const quint64 compteur = contexte.changements().compteur();
    // The photos' stored rows are read on a thread of their own, made at the first large selection.
    if (!lecteur)
        lecteur = std::make_unique<ActeurDeModele>(
            contexte.container().shared_from_this(), QStringLiteral("pictavo.resume-du-lot"));
    tranches = std::make_unique<ResumeEnTranches>(
        photos_, [this, cle, compteur](ResumeDuLot resume) { surResumeEnTranches(cle, compteur, std::move(resume)); },
        lecteur.get());
    return nullptr;
}

bool MultiPhotoInspector::selectionGardee() const
{
    if (!gardee || !cleGardee || cleGardee->ordre.size() != photos_.size())
        return false;
    if (cleGardee->ordre == photos_)
        return true;
    bool memes = true;
    lireSansSuivre([&] {
        for (const std::shared_ptr<Photo>& photo : std::as_const(photos_))
            if (!gardee->ids.contains(photo->identifier())) {
                memes = false;
                break;
            }
    });
    return memes;
}

void MultiPhotoInspector::surResumeEnTranches(const CleDuLot& cle, quint64 compteur, ResumeDuLot resume)
{
    bool touche = false;
    for (const ChangementsDesRecords& changements : touchesPendantLesTranches)
        touche = touche || touchent(changements, resume.ids);
    // The slices' task ends as this call returns: letting go of it only asks it to stop.
    arreterLesTranches();
    ++calculs_;
    // Kept with the change counter of its start: a change met during the slices, told later, makes
    // it stale.
    garder(cle, std::move(resume), compteur);
    if (touche)
        juste = false;
    reagir();
}

void MultiPhotoInspector::attendreLeRetour(const CleDuLot& cle)
{
    if (cle != cleCourante())
        return;
    retourAttendu = cle;
    arreterLesTranches();
}

void MultiPhotoInspector::surRetour(const std::shared_ptr<const ResumeAvantLeLot>& avant)
{
    const bool attendu = retourAttendu.has_value();
    retourAttendu.reset();
    const CleDuLot cle = cleCourante();
    if (avant && avant->cle == cle) {
        ResumeDuLot resume = avant->resume;
        // The entry made again from it: a date left to "now" is today's.
        resume.commune = resume.calculerCommune();
        arreterLesTranches();
        // The changes of the values put back, told later, are in it; any change after them is not.
        garder(cle, std::move(resume), contexte.changements().compteur());
        ++reprises_;
    } else if (attendu) {
        juste = false;
    } else {
        return;
    }
    if (suivi != nullptr)
        reagir();
}

std::pair<QList<MetadataLanguage>, int> MultiPhotoInspector::languesDecrites()
{
    const ResumeDuLot& resume = resumeCourant();
    QSet<MetadataLanguage> portees = resume.languesPortees;
    portees.unite(dejaMontrees.languesPour(resume.ids));
    return {languesAffichees(settings.langueInterface(), settings.metadataLanguage(), portees),
        static_cast<int>(settings.captionMaxChars())};
}

void MultiPhotoInspector::rechargerLaSaisie(const ResumeDuLot& resume)
{
    saisie_ = resume.commune;
    initiale_ = resume.commune;
    idsDeLaSaisie_ = resume.ids;
    photosDeLaSaisie_ = photos_;
}

QList<std::shared_ptr<Photo>> MultiPhotoInspector::photosDeLaSaisie() const
{
    // A photo deleted since (or whose deletion was undone, a new object) is found again by its
    // identifier, as undo finds them.
    const bool presentes = photosDeLaSaisie_.size() == idsDeLaSaisie_.size()
        && std::all_of(photosDeLaSaisie_.cbegin(), photosDeLaSaisie_.cend(), [this](const std::shared_ptr<Photo>& photo) {
               return photo->modelContext() == &contexte && !photo->estSupprime();
           });
    if (presentes)
        return photosDeLaSaisie_;
    return photosAvecIdentifiants(idsDeLaSaisie_, contexte).valeurOu({});
}

void MultiPhotoInspector::setSaisie(const SaisieDuLot& saisie)
{
    saisie_ = saisie;
    if (saisie_.sansTextesLibres() == initiale_.sansTextesLibres())
        return;
    appliquerLaSaisie();
    champs_->actualiser();
}

void MultiPhotoInspector::appliquerLaSaisie()
{
    if (enApplication || saisie_ == initiale_)
        return;
    BatchValues valeurs = saisie_.valeurs(initiale_);
    // While batch works are under way the photos may be half changed: no summary is read from them
    // (the entry is applied as typed, behind those works). While the selection's summary is made in
    // slices, the entry goes to the photos it was made for, whose summary is the one kept.
    const bool lotsEnCours = !FileDesLots::estVide();
    const ResumeDuLot* resume = nullptr;
    if (lotsEnCours)
        resume = gardee && cleGardee && cleGardee->ordre == photos_ ? &*gardee : nullptr;
    else if (!tranches)
        resume = &resumeCourant();
    else if (gardee && gardee->ids == idsDeLaSaisie_)
        resume = &*gardee;
    const bool pourLaSelection = resume != nullptr && resume->ids == idsDeLaSaisie_ && (lotsEnCours || !tranches);
    if (!lotsEnCours && resume != nullptr && resume->ids == idsDeLaSaisie_)
        sansEffet(valeurs, *resume);
    if (valeurs.isEmpty()) {
        initiale_ = saisie_;
        return;
    }
    enApplication = true;
    QList<std::shared_ptr<Photo>> lot;
    if (pourLaSelection)
        lot = photos_;
    else if (!idsDeLaSaisie_.isEmpty())
        lot = photosDeLaSaisie();

    // A large batch is applied and saved a slice at a time; the form shows the entry meanwhile, and
    // the selection's summary once the batch is saved.
    const bool enTranches = lotsEnCours || lot.size() > appliqueeAuPlus_;
    QPointer<MultiPhotoInspector> garde(this);
    // The summary of the photos as the batch finds them, when the one at hand is theirs with no
    // change of the context since it was made: their undo gives them back these values.
    std::shared_ptr<const ResumeAvantLeLot> avant;
    if (pourLaSelection && !lotsEnCours && !tranches && juste && gardee && resume == &*gardee && cleGardee
        && *cleGardee == cleCourante() && contexte.changements().compteur() == compteurGarde)
        avant = std::make_shared<const ResumeAvantLeLot>(ResumeAvantLeLot{*cleGardee, *gardee});
    ApplicationAuLot::SuiviDesRetours retours{[garde, cle = cleCourante()] {
                                                  if (garde)
                                                      garde->attendreLeRetour(cle);
                                              },
        [garde, avant](bool versAvant, bool intacte) {
            if (garde)
                garde->surRetour(versAvant && intacte ? avant : nullptr);
        }};
    ApplicationAuLot::appliquer(
        lot, valeurs, contexte, annulation, enTranches,
        [garde, enTranches] {
            if (garde && enTranches) {
                garde->juste = false;
                if (garde->suivi != nullptr)
                    garde->reagir();
            }
        },
        std::move(retours));
    juste = false;
    if (tranches || enTranches || lotsEnCours) {
        initiale_ = saisie_;
        // The form now shows the entry, not the summary it was loaded from: the next summary that
        // differs from it loads again, even when it is that former one (an undo come before the
        // batch's own summary was read).
        signatureVue = initiale_.signature();
    } else {
        const ResumeDuLot& apres = resumeCourant();
        rechargerLaSaisie(apres);
        signatureVue = apres.commune.signature();
    }
    enApplication = false;
}

QList<std::shared_ptr<Photo>> MultiPhotoInspector::introuvables()
{
    const ResumeDuLot& resume = resumeCourant();
    QList<std::shared_ptr<Photo>> liste;
    if (resume.introuvables.isEmpty())
        return liste;
    // Both compare in one step while they share their data, else element by element.
    if (derniersIntrouvables.photos == photos_ && derniersIntrouvables.ensemble == resume.introuvables)
        return derniersIntrouvables.liste;
    const auto introuvable
        = [&resume](const std::shared_ptr<Photo>& photo) { return resume.introuvables.contains(photo.get()); };
    // A whole selection on a drive that is not there (the usual case of a large one): the list is
    // the selection itself, shared. The summary is the selection's: when its photos are all
    // different and as many of them are missing, all of them are, without a look-up per photo.
    if (resume.introuvables.size() == photos_.size()
        && (resume.ids.size() == photos_.size() || std::all_of(photos_.cbegin(), photos_.cend(), introuvable)))
        liste = photos_;
    else
        std::copy_if(photos_.cbegin(), photos_.cend(), std::back_inserter(liste), introuvable);
    derniersIntrouvables = {photos_, resume.introuvables, liste};
    return liste;
}

void MultiPhotoInspector::surChangement()
{
    // Observed: the settings the form shows and the library's revision. The photos are not: the
    // change feed stands for them.
    (void)settings.langueInterface();
    (void)settings.metadataLanguage();
    (void)settings.captionMaxChars();
    (void)cleCourante();
    lireSansSuivre([this] { reagir(); });
}

void MultiPhotoInspector::reagir()
{
    entete_->setText(formaterTraduit(QStringLiteral("%d photos sélectionnées"), {static_cast<qint64>(photos_.size())}));
    if (resumePret() == nullptr) {
        // The summary is made in slices. Another selection: a pending edit goes first to the photos
        // it was typed for. Then the form holds the user's input until it shows the new summary.
        if (!selectionGardee())
            appliquerLaSaisie();
        retenues->retenir();
        preparerLaDescriptionSiBesoin();
        return;
    }
    const ResumeDuLot& resume = resumeCourant();
    if (!idsVus) {
        // Shown: the entry starts from the selection's common values.
        rechargerLaSaisie(resume);
    } else if (*idsVus != resume.ids) {
        // Another selection: a pending edit goes to the photos it was typed for.
        appliquerLaSaisie();
        rechargerLaSaisie(resumeCourant());
    } else if (signatureVue && *signatureVue != resume.commune.signature() && saisie_ == initiale_) {
        rechargerLaSaisie(resume);
    }
    const ResumeDuLot& courant = resumeCourant();
    idsVus = courant.ids;
    signatureVue = courant.commune.signature();

    const auto [langues, limite] = languesDecrites();
    const LanguesDejaMontrees::Moment moment{courant.ids, langues};
    if (dejaMontrees.pour != moment.cible
        || dejaMontrees.langues != QSet<MetadataLanguage>(langues.cbegin(), langues.cend()))
        dejaMontrees.retenir(moment);

    champs_->mettreAJour(
        photos_, std::make_shared<const ResumeDuLot>(courant), ChampsDuLot::Description{langues, limite});
    Q_EMIT resumeRelu();
    // What the user typed meanwhile goes to the form as it is now.
    retenues->relacher();
}

void MultiPhotoInspector::setAvisFichierIntrouvable(QWidget* nouvel)
{
    delete avis;
    avis = nouvel;
    if (nouvel != nullptr)
        pile->insertWidget(pile->indexOf(entete_) + 1, nouvel);
}

void MultiPhotoInspector::setBoutonEffacer(QWidget* bouton)
{
    delete boutonEffacer;
    boutonEffacer = bouton;
    if (bouton != nullptr)
        pile->insertWidget(pile->indexOf(champs_) + 2, bouton);
}

void MultiPhotoInspector::preparerLaDescriptionSiBesoin()
{
    if (idsVus || !isVisible() || preparationDeLaDescription.estArmee())
        return;
    // The system's clock, not an injected one: a pause for the loop to paint what it has, not a delay.
    preparationDeLaDescription = Horloge::systeme().programmer(Horloge::Duree(1), [this] { preparerLaDescription(); });
}

void MultiPhotoInspector::preparerLaDescription()
{
    if (idsVus || !isVisible() || !enAttenteDuResume())
        return;
    // A turn of its own: after a turn that did other work already (the page shown, a slice of the
    // summary), a later one; a loop that never waits still gets its rows after a few.
    if (reportsDeLaPreparation < reportsAuPlus && PartDuTour(Horloge::Duree(1)).epuisee()) {
        ++reportsDeLaPreparation;
        preparerLaDescriptionSiBesoin();
        return;
    }
    reportsDeLaPreparation = 0;
    ChampsDuLot::Description description;
    lireSansSuivre([&] {
        description = {languesAffichees(settings.langueInterface(), settings.metadataLanguage(), {}),
            static_cast<int>(settings.captionMaxChars())};
    });
    // One language a turn, in their order on screen.
    const QList<MetadataLanguage> faites
        = champs_->description() ? champs_->description()->langues : QList<MetadataLanguage>();
    if (faites.size() >= description.langues.size() || faites != description.langues.first(faites.size()))
        return;
    const bool derniere = faites.size() + 1 == description.langues.size();
    description.langues.resize(faites.size() + 1);
    champs_->preparerDescription(std::move(description));
    if (!derniere)
        preparerLaDescriptionSiBesoin();
}

void MultiPhotoInspector::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    if (!evenement->spontaneous() && enAttenteDuResume())
        preparerLaDescriptionSiBesoin();
}

void MultiPhotoInspector::hideEvent(QHideEvent* evenement)
{
    if (!evenement->spontaneous()) {
        appliquerLaSaisie();
        champs_->actualiser();
    }
    QWidget::hideEvent(evenement);
}
