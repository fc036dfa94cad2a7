// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/PictavoApp.h"

#include "App/ArgumentsDeLancement.h"
#include "App/BarrageDesEntrees.h"
#include "App/DelegueDeLApp.h"
#include "App/FinDemandee.h"
#include "App/MarquesDuLancement.h"
#include "App/OuvertureDuStockage.h"
#include "App/TraductionsDeQt.h"
#include "Files/Renommage/RenameService.h"
#include "Library/Ouverture/Demenageur.h"
#include "Library/Ouverture/EmplacementDeLaBibliotheque.h"
#include "Library/Ouverture/MigrationsDeLangue.h"
#include "Library/Ouverture/SauvegardeAvantLa17.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/EnregistrementAvantDeSortir.h"
#include "Library/Vignettes/Vignettes.h"
#include "Metadata/DossiersDEcritureOublies.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/RepriseDesLotsRetenus.h"
#include "Sending/FichiersDEnvoi.h"
#include "Sending/Protocols/FTP.h"
#include "Sending/Protocols/S3.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/Protocols/WebDAV.h"
#include "Service/PVAccount.h"
#include "Service/SynchronisationDesReglages.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Connexion/FenetreApple.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Kit/Base/PaletteDeLApplication.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/TouchesDeCommande.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FeuilleDeDemarrage.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/MisesAJour.h"
#include "Views/Settings/SuiviDuTheme.h"
#include "Views/Settings/ThemeDuSysteme.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Instance/InstanceUnique.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/SSH/JournalisationSSH.h"
#include "platform/Signaux/SignauxDeFin.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/Horloge.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QListView>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTextStream>
#include <QThreadPool>
#include <QWidget>

namespace {
std::optional<EchecDOuverture> erreurDOuverture;
std::optional<QString> emplacementOuvert;
} // namespace

const std::optional<EchecDOuverture>& erreurDOuvertureDeLaBibliotheque()
{
    return erreurDOuverture;
}

const std::optional<QString>& emplacementOuvertDeLaBibliotheque()
{
    return emplacementOuvert;
}

// The thumbnail move runs on its own; only the start without a window waits for its end.
struct PictavoApp::Demenagement {
    QCoro::Task<void> tache;
};

PictavoApp::PictavoApp() : delegue_(new DelegueDeLApp(this)) {}

PictavoApp::~PictavoApp() = default;

void PictavoApp::laisserLaBibliothequeALaFinDuProcessus()
{
    PictavoApp* app = enCours();
    if (app == nullptr)
        return;
    // Held from a static, so that the memory stays reachable to the end.
    static auto* laissees = new std::pair<std::shared_ptr<ModelContainer>, std::shared_ptr<Bibliotheque>>();
    *laissees = {std::move(app->container_), std::move(app->bibliotheque_)};
}

AppSettings& PictavoApp::settings() const
{
    return AppSettings::shared();
}

PVAccount& PictavoApp::account() const
{
    return PVAccount::shared();
}

MisesAJour& PictavoApp::misesAJour() const
{
    return MisesAJour::shared();
}

void PictavoApp::lancerLesMigrations()
{
    // The passes tell their end from the main loop, even when the store went first: the start may
    // have been let go meanwhile (a quit before the passes ran).
    MigrationsDeLangue::planifier(container_, [app = QPointer(this)](std::optional<int>) {
        if (!app)
            return;
        app->migrationsFaites = true;
        app->alarmeDeLaFeuille.desarmer();
        if (app->feuilleDeDemarrage)
            app->feuilleDeDemarrage->terminer();
        Q_EMIT app->migrationsFinies();
    });
}

void PictavoApp::montrerLaFeuilleSiLongue(QWidget* fenetre)
{
    if (migrationsFaites)
        return;
    // A chore that is done within half a second shows nothing.
    alarmeDeLaFeuille
        = Horloge::systeme().programmer(std::chrono::milliseconds(500), [this, fenetre = QPointer(fenetre)] {
              if (migrationsFaites || !fenetre)
                  return;
              feuilleDeDemarrage = new FeuilleDeDemarrage(fenetre);
              feuilleDeDemarrage->setAttribute(Qt::WA_DeleteOnClose);
              feuilleDeDemarrage->open();
          });
}

QWidget* PictavoApp::fenetre() const
{
    return qobject_cast<QWidget*>(fenetre_.data());
}

PictavoApp* PictavoApp::enCours()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return nullptr;
    const auto demarrages = application->findChildren<PictavoApp*>(QString(), Qt::FindDirectChildrenOnly);
    return demarrages.isEmpty() ? nullptr : demarrages.back();
}

int PictavoApp::lancer(const QStringList& arguments, const FabriqueDeFenetre& fabrique)
{
    if (const std::optional<int> fin = demarrer(arguments, fabrique))
        return *fin;
    return QCoreApplication::exec();
}

std::optional<int> PictavoApp::demarrer(const QStringList& arguments, const FabriqueDeFenetre& fabrique)
{
    // Lives as long as the process; nothing is torn down at quit.
    auto* app = new PictavoApp;
    app->setParent(QCoreApplication::instance());
    (void)MisesAJour::shared(); // starts the updater and schedules its background check

    // A later launch hands its files and addresses to the running copy and leaves before it
    // opens the store or writes anything.
    app->instance = new InstanceUnique(QDBusConnection::sessionBus(), app);
    if (app->instance->demarrer(ArgumentsDeLancement::pourTransmettre(arguments, QDir::currentPath()))
        == InstanceUnique::Role::transmise)
        return 0;
    connect(app->instance, &InstanceUnique::argumentsRecus, app->delegue_, &DelegueDeLApp::recevoirDUnAutreLancement);
    connect(app->instance, &InstanceUnique::activationDemandee, app->delegue_, &DelegueDeLApp::activer);

    (void)AppSettings::shared(); // reads every setting and sets the interface language
    if (UserDefaults::standard().fichierRefuse()) {
        const QString texte = QStringLiteral("Pictavo — ")
            + formaterTraduit(QStringLiteral("Le fichier des préférences %@ n'a pas été lu : ce n'est pas un fichier "
                                             "ordinaire de %d Mio au plus. Pictavo part des réglages par défaut et "
                                             "ne l'écrase pas."),
                {UserDefaults::standard().chemin(), UserDefaults::tailleMaximaleDuFichier / (1024 * 1024)});
        JournalSysteme::avertissement(texte);
        QTextStream(stderr) << texte << '\n';
    }
    PVAccount::shared().setSurfaceApple(FenetreApple::surface());

    // Before any send can run: the SSH library's logging, then the transfer protocols.
    journalisationSSH();
    SFTP::enregistrer();
    FTP::enregistrer();
    S3::enregistrer();
    WebDAV::enregistrer();
    nettoyerLeDossierDEnvoi(); // what an earlier run left of its send batches

    const QString chemin
        = emplacementDeLaBibliotheque(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // The safety copy never stops the start; a failure is logged where it happens.
    (void)sauvegarderAvantLa17(chemin);
    emplacementOuvert = chemin;
    // Files left under temporary names by a rename cut short come back before anything reads the
    // library; the replay logs what it could not put back.
    const auto remettreEnOrdre = [](ModelContainer& c) { (void)RenameService::remettreEnOrdre(c.mainContext()); };
    // With a window, the photo list is read apart: the window shows meanwhile.
    auto ouverture = fabrique ? OuvertureDuStockage::ouvrirEtLireAPart(chemin, remettreEnOrdre)
                              : OuvertureDuStockage::ouvrir(chemin, remettreEnOrdre);
    if (const auto* echec = std::get_if<EchecDuStockage>(&ouverture)) {
        const QString texte = QStringLiteral("Pictavo — ") + echec->raison;
        JournalSysteme::erreur(texte);
        QTextStream(stderr) << texte << '\n';
        return 1;
    }
    MarquesDuLancement::noter("magasin-ouvert");
    app->prendreLeStockage(std::get<StockageOuvert>(ouverture));
    configurerLeDossierDesVignettes(*app->container_);
    app->arguments_ = arguments;

    if (!fabrique) {
        app->poursuivre();
        // No window yet: the program says how many photos the library holds once the start's
        // work is done.
        bool fini = false;
        connect(app, &PictavoApp::migrationsFinies, app, [&fini] {
            fini = true;
            QCoreApplication::quit();
        });
        if (!fini)
            QCoreApplication::exec();
        QCoro::waitFor(app->demenagement->tache);
        QCoreApplication::processEvents(); // the mover's saves reach the main context
        QTextStream(stdout) << "Pictavo — " << chemin << " : " << app->bibliotheque_->photos().size() << " photo(s)\n";
        return 0;
    }

    installerLaPaletteDeLApplication();
    TouchesDeCommande::installer();
    app->themeDuSysteme = new ThemeDuSysteme(QDBusConnection::sessionBus(), app);
    app->suiviDuTheme = new SuiviDuTheme(AppSettings::shared(), *app->themeDuSysteme, app);
    new TraductionsDeQt(AppSettings::shared(), app);
    app->fabrique_ = fabrique;
    app->suivreLesFinsDemandees();
    if (app->bibliotheque_->estLue()) {
        app->montrerLaFenetre();
        app->poursuivre();
        Q_EMIT app->bibliothequeLue();
        return std::nullopt;
    }
    // Before the window's own: the chores of the start come before the window's.
    connect(app->bibliotheque_.get(), &Bibliotheque::lue, app, &PictavoApp::apresLaLecture);
    app->montrerLaFenetre();
    // Until the list comes, the window takes no input but what changes what it shows: the first
    // photos can be scrolled through, chosen and looked at, the search typed and the left column's
    // rows chosen (the whole list then shows what they ask for once it is there). Nothing the user
    // does acts on a list not all there.
    if (QWidget* fenetre = app->fenetre()) {
        QList<QWidget*> ouverts{fenetre->findChild<GrilleDesPhotos*>()};
        if (const auto* colonne = fenetre->findChild<ColonneDeGauche*>())
            ouverts.append(colonne->vue());
        if (const auto* barre = fenetre->findChild<BarreDeLaFenetre*>())
            ouverts.append(barre->champ());
        app->barrage = std::make_unique<BarrageDesEntrees>(*fenetre, ouverts);
    }
    return std::nullopt;
}

void PictavoApp::prendreLeStockage(const StockageOuvert& ouvert)
{
    erreurDOuverture = ouvert.erreur;
    if (ouvert.erreur)
        QTextStream(stderr) << "Pictavo — " << emplacementOuvert.value_or(QString()) << " : " << ouvert.erreur->texte
                            << '\n';
    container_ = ouvert.conteneur;
    bibliotheque_ = ouvert.bibliotheque;
}

void PictavoApp::montrerLaFenetre()
{
    QWidget* fenetre = fabrique_(*this);
    fenetre_ = fenetre;
    if (!fenetre)
        return;
    connect(delegue_, &DelegueDeLApp::activationDemandee, fenetre, [fenetre](const QString& jeton) {
        // The platform plugin reads the token from the environment when it activates.
        if (!jeton.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", jeton.toUtf8());
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
    });
    fenetre->show();
}

void PictavoApp::apresLaLecture()
{
    barrage.reset();
    if (const std::optional<QString> abimee = bibliotheque_->abimee()) {
        // A damaged store: the window goes with it, and comes again over an empty store in memory
        // with the failure's banner, as when the store cannot be opened. The damaged library is
        // let go once its signal is over.
        delete fenetre();
        QMetaObject::invokeMethod(
            this, [ancienne = std::move(bibliotheque_), ancien = std::move(container_)] {}, Qt::QueuedConnection);
        auto repli = OuvertureDuStockage::replier(emplacementOuvert.value_or(QString()), *abimee);
        if (const auto* echec = std::get_if<EchecDuStockage>(&repli)) {
            const QString texte = QStringLiteral("Pictavo — ") + echec->raison;
            JournalSysteme::erreur(texte);
            QTextStream(stderr) << texte << '\n';
            QCoreApplication::exit(1);
            return;
        }
        prendreLeStockage(std::get<StockageOuvert>(repli));
        configurerLeDossierDesVignettes(*container_);
        montrerLaFenetre();
    }
    poursuivre();
    Q_EMIT bibliothequeLue();
}

void PictavoApp::poursuivre()
{
    // The move logs its own failure.
    demenagement
        = std::make_unique<Demenagement>(Demenagement{[](std::shared_ptr<ModelContainer> c) -> QCoro::Task<void> {
              (void)co_await demenagerLesVignettes(std::move(c));
          }(container_)});
    // The one-shot migrations start once the start has returned to the loop; their recognitions
    // run on a worker, so that the window paints meanwhile.
    lancerLesMigrations();
    // What in-place writes cut short by a crash left beside the originals, once the migrations
    // are done.
    // The photos' paths are read from the store and their folders swept on a worker: at 100,000
    // photos, neither the paths nor the disk hold the window.
    connect(this, &PictavoApp::migrationsFinies, this, [this] {
        QThreadPool::globalInstance()->start([conteneur = container_, debut = debut] {
            QStringList chemins;
            try {
                const std::unique_ptr<ModelContext> lecture = conteneur->nouveauContexte();
                for (const QList<QVariant>& ligne : lecture->fetchValues<Photo>({QStringLiteral("filePath")}))
                    chemins.push_back(ligne.value(0).toString());
            } catch (const ErreurDeStockage& erreur) {
                JournalSysteme::avertissement(
                    QStringLiteral("Pictavo — dossiers d'écriture oubliés non cherchés : ") + erreur.message);
                return;
            }
            (void)DossiersDEcritureOublies::balayer(DossiersDEcritureOublies::dossiersDesChemins(chemins), debut);
        });
    });

    installerLaRepriseDesLotsRetenus(PVAccount::shared(), AppSettings::shared());
    SynchronisationDesReglages::shared().demarrer();

    // The launch's own files and addresses, as a later launch's would be.
    delegue_->recevoir(arguments_, QDir::currentPath());
    if (QWidget* fenetre = this->fenetre())
        montrerLaFeuilleSiLongue(fenetre);
}

void PictavoApp::suivreLesFinsDemandees()
{
    auto* signaux = new SignauxDeFin(this);
    connect(signaux, &SignauxDeFin::recu, this, &PictavoApp::finParSignal);
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return;
    // Answered before the signal returns: the session manager waits for it.
    connect(
        application, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& session) {
            bool interaction = false;
            const FinDemandee::Suite suite = finDeLaSession([&session, &interaction] {
                interaction = session.allowsInteraction();
                return interaction;
            });
            if (suite == FinDemandee::Suite::annuler)
                session.cancel();
            else if (interaction)
                session.release();
        },
        Qt::DirectConnection);
}

namespace {

FinDemandee::Etapes etapesDeLaFin(const std::shared_ptr<ModelContainer>& conteneur, QWidget* fenetre)
{
    FinDemandee::Etapes etapes;
    etapes.terminerLaSaisie = [fenetre = QPointer(fenetre)] {
        terminerLaSaisie();
        AppearanceSettings::annoncerPartout();
        // The batch inspector holds a typed text until Return, another selection or its hide: it
        // goes to the selected photos now.
        if (fenetre)
            for (MultiPhotoInspector* lot : fenetre->findChildren<MultiPhotoInspector*>())
                lot->appliquerLaSaisie();
    };
    etapes.enregistrer = [conteneur]() -> std::optional<qsizetype> {
        if (!conteneur)
            return std::nullopt;
        return enregistrerAvantLaFin(conteneur->mainContext());
    };
    if (auto* principale = qobject_cast<FenetreDeLApplication*>(fenetre))
        etapes.demander = [principale = QPointer(principale)](qsizetype photos) {
            return principale ? principale->demanderAvantLaFinDeLaSession(photos) : ChoixSansEnregistrer::perdre;
        };
    etapes.journaliser = [](const QString& ligne) {
        QString texte = ligne;
        if (const std::optional<QString> raison = Enregistrement::shared().derniereErreur())
            texte += QStringLiteral(" (") + *raison + u')';
        JournalSysteme::erreur(texte);
        QTextStream(stderr) << texte << '\n';
    };
    return etapes;
}

} // namespace

FinDemandee::Suite PictavoApp::finDeLaSession(const std::function<bool()>& interactionPermise)
{
    return FinDemandee::pourLaSession(etapesDeLaFin(container_, fenetre()), interactionPermise);
}

void PictavoApp::finParSignal(int signal)
{
    if (std::exchange(finEnCours, true))
        return;
    const int statut = FinDemandee::pourUnSignal(etapesDeLaFin(container_, fenetre()), SignauxDeFin::nom(signal));
    // Every loop ends, a window's own included, and the program's returns the status.
    QCoreApplication::exit(statut);
}
