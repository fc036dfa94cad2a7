// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FenetrePrincipale.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/Aide/FabriquesDeLAide.h"
#include "Views/Aide/PiedDeLaColonne.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/DialoguesDesTags.h"
#include "Views/Browsing/EvenementsDeLaFenetre.h"
#include "Views/Browsing/GrilleInteractive.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Inspector/EnvironnementDeLInspecteur.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Disposition/PoigneeDeColonne.h"
#include "Views/Kit/Disposition/VueDeGlissement.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"
#include "Views/MainWindow/BandeauDEnregistrement.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/ColonnesDeLaFenetre.h"
#include "Views/MainWindow/DialoguesContribues.h"
#include "Views/MainWindow/Operations/OperationsSurLesPhotos.h"
#include "Views/MainWindow/PanneauDErreurDOuverture.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/Presentation/BandeauDeLaFenetre.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/Presentation/ToucheSupprimer.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/RenommagesDeLaFenetre.h"
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "Views/MainWindow/Suivi/SuiviDuPanneau.h"
#include "Views/MainWindow/ToutSelectionnerHorsDuTexte.h"
#include "Views/Tutoriel/DemoEnCours.h"
#include "platform/Bureau/NotificationsDuBureau.h"
#include "platform/Observation/SuiviContinu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QUndoStack>

#include <cmath>

using namespace ColonnesDeLaFenetre;

namespace {

// A one-point line of the divider colour. It paints each of its pixels with an opaque colour: the
// window does not fill its background under it first.
class Separateur : public QWidget {
public:
    Separateur()
    {
        setFixedHeight(1);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::bordure, this));
    }
};

// A plain widget painted with one opaque palette colour, each of its pixels: what lies under it is
// not painted first.
class Fond : public QWidget {
public:
    explicit Fond(CouleurDePalette nom) : nom(nom) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Palette::couleur(nom, this)); }

private:
    CouleurDePalette nom;
};

} // namespace

FenetrePrincipale::FenetrePrincipale(EnvironnementDeLaFenetre environnement, QWidget* parent)
    : QWidget(parent), env(std::move(environnement)),
      etat_(new RootView(env.bibliotheque, env.settings, env.compte, env.defauts, env.horloge, this)),
      annulations_(new QUndoStack(this)),
      operations_(new OperationsSurLesPhotos({*etat_, env.contexte, annulations_, env.settings, env.etiquettes}, this))
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->addWidget(new Separateur);
    if (env.erreurDOuverture) {
        erreur_ = new PanneauDErreurDOuverture(*env.erreurDOuverture);
        pile->addWidget(erreur_);
    }
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(0);
    pile->addLayout(rangee, 1);

    colonne_ = new ColonneDeGauche(etat_->memo(), env.etiquettes, env.defauts);
    colonne_->setOuvrirUneFenetre(env.ouvrir);
    colonne_->setGlisserDeLaGrille(
        [&horloge = env.horloge](const QDropEvent&) { return DepartDuGlisser::glissementInterneRecent(horloge); });
    garnirLePiedDeLaColonne(*colonne_, *etat_);
    rangee->addWidget(colonne_);
    const double minimumGauche = largeurMinimaleGauche();
    poigneeGauche_ = new PoigneeDeColonne(largeurGauche(minimumGauche, etat_->largeurColonne()),
        PoigneeDeColonne::Cote::gauche, minimumGauche, largeurMaximaleGauche, origineGauche);
    rangee->addWidget(poigneeGauche_);

    detail_ = new Fond(CouleurDePalette::fond);
    detail_->installEventFilter(this);
    rangee->addWidget(detail_, 1);
    // The failed save above both pages: an import into an empty library that could not be saved
    // leaves the empty library's invitation on show.
    auto* pileDuDetail = new QVBoxLayout(detail_);
    pileDuDetail->setContentsMargins(0, 0, 0, 0);
    pileDuDetail->setSpacing(0);
    pileDuDetail->addWidget(new BandeauDEnregistrement(env.contexte));
    pages = new QStackedLayout;
    pileDuDetail->addLayout(pages, 1);
    colonnes = new QWidget;
    auto* troisColonnes = new QHBoxLayout(colonnes);
    troisColonnes->setContentsMargins(0, 0, 0, 0);
    troisColonnes->setSpacing(0);
    panneau_ = new PanneauDeLaGrille(*etat_, env.compte, env.ouvrir, env.horloge);
    troisColonnes->addWidget(panneau_, 1);
    poigneeDroite_ = new PoigneeDeColonne(largeurDeLInspecteur(etat_->largeurDroite(), 0),
        PoigneeDeColonne::Cote::droite, largeurMinimaleDroite, largeurMaximaleDeLInspecteur(0), largeurMinimaleDroite);
    troisColonnes->addWidget(poigneeDroite_);
    EnvironnementDeLInspecteur environnementDuPanneau(
        env.contexte, annulations_, env.settings, env.horloge, env.defauts);
    environnementDuPanneau.ouvrirApercu
        = [this](const std::shared_ptr<Photo>& photo) { Q_EMIT apercuDemande({photo}); };
    environnementDuPanneau.renommerPhoto = [this](const std::shared_ptr<Photo>& photo, const QString& nom) {
        suivi_->renommages().renommerUnePhoto(photo, nom);
    };
    inspecteur_ = new InspectorView(avecLesDefauts(std::move(environnementDuPanneau)));
    troisColonnes->addWidget(inspecteur_);
    pages->addWidget(colonnes);

    dialogues = new DialoguesDesTags(this, env.bibliotheque, env.etiquettes, annulations_, this);
    evenements = new EvenementsDeLaFenetre(this, this);
    evenements->setToucheSupprimerSuspendue([this] { return demoEnCours(*etat_); });
    // The filter the window opens with is the first display's: the user's first choice is a change.
    evenements->setFiltre(etat_->filter());
    new ToutSelectionnerHorsDuTexte(
        *this, *panneau_->grille().viewport(), [this] { panneau_->grille().selectionDeLaGrille().toutSelectionner(); });
    suivi_ = new SuiviDeLaFenetre(*this, *etat_, env.contexte, env.settings, env.compte, annulations_, env.horloge);
    suivi_->panneau().observerLesTouches(&panneau_->grille());
    connect(this, &FenetrePrincipale::retourDansLApp, suivi_, &SuiviDeLaFenetre::retourDansLApp);

    // The handles write the stored widths as they deliver them; the bounds apply on reading.
    connect(poigneeGauche_, &PoigneeDeColonne::largeurChangee, etat_, &RootView::setLargeurColonne);
    connect(poigneeDroite_, &PoigneeDeColonne::largeurChangee, etat_, &RootView::setLargeurDroite);

    // The left column.
    connect(colonne_, &ColonneDeGauche::filtreChoisi, etat_,
        [this](const LibraryFilter& filtre) { etat_->setFilter(filtre); });
    connect(colonne_, &ColonneDeGauche::dialogueDemande, etat_, &RootView::setDialogueTag);
    connect(colonne_, &ColonneDeGauche::photosDeposeesSurTag, this,
        [this](const QList<QUuid>& photos, const QString& tag) { operations_->etiqueter(photos, tag, true); });
    connect(dialogues, &DialoguesDesTags::dialogueChange, etat_, &RootView::setDialogueTag);
    // A renamed or deleted tag that was the filter: its new name, or all photos.
    connect(dialogues, &DialoguesDesTags::apresRenommage, etat_, [this](const QString& ancien, const QString& nouveau) {
        if (etat_->filter() == LibraryFilter::etiquette(ancien))
            etat_->setFilter(LibraryFilter::etiquette(nouveau));
    });
    connect(dialogues, &DialoguesDesTags::apresSuppression, etat_, [this](const QString& tag) {
        if (etat_->filter() == LibraryFilter::etiquette(tag)) {
            terminerLaSaisie();
            etat_->setFilter(LibraryFilter::all());
        }
    });
    connect(dialogues, &DialoguesDesTags::etiqueter, this,
        [this](const QList<QUuid>& photos, const QString& tag) { operations_->etiqueter(photos, tag, true); });

    // The grid's requests that have an operation here.
    auto& grille = panneau_->grille();
    connect(&grille, &PhotoGridView::onDoubleClick, this,
        [this](const std::shared_ptr<Photo>& photo) { Q_EMIT apercuDemande({photo}); });
    connect(&grille, &PhotoGridView::onApercuMultiple, this, &FenetrePrincipale::apercuDemande);
    grille.onDeplacer = [this](const QList<QUuid>& photos, const QUuid& cible, bool apres) {
        return operations_->deplacer(photos, cible, apres);
    };
    // The grid's own commands; none acts on the tutorial's demo photos.
    if (auto* interactive = qobject_cast<GrilleInteractive*>(&grille)) {
        const auto identifiants = [](const QList<std::shared_ptr<Photo>>& photos) {
            QList<QUuid> ids;
            for (const auto& photo : photos)
                ids.push_back(photo->identifier());
            return ids;
        };
        connect(interactive, &GrilleInteractive::onEtiqueter, this,
            [this, identifiants](const QList<std::shared_ptr<Photo>>& photos, const QString& tag, bool ajouter) {
                if (!demoEnCours(*etat_))
                    operations_->etiqueter(identifiants(photos), tag, ajouter);
            });
        connect(interactive, &GrilleInteractive::onRemove, this, [this](const QList<std::shared_ptr<Photo>>& photos) {
            if (!demoEnCours(*etat_))
                etat_->setPendingRemoval(photos);
        });
        connect(interactive, &GrilleInteractive::onRenameOne, this,
            [this](const std::shared_ptr<Photo>& photo, const QString& texte) {
                if (!demoEnCours(*etat_))
                    suivi_->renommages().renommerUnePhoto(photo, texte);
            });
        connect(
            interactive, &GrilleInteractive::onRenameMany, this, [this](const QList<std::shared_ptr<Photo>>& photos) {
                if (!demoEnCours(*etat_))
                    etat_->setPendingRename(photos);
            });
        connect(interactive, &GrilleInteractive::onNouveauTag, this,
            [this, identifiants](const QList<std::shared_ptr<Photo>>& photos) {
                if (!demoEnCours(*etat_))
                    etat_->setDialogueTag(DialogueTag::creer(identifiants(photos)));
            });
    }

    // The window's events and the menus' notifications.
    connect(evenements, &EvenementsDeLaFenetre::filtreChange, etat_, [this] { etat_->setOrdrePerso(std::nullopt); });
    connect(evenements, &EvenementsDeLaFenetre::retourDansLApp, this, &FenetrePrincipale::retourDansLApp);
    // The Delete key (the notification of the window's monitor): the selected photos, in display
    // order, wait for the confirmation of their removal, unless a removal already waits.
    connect(evenements, &EvenementsDeLaFenetre::toucheSupprimer, etat_, [this] { toucheSupprimer(*etat_); });
    auto& centre = NotificationsPictavo::centre();
    connect(&centre, &NotificationsPictavo::openPictavoSettings, this, [this] { ouvrirReglages(env.ouvrir); });
    connect(&centre, &NotificationsPictavo::pictavoRemoveExported, etat_, &RootView::retirerLesExportees);
    connect(&centre, &NotificationsPictavo::pictavoRemoveAll, etat_, &RootView::retirerTout);
    connect(&centre, &NotificationsPictavo::pictavoEffacerMetadonnees, this, &FenetrePrincipale::effacementDemande);
    connect(&centre, &NotificationsPictavo::pictavoEffacerMetadonnees, operations_, [this](const QList<QUuid>& ids) {
        if (!demoEnCours(*etat_))
            operations_->demanderLEffacement(ids);
    });

    // The state's changes.
    connect(etat_, &RootView::change, this, [this](RootView::Champ champ) {
        switch (champ) {
        case RootView::Champ::filter:
            colonne_->setFiltre(etat_->filter());
            evenements->setFiltre(etat_->filter());
            break;
        case RootView::Champ::dialogueTag:
            if (!(dialogues->dialogue() == etat_->dialogueTag()))
                dialogues->ouvrir(etat_->dialogueTag());
            break;
        case RootView::Champ::selection:
            // The inspector follows the grid's selection once the burst of events is over.
            suivi_->panneau().apresChangementDeSelection(etat_->selection());
            break;
        default: break;
        }
        programmerEvaluation();
    });
    connect(etat_, &RootView::reglageChange, this, [this] { programmerEvaluation(); });
    connect(&etat_->memo(), &MemoListes::visiblesPerimees, this, &FenetrePrincipale::programmerEvaluation);

    // The account: its credits for the column, and the no-credit banner back once credits rise.
    suivreEnContinu(this, [this] {
        const bool connecte = env.compte.isSignedIn();
        const qint64 credits = env.compte.credits();
        colonne_->setCredits(connecte ? std::optional<int>(int(credits)) : std::nullopt);
        if (creditsVus && *creditsVus != credits && credits > 0)
            etat_->setDrapeau(RootView::cleBandeauSansCreditMasque, false);
        creditsVus = credits;
    });
    // The tags the grid offers in its menu: every change of the list (a new tag, a renamed or
    // removed one), not only the tags found on photos added to the library.
    suivreEnContinu(this, [this] { panneau_->grille().setEtiquettes(env.etiquettes.noms()); });
    // The library's photos: the page of the detail, and the tags found on photos added to the list.
    connect(&env.bibliotheque, &Bibliotheque::listeChangee, this, [this](const ChangementDeListe& changement) {
        if (changement.remplacee) {
            toutesAjoutees = true;
            photosAjoutees.clear();
        } else if (!toutesAjoutees) {
            for (const qsizetype position : changement.inserees)
                if (position >= 0 && position < changement.photos.size())
                    photosAjoutees.append(changement.photos[position]);
        }
        programmerEvaluation();
    });
    // The first photos of a list being read: the grid shows them until the whole list comes.
    connect(&env.bibliotheque, &Bibliotheque::premieresLues, this, [this] { programmerEvaluation(); });
    // The list read whole after the window was shown: every tag found on it joins the list.
    connect(&env.bibliotheque, &Bibliotheque::lue, this, [this] {
        toutesAjoutees = true;
        photosAjoutees.clear();
        programmerEvaluation();
    });

    // The sheets, alerts and dialogs, the banner and the preview.
    PresentateurDeLaFenetre::Actions actions;
    actions.retirerLesPhotos = [this] { operations_->retirerLesPhotos(etat_->pendingRemoval()); };
    actions.notifier = notifierFinDeTravail;
    actions.lancerLAnalyse = [this](const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue,
                                 bool remplacer) { travaux_->demarrerAnalyse(photos, langue, remplacer); };
    actions.lancerLaTraduction = [this](const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue) {
        travaux_->demarrerTraduction(photos, langue);
    };
    actions.appliquerLesRenommages
        = [this](const QList<RenameService::Projet>& projets) { suivi_->renommages().appliquerLesRenommages(projets); };
    actions.renommerLeLot = [this](const QString&, const QString&) { suivi_->renommages().renommerLeLot(); };
    presentateur_ = new PresentateurDeLaFenetre(*etat_, this,
        {env.contexte, env.settings, env.compte, env.defauts, env.horloge, annulations_, env.ouvrir},
        std::move(actions));
    // The window's banners report on the library: the card stays over the grid's pane, or over the
    // library's side while the grid is not shown (the last photo removed, an empty library).
    presentateur_->bandeau().setPanneaux({panneau_, detail_});
    DialoguesContribues dialogues;
    operations_->contribuer(dialogues);
    dialogues.aide = fabriqueDuFormulaireAide(env.settings, env.compte);
    dialogues.legale = nouvelleFeuilleLegale;
    presentateur_->setDialoguesContribues(std::move(dialogues));
    connect(this, &FenetrePrincipale::apercuDemande, presentateur_, &PresentateurDeLaFenetre::ouvrirLApercuMultiple);

    setAutoFillBackground(false);
    travaux_ = new TravauxDeLaFenetre(*this, env);
    evaluer();
}

FenetrePrincipale::~FenetrePrincipale()
{
    // The bar and the jobs' starts go while the state they read is whole.
    delete travaux_;
}

void FenetrePrincipale::programmerEvaluation()
{
    if (evaluationProgrammee)
        return;
    evaluationProgrammee = true;
    QMetaObject::invokeMethod(
        this, [this] { evaluer(); }, Qt::QueuedConnection);
}

void FenetrePrincipale::evaluer()
{
    evaluationProgrammee = false;
    auto& memo = etat_->memo();
    memo.nouveauPassage();
    const EntreesDeLaListe entrees = etat_->entrees();
    (void)memo.listeAffichee(entrees);

    const auto photos = env.bibliotheque.photos();
    // The tags of a whole list as the memo has them when it came with them, else from its photos.
    if (toutesAjoutees) {
        if (const QStringList* etiquettes = memo.etiquettesDeLaListe())
            env.etiquettes.ajouterManquantes(*etiquettes);
        else
            env.etiquettes.ajouterManquantes(photos);
    } else if (!photosAjoutees.isEmpty()) {
        env.etiquettes.ajouterManquantes(photosAjoutees);
    }
    toutesAjoutees = false;
    photosAjoutees.clear();
    // A list still being read shows the empty grid, not the empty library's invitation.
    const bool avecPhotos = !photos.isEmpty() || etat_->etapeTutoriel().has_value() || !env.bibliotheque.estLue();
    // The first photos of an empty library (an import, a drop): the keyboard goes to the grid that
    // now shows them, from wherever the window had put it, unless the user is typing.
    const bool premieresPhotos = avecPhotos && pages->currentWidget() == vide_ && !etat_->etapeTutoriel().has_value();
    pages->setCurrentWidget(avecPhotos ? colonnes : static_cast<QWidget*>(&pageVide()));
    if (premieresPhotos && !estUnChampDeTexte(window()->focusWidget()))
        panneau_->grille().viewport()->setFocus(Qt::OtherFocusReason);
    // Along with the list it has just been given, so that the bar never counts the list's absence.
    panneau_->grille().setEnChargement(!env.bibliotheque.estLue() || memo.visiblesDesPremieres());
    inspecteur_->setEcrituresSuspendues(demoEnCours(*etat_));
    inspecteur_->setPhotos(memo.photosDuPanneau(entrees, etat_->selectionDuPanneau()),
        [this](const QList<std::shared_ptr<Photo>>& photos) { suivi_->fichiers().retrouverLesFichiers(photos); });
    disposer();
}

EmptyLibraryView& FenetrePrincipale::bibliothequeVide() const
{
    return const_cast<FenetrePrincipale*>(this)->pageVide();
}

EmptyLibraryView& FenetrePrincipale::pageVide()
{
    if (vide_ == nullptr) {
        vide_ = new EmptyLibraryView([this] { Q_EMIT importDemande(); });
        pages->addWidget(vide_);
    }
    return *vide_;
}

void FenetrePrincipale::disposer()
{
    const double minimumGauche = largeurMinimaleGauche();
    const double poignees = poigneeGauche_->minimumWidth() + poigneeDroite_->minimumWidth();
    // Under its least width the content scrolls as a whole; above it the columns share its width.
    setMinimumWidth(int(std::ceil(largeurMinimaleDuContenu(poignees, minimumGauche))));
    const double detail = etat_->largeurDuDetail();
    const Repartition r
        = repartir(detail > 0 ? width() : 0, poignees, minimumGauche, etat_->largeurColonne(), etat_->largeurDroite());
    colonne_->setFixedWidth(int(std::lround(r.gauche)));
    poigneeGauche_->zone()->minimum = minimumGauche;
    poigneeGauche_->zone()->maximum = std::max(minimumGauche, largeurMaximaleGauche);
    poigneeGauche_->setLargeur(r.gauche);

    inspecteur_->setFixedWidth(int(std::lround(r.droite)));
    poigneeDroite_->zone()->minimum = std::min(largeurMinimaleDroite, r.droite);
    poigneeDroite_->zone()->maximum = largeurMaximaleDeLInspecteur(detail);
    poigneeDroite_->setLargeur(r.droite);
    // Hidden (being built), the window lays itself out as it is shown, at its size then: laying it
    // out now as well would hold the start's first turn twice as long for nothing.
    if (layout() != nullptr && isVisible())
        layout()->activate();
}

void FenetrePrincipale::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    disposer();
}

void FenetrePrincipale::changeEvent(QEvent* evenement)
{
    // The left column's minimum follows the interface language.
    if (evenement->type() == QEvent::LanguageChange)
        programmerEvaluation();
    QWidget::changeEvent(evenement);
}

bool FenetrePrincipale::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == detail_ && evenement->type() == QEvent::Resize)
        etat_->setLargeurDuDetail(detail_->width());
    return QWidget::eventFilter(objet, evenement);
}
