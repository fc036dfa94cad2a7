// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"

#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Service/PVAccount.h"
#include "Views/Browsing/CiblesDuTravail.h"
#include "Views/Browsing/DemandeDAnalyse.h"
#include "Views/Browsing/EtatDesCommandes.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Kit/Barres/ElementsDeBarre.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/ChoixDesPhotos.h"
#include "Views/MainWindow/Barre/CibleDuDepot.h"
#include "Views/MainWindow/Barre/EtatDeLaBarre.h"
#include "Views/MainWindow/Barre/FichiersDeLaSelection.h"
#include "Views/MainWindow/Barre/FichiersDesPhotos.h"
#include "Views/MainWindow/Barre/ImportDeLaFenetre.h"
#include "Views/MainWindow/Barre/MenuDeTri.h"
#include "Views/MainWindow/Barre/PreparationDesPanneaux.h"
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"
#include "Views/MainWindow/ColonnesDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PublicationDesActions.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Tutoriel/DemoEnCours.h"
#include "platform/Bureau/AfficherDansLeFinder.h"
#include "platform/Bureau/NotificationsDuBureau.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/LacherHorsDuFil.h"

namespace {

// The change of thumbnail size of the enlarge and reduce commands.
constexpr double pasDesVignettes = 30.0;

} // namespace

TravauxDeLaFenetre::TravauxDeLaFenetre(FenetrePrincipale& fenetreDonnee, const EnvironnementDeLaFenetre& environnement)
    : QObject(&fenetreDonnee), choisir([this] { return choisirDesPhotos(&fenetre); }),
      montrerLeMenu(afficherMenuSurgissant), fenetre(fenetreDonnee), env(environnement),
      publication_(new PublicationDesActions(this)), fichiers(new FichiersDesPhotos(env.bibliotheque, this)),
      fichiersDeLaSelection(new FichiersDeLaSelection(*fichiers, this))
{
    RootView& etat = fenetre.etat();
    commandes
        = std::make_unique<EtatDesCommandes>(EtatDesCommandes::de(env.compte, *etat.analysis(), *etat.traduction()));
    demande = std::make_unique<DemandeDAnalyse>(*commandes,
        DrapeauxDAnalyse{[&etat](bool v) { etat.setShowAnalysisSheet(v); },
            [&etat](bool v) { etat.setAvertirRienACompleter(v); }, [&etat](bool v) { etat.setRemplacerAuDepart(v); }});

    CommandesDeLaBarre c;
    c.importer = [this] { importerDepuisLePanneau(); };
    c.analyser = [this] { ouvrirAnalyse(); };
    c.traduire = [&etat] { etat.setShowTraduction(true); };
    c.exporter = [&etat] { etat.setShowExport(true); };
    c.retirer = [&etat] {
        const auto selectionnees = etat.memo().selectionAffichee(etat.entrees());
        if (!selectionnees.isEmpty())
            etat.setPendingRemoval(selectionnees);
    };
    c.supprimer = [&etat] {
        const auto selectionnees = etat.memo().selectionAffichee(etat.entrees());
        if (!selectionnees.isEmpty())
            etat.setPendingSuppression(selectionnees);
    };
    c.trier = [this] { afficherLeMenuDeTri(); };
    c.reglages = [this] { ouvrirLesReglages(); };
    c.rechercher = [&etat](const QString& texte) { etat.setSearchText(texte); };
    c.choisirPortee = [&etat](PorteeDeRecherche portee) { etat.setPorteeRecherche(portee); };
    barre_ = new BarreDeLaFenetre(std::move(c));
    connect(barre_, &BarreDeLaFenetre::boutonsRefaits, this, [this] { barre_->inscrireLesAncres(ancres_); });
    barre_->inscrireLesAncres(ancres_);

    import_ = new ImportDeLaFenetre(etat, env.contexte, env.settings, env.horloge, fenetre, this);
    cible_ = new CibleDuDepot(etat, env.horloge, fenetre);
    tutoriel_ = new TutorielDeLaFenetre(etat, env.horloge, this);
    hote_ = new HoteDuTutoriel(etat, fenetre);
    connect(&fenetre, &FenetrePrincipale::importDemande, this, [this] { importerDepuisLePanneau(); });

    // Once per turn: the window's state, the visible list, the library, the account, the jobs
    // and the updates.
    connect(&etat, &RootView::change, this, &TravauxDeLaFenetre::programmer);
    connect(&etat, &RootView::reglageChange, this, &TravauxDeLaFenetre::programmer);
    connect(&etat.memo(), &MemoListes::visiblesPerimees, this, &TravauxDeLaFenetre::programmer);
    connect(fichiers, &FichiersDesPhotos::perimes, this, &TravauxDeLaFenetre::programmer);
    connect(fichiersDeLaSelection, &FichiersDeLaSelection::lus, this, &TravauxDeLaFenetre::programmer);
    // A file gone missing or back among photos whose files were not read (none was missing).
    connect(&etat.memo(), &MemoListes::statistiquesPerimees, this, [this] {
        if (fenetre.etat().memo().statistiques().missingFile != std::get<2>(cleDesCibles))
            programmer();
    });
    suivreEnContinu(this, [this] {
        (void)env.compte.isSignedIn();
        (void)fenetre.etat().analysis()->isRunning();
        (void)fenetre.etat().traduction()->isRunning();
        (void)versionDisponible();
        programmer();
    });
    actualiser();
    preparerLesPanneaux(this);
}

TravauxDeLaFenetre::~TravauxDeLaFenetre()
{
    publication_->retirer();
    // A bar that no window took is freed here; a window that took it frees it with the host.
    if (barre_ && !barre_->parent())
        delete barre_.data();
}

BarreDeLaFenetre& TravauxDeLaFenetre::barre() const
{
    return *barre_;
}

HoteDuTutoriel& TravauxDeLaFenetre::hoteDuTutoriel() const
{
    return *hote_;
}

void TravauxDeLaFenetre::setVersionDisponible(std::function<std::optional<QString>()> lecture)
{
    lectureDeLaVersion = std::move(lecture);
    // Read again, inside a tracker, at the next evaluation.
    suivreEnContinu(this, [this] {
        (void)versionDisponible();
        programmer();
    });
}

std::optional<QString> TravauxDeLaFenetre::versionDisponible() const
{
    return lectureDeLaVersion ? lectureDeLaVersion() : std::nullopt;
}

void TravauxDeLaFenetre::programmer()
{
    if (programme)
        return;
    programme = true;
    QMetaObject::invokeMethod(
        this, [this] { actualiser(); }, Qt::QueuedConnection);
}

void TravauxDeLaFenetre::actualiser()
{
    programme = false;
    RootView& etat = fenetre.etat();
    auto& memo = etat.memo();
    memo.nouveauPassage();
    const EntreesDeLaListe entrees = etat.entrees();
    const auto& liste = memo.listeAffichee(entrees).photos;
    const bool listeVide = liste.isEmpty();
    // The targets: the selected visible photos, else the visible ones, without missing files; the
    // selection's files are the same photos.
    const auto& selectionnees = memo.selectionAffichee(entrees);
    const auto& base = entrees.selection.isEmpty() ? liste : selectionnees;
    // Only their count is read. That of the visible photos stays while the list only changes its
    // order (no new computation) and no file read here changes.
    qsizetype cibles = 0;
    QList<QUrl> adresses;
    const LibraryStats& stats = memo.statistiques();
    const qint64 manquantes = stats.missingFile;
    const std::tuple<qint64, qint64, qint64> cleDesVisibles{
        memo.visiblesGardees().calculs(), fichiers->presences(), manquantes};
    if (entrees.selection.isEmpty() && cleDesCibles != cleDesVisibles && manquantes == 0) {
        // No file of the library (or of the demo photos shown) is missing: every visible photo is
        // a target, without a read of each.
        cibles = liste.size();
        ciblesVisibles = cibles;
        cleDesCibles = cleDesVisibles;
    } else if (!entrees.selection.isEmpty()) {
        if (const FichiersDeLaSelection::Lecture* lus = fichiersDeLaSelection->de(selectionnees)) {
            cibles = lus->cibles;
            adresses = lus->adresses;
        } else {
            // A large selection is being read: the commands on its files wait for it (`lus`
            // evaluates again), its count is known at once when no file of the library is missing.
            cibles = manquantes == 0 ? selectionnees.size() : 0;
        }
    } else if (cleDesCibles != cleDesVisibles) {
        if (entrees.filter.cas == LibraryFilter::Cas::all && entrees.debouncedSearch.trimmed().isEmpty()
            && liste.size() == stats.total) {
            // Every photo counted is visible: the visible targets are all but the missing files.
            cibles = liste.size() - manquantes;
        } else if (manquantes >= stats.total || entrees.filter.cas == LibraryFilter::Cas::missingFile) {
            // Every file of the library is missing (its disk unplugged), or only photos whose file
            // is missing are shown: no visible photo is a target, without a read of each.
            cibles = 0;
        } else {
            // Only the flag is read, not the file's address, over every visible photo.
            for (const auto& photo : base)
                if (!photo->fileIsMissing())
                    ++cibles;
        }
        ciblesVisibles = cibles;
        cleDesCibles = cleDesVisibles;
    } else {
        cibles = ciblesVisibles;
    }
    const bool connecte = env.compte.isSignedIn();
    // The demo photos of the tutorial are never written, renamed, moved or analysed.
    const bool demo = demoEnCours(etat);
    const bool analyseOff = demo || analyseDesactivee(*commandes, cibles);
    const bool traductionOff = demo || traductionDesactivee(*commandes, cibles);

    EntreesDeLaBarre e;
    e.connecte = connecte;
    e.analyseDesactivee = analyseOff;
    e.traductionDesactivee = traductionOff;
    e.cibles = cibles;
    e.listeVide = listeVide || demo;
    e.selectionVide = etat.selection().isEmpty() || demo;
    e.versionDisponible = versionDisponible();
    barre_->appliquer(EtatDeLaBarre::calculer(e));
    barre_->setTitreDuTri(MenuDeTri::titre(etat.tri(), etat.ordrePerso().has_value()));
    barre_->setRecherche(etat.searchText(), etat.porteeRecherche());
    const double gauche
        = ColonnesDeLaFenetre::largeurGauche(ColonnesDeLaFenetre::largeurMinimaleGauche(), etat.largeurColonne());
    barre_->setLargeurs(gauche + etat.largeurDuDetail(), largeurDeCoteDeBarre());

    // The records: the selection's first, then the work's. The files of the selection replaced
    // (100,000 addresses after a Select All) are let go off the main thread once no record holds them.
    QList<QUrl> anciensFichiers = derniereSelection.fichiers;
    derniereSelection = construireLaSelection(
        demo ? QList<std::shared_ptr<Photo>>() : selectionnees, demo ? QList<QUrl>() : std::move(adresses));
    dernierTravail = construireLeTravail(analyseOff, traductionOff, !listeVide && !demo);
    publication_->publier(derniereSelection, dernierTravail);
    lacherHorsDuFil(std::move(anciensFichiers), lacherLesFichiersHorsDuFilDes);
}

ActionsSurLaSelection TravauxDeLaFenetre::construireLaSelection(
    const QList<std::shared_ptr<Photo>>& selectionnees, QList<QUrl> adresses) const
{
    RootView& etat = fenetre.etat();
    ActionsSurLaSelection actions;
    actions.nombre = selectionnees.size();
    actions.fichiers = std::move(adresses);
    RootView* e = &etat;
    actions.toutDeselectionner = [e] {
        terminerLaSaisie();
        e->setSelection({});
    };
    actions.afficherDansLeFinder = [urls = actions.fichiers] {
        QStringList chemins;
        for (const QUrl& url : urls)
            chemins << url.toLocalFile();
        if (!chemins.isEmpty())
            afficherDansLeFinder(chemins);
    };
    actions.renommer = [e, selectionnees] {
        if (selectionnees.size() == 1)
            Q_EMIT NotificationsPictavo::centre().pictavoRenommerUne(selectionnees.front()->identifier());
        else if (selectionnees.size() > 1)
            e->setPendingRename(selectionnees);
    };
    actions.effacer = [e, selectionnees] {
        if (!selectionnees.isEmpty())
            e->setPendingEffacement(selectionnees);
    };
    actions.retirer = [e, selectionnees] {
        if (!selectionnees.isEmpty())
            e->setPendingRemoval(selectionnees);
    };
    return actions;
}

ActionsDuTravail TravauxDeLaFenetre::construireLeTravail(bool analyseOff, bool traductionOff, bool exportPossible) const
{
    RootView& etat = fenetre.etat();
    auto* moi = const_cast<TravauxDeLaFenetre*>(this);
    RootView* e = &etat;
    ActionsDuTravail actions;
    actions.importer = [moi] { moi->importerDepuisLePanneau(); };
    actions.analysePossible = !analyseOff;
    actions.analyser = analyseOff ? std::function<void()>([] {}) : [moi] { moi->ouvrirAnalyse(); };
    actions.traductionPossible = !traductionOff;
    actions.traduire = traductionOff ? std::function<void()>([] {}) : [e] { e->setShowTraduction(true); };
    actions.exportPossible = exportPossible;
    actions.exporter = exportPossible ? std::function<void()>([e] { e->setShowExport(true); }) : [] {};
    actions.rechercher = [] {
        if (ChampDeRecherche* champ = ChampDeRecherche::dernierChampDeRecherche()) {
            champ->window()->activateWindow();
            champ->setFocus(Qt::ShortcutFocusReason);
        }
    };
    actions.agrandir = [] { Q_EMIT NotificationsPictavo::centre().pictavoTailleDesVignettes(pasDesVignettes); };
    actions.reduire = [] { Q_EMIT NotificationsPictavo::centre().pictavoTailleDesVignettes(-pasDesVignettes); };
    actions.tri = etat.tri();
    actions.croissant = etat.triCroissant();
    actions.ordrePerso = etat.ordrePerso().has_value();
    actions.trier = [e](TriGrille tri) {
        e->setOrdrePerso(std::nullopt);
        e->setTri(tri);
        // The most recent imports first; every other order from its start.
        e->setTriCroissant(tri != TriGrille::importe);
    };
    actions.ordonner = [e](bool croissant) {
        e->setOrdrePerso(std::nullopt);
        e->setTriCroissant(croissant);
    };
    return actions;
}

void TravauxDeLaFenetre::ouvrirAnalyse()
{
    RootView& etat = fenetre.etat();
    demande->demanderAnalyse(photosCibles(etat.memo(), etat.entrees()), env.settings.metadataLanguage());
}

void TravauxDeLaFenetre::demarrerAnalyse(
    const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue, bool remplacer)
{
    demanderAutorisationNotifications(int(photos.size()));
    fenetre.etat().analysis()->start(photos, env.contexte.container().shared_from_this(), langue, remplacer);
}

void TravauxDeLaFenetre::demarrerTraduction(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue)
{
    demanderAutorisationNotifications(int(photos.size()));
    appliquerLesValeursParDefaut(photos, &env.settings);
    fenetre.etat().traduction()->start(
        photos, langue, env.contexte.container().shared_from_this(), &fenetre.annulations());
}

void TravauxDeLaFenetre::importerDepuisLePanneau()
{
    importer(choisir ? choisir() : QList<QUrl>{});
}

void TravauxDeLaFenetre::importer(const QList<QUrl>& urls)
{
    import_->importer(urls);
}

void TravauxDeLaFenetre::afficherLeMenuDeTri()
{
    const RootView& etat = fenetre.etat();
    const ActionsDuTravail& actions = dernierTravail;
    montrerLeMenu(MenuDeTri::items(
        etat.tri(), etat.triCroissant(), etat.ordrePerso().has_value(), actions.trier, actions.ordonner));
}

void TravauxDeLaFenetre::ouvrirLesReglages()
{
    env.settings.setOngletReglagesDemande(
        ongletDesReglagesDemande(versionDisponible(), env.compte.isSignedIn(), env.settings.ongletReglagesDemande()));
    ouvrirReglages(env.ouvrir);
}
