// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FenetreDeLApplication.h"

#include "Files/Import/ImportService.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/EnregistrementAvantDeSortir.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Sending/ServeursDEnvoi.h"
#include "Service/JetonDeSession.h"
#include "Views/Bienvenue/PresenterBienvenue.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Kit/Fenetres/FermetureDuSysteme.h"
#include "Views/Kit/Fenetres/OrdreDeLecture.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"
#include "Views/Kit/Fenetres/SurfaceDeLaFenetre.h"
#include "Views/Kit/Fenetres/TouchesDeFenetre.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/PublicationDesActions.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Scenes/ChangementDeLangue.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/MisesAJour.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "Views/Sheets/Travaux/ImportEnCours.h"
#include "Views/Tutoriel/AncresDuContenu.h"
#include "Views/Tutoriel/ContenuDesApercus.h"
#include "Views/Tutoriel/TutorielOverlay.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/Horloge.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolBar>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// A box over `parent` that holds it alone (window-modal), titled `titre`; it goes once closed.
QMessageBox* boiteModale(QWidget* parent, QMessageBox::Icon icone, const QString& titre)
{
    auto* boite = new QMessageBox(parent);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setWindowModality(Qt::WindowModal);
    boite->setIcon(icone);
    boite->setWindowTitle(titre);
    boite->setText(titre);
    return boite;
}

} // namespace

FenetreDeLApplication::FenetreDeLApplication(
    EnvironnementDeLaFenetre environnement, MisesAJour& misesAJour, QWidget* parent)
    : QMainWindow(parent), settings(environnement.settings), publication_(new PublicationDesActions(this)),
      contexte(environnement.contexte)
{
    setObjectName(identifiantDeLaFenetrePrincipale);
    setWindowTitle(u"Pictavo"_s);
    resize(PlaceDansLEcran::pour(this, QSize(1400, 860)));
    ajusterALEcran();
    // Its surface is made at once, and its pages brought in while the content is built.
    SurfaceDeLaFenetre::preparer(*this);
    // Framed by the desktop, the window may no longer fit: its least size and its place follow.
    PlaceDansLEcran::suivreLeCadre(this, [this] {
        ajusterALEcran();
        PlaceDansLEcran::ramenerDansLaZone(this);
    });
    bienvenue_ = new PresenterBienvenue({*this, environnement.defauts, environnement.settings, environnement.compte,
                                            environnement.ouvrir, environnement.horloge},
        this);
    const EnvironnementDeLaFenetre environnementDuTutoriel = environnement;
    contenu_ = new FenetrePrincipale(std::move(environnement));
    // On a screen smaller than the content's least size, the content scrolls.
    defilement_ = new QScrollArea;
    defilement_->setObjectName(u"defilementDuContenu"_s);
    defilement_->setFrameShape(QFrame::NoFrame);
    // Not a place of its own for the keyboard: Tab goes to what it holds.
    defilement_->setFocusPolicy(Qt::NoFocus);
    defilement_->setWidgetResizable(true);
    defilement_->setWidget(contenu_);
    setCentralWidget(defilement_);
    menus_ = new BarreDesMenus(*publication_, misesAJour, settings, this);
    menus_->setAnnulations(&contenu_->annulations());
    setMenuBar(menus_);
    // The content's bar, and its command records handed on to the menus, which outlive it.
    TravauxDeLaFenetre& travaux = contenu_->travaux();
    barre_ = &travaux.barre();
    addToolBar(Qt::TopToolBarArea, barre_);
    travaux.setVersionDisponible([&misesAJour] { return misesAJour.versionDisponible(); });
    auto relayer = [this, source = &travaux.publication()] {
        if (source->selection() && source->travail())
            publication_->publier(*source->selection(), *source->travail());
        else
            publication_->retirer();
    };
    connect(&travaux.publication(), &PublicationDesActions::change, publication_, relayer);
    relayer();
    // The tutorial over the content, pointing at the bar's and the content's places.
    inscrireLesAncresDuContenu(*contenu_, travaux.ancres());
    tutoriel_ = new TutorielOverlay(
        contenu_->etat(), &travaux.hoteDuTutoriel(), this, &travaux.ancres(), environnementDuTutoriel.horloge);
    apercus_ = std::make_unique<EnvironnementDesApercus>(
        EnvironnementDesApercus{environnementDuTutoriel.settings, environnementDuTutoriel.compte,
            environnementDuTutoriel.defauts, contenu_->etat().envoi(), environnementDuTutoriel.ouvrir});
    tutoriel_->setEnvironnementDesApercus(*apercus_);
    suivreEnContinu(this, [this] { quandLaLangueChange(); });
    // A running write keeps its sheet through a language change.
    ecritureEnCours = [this] {
        auto* ecriture = qobject_cast<EcritureSheet*>(contenu_->presentateur().dialogue());
        return ecriture && ecriture->isWorking();
    };
    // No quit while an import runs, nor without a last try to save what the library could not;
    // once the import asked to stop has ended, the close or the quit the user asked for goes on.
    TouchesDeFenetre::setGardeDeSortie(
        [this] { return !refuserPendantLImport(Fin::quitter) && !refuserSansEnregistrer(Fin::quitter); });
    suivreEnContinu(this, [this] {
        if (contenu_->etat().importService().isImporting() || apresLImport == Fin::aucune)
            return;
        finir(std::exchange(apresLImport, Fin::aucune));
    });
}

FenetreDeLApplication::~FenetreDeLApplication()
{
    TouchesDeFenetre::setGardeDeSortie({});
    // The welcome and the content go first, while the window, its menus and the place of the
    // records are whole; then the menus see no record.
    delete bienvenue_;
    delete tutoriel_;
    delete barre_;
    delete takeCentralWidget();
    publication_->retirer();
}

TutorielOverlay& FenetreDeLApplication::tutoriel() const
{
    return *tutoriel_;
}

void FenetreDeLApplication::setDemoDuTutoriel(std::function<DemoDesApercus()> demo)
{
    apercus_->demo = std::move(demo);
    tutoriel_->setEnvironnementDesApercus(*apercus_);
}

void FenetreDeLApplication::setPageInterface(std::function<QWidget*()> page)
{
    apercus_->pageInterface = std::move(page);
    tutoriel_->setEnvironnementDesApercus(*apercus_);
}

void FenetreDeLApplication::ajouterBarreDOutils(QToolBar* barre)
{
    addToolBar(Qt::TopToolBarArea, barre);
}

void FenetreDeLApplication::ajusterALEcran()
{
    const QSize minimale = PlaceDansLEcran::pour(this, QSize(largeurMinimale, hauteurMinimale));
    setMinimumSize(minimale);
    // A window larger than its screen's area comes back inside it.
    const QSize bornee = PlaceDansLEcran::pour(this, size());
    if (bornee != size())
        resize(bornee);
}

void FenetreDeLApplication::showEvent(QShowEvent* evenement)
{
    QMainWindow::showEvent(evenement);
    // Shown again after a close: the changes given up then are asked about again.
    pertesAcceptees = false;
    if (QWindow* natif = windowHandle(); natif != nullptr && !ecranSuivi) {
        ecranSuivi = true;
        auto suivre = [this](QScreen* ecran) {
            if (ecran != nullptr)
                connect(ecran, &QScreen::availableGeometryChanged, this, &FenetreDeLApplication::ajusterALEcran,
                    Qt::UniqueConnection);
            ajusterALEcran();
        };
        connect(natif, &QWindow::screenChanged, this, suivre);
        suivre(natif->screen());
    }
    if (!evenement->spontaneous())
        bienvenue_->quandLaFenetreApparait();
}

QMessageBox* FenetreDeLApplication::explicationDuRefus() const
{
    return qobject_cast<QMessageBox*>(explication_.data());
}

void FenetreDeLApplication::closeEvent(QCloseEvent* evenement)
{
    if (refuserPendantLImport(Fin::fermer) || refuserSansEnregistrer(Fin::fermer)) {
        evenement->ignore();
        return;
    }
    QMainWindow::closeEvent(evenement);
}

bool FenetreDeLApplication::nativeEvent(const QByteArray& type, void* message, qintptr* resultat)
{
    // A sheet blocks the window: the window system's close would be dropped unseen.
    if (QGuiApplication::modalWindow() != nullptr && FermetureDuSysteme::estDemandee(*this, type, message)) {
        if (refuserPendantLImport(Fin::fermer) || refuserSansEnregistrer(Fin::fermer))
            return true;
    }
    return QMainWindow::nativeEvent(type, message, resultat);
}

bool FenetreDeLApplication::focusNextPrevChild(bool suivant)
{
    const QList<QWidget*> volets{barre_, &contenu_->colonne(), &contenu_->panneauDeLaGrille(), &contenu_->inspecteur()};
    return OrdreDeLecture::avancer(*this, volets, suivant) || QMainWindow::focusNextPrevChild(suivant);
}

bool FenetreDeLApplication::refuserPendantLImport(Fin fin)
{
    ImportService& import = contenu_->etat().importService();
    if (!import.isImporting())
        return false;
    if (explication_) {
        explication_->raise();
        explication_->activateWindow();
        return true;
    }
    // Over the import's sheet, which holds the window.
    QWidget* hote = contenu_->presentateur().dialogue();
    auto* feuille = qobject_cast<ImportEnCours*>(hote);
    auto* boite
        = boiteModale(hote != nullptr ? hote : this, QMessageBox::Information, traduire(u"Un import est en cours"_s));
    boite->setInformativeText(traduire(
        u"Pictavo ne se ferme pas pendant un import. Arrêtez-le d'abord : les photos déjà importées restent dans la bibliothèque."_s));
    auto* continuer = boite->addButton(traduire(u"Continuer l'import"_s), QMessageBox::RejectRole);
    auto* arreter = boite->addButton(traduire(u"Arrêter l'import et quitter"_s), QMessageBox::AcceptRole);
    boite->setDefaultButton(continuer);
    boite->setEscapeButton(continuer);
    connect(arreter, &QPushButton::clicked, this, [this, fin, feuille = QPointer<ImportEnCours>(feuille)] {
        if (!contenu_->etat().importService().isImporting())
            return;
        apresLImport = fin;
        // As the sheet's own stop button does, so that it shows the stop under way.
        if (feuille && feuille->arreter()->isEnabled())
            feuille->arreter()->click();
        else
            contenu_->etat().importService().setArretDemande(true);
    });
    explication_ = boite;
    boite->open();
    return true;
}

void FenetreDeLApplication::finir(Fin fin)
{
    QMetaObject::invokeMethod(
        this,
        [this, fin] {
            if (fin == Fin::quitter)
                TouchesDeFenetre::quitterSiPermis();
            else
                close();
        },
        Qt::QueuedConnection);
}

bool FenetreDeLApplication::refuserSansEnregistrer(Fin fin)
{
    if (pertesAcceptees)
        return false;
    if (question_ && question_->isVisible()) {
        question_->raise();
        question_->activateWindow();
        return true;
    }
    // A default text still being typed in the settings window fills the photos before the save.
    AppearanceSettings::annoncerPartout();
    const std::optional<qsizetype> photos = enregistrerAvantDeSortir(contexte);
    if (!photos)
        return false;
    std::map<QObject*, ChoixSansEnregistrer> reponses;
    QMessageBox* boite = questionSansEnregistrer(*photos, reponses);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    // Trying again is asking again: the close or the quit saves once more, and asks if that fails.
    connect(boite, &QMessageBox::buttonClicked, this, [this, fin, reponses](QAbstractButton* bouton) {
        const auto reponse = reponses.find(bouton);
        if (reponse == reponses.end() || reponse->second == ChoixSansEnregistrer::rester)
            return;
        if (reponse->second == ChoixSansEnregistrer::perdre)
            pertesAcceptees = true;
        finir(fin);
    });
    question_ = boite;
    boite->open();
    return true;
}

QMessageBox* FenetreDeLApplication::questionSansEnregistrer(
    qsizetype photos, std::map<QObject*, ChoixSansEnregistrer>& reponses)
{
    // Over the sheet that holds the window, if one does.
    QWidget* hote = contenu_->presentateur().dialogue();
    auto* boite
        = boiteModale(hote != nullptr ? hote : this, QMessageBox::Warning, traduire(u"Bibliothèque non enregistrée"_s));
    boite->setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList phrases;
    if (const std::optional<QString> probleme = Enregistrement::shared().probleme())
        phrases << *probleme;
    phrases << traduire(u"Un nouvel essai vient d'échouer : si Pictavo se ferme maintenant, les modifications qui ne "
                        u"sont gardées qu'en mémoire seront perdues."_s);
    boite->setInformativeText(phrases.join(u"\n\n"_s));
    auto* reessayer = boite->addButton(traduire(u"Réessayer"_s), QMessageBox::AcceptRole);
    auto* perdre = boite->addButton(photos > 0
            ? formaterSelonLeNombre(photos, u"Quitter et perdre les modifications de %d photo"_s,
                u"Quitter et perdre les modifications de %d photos"_s)
            : traduire(u"Quitter et perdre les modifications"_s),
        QMessageBox::DestructiveRole);
    auto* rester = boite->addButton(traduire(u"Ne pas quitter"_s), QMessageBox::RejectRole);
    boite->setDefaultButton(reessayer);
    boite->setEscapeButton(rester);
    reponses = {{reessayer, ChoixSansEnregistrer::reessayer}, {perdre, ChoixSansEnregistrer::perdre},
        {rester, ChoixSansEnregistrer::rester}};
    return boite;
}

ChoixSansEnregistrer FenetreDeLApplication::demanderAvantLaFinDeLaSession(qsizetype photos)
{
    // The quit's question, if it is up, is answered by this one.
    if (question_)
        question_->close();
    std::map<QObject*, ChoixSansEnregistrer> reponses;
    const QPointer<QMessageBox> boite = questionSansEnregistrer(photos, reponses);
    question_ = boite;
    boite->exec();
    ChoixSansEnregistrer choix = ChoixSansEnregistrer::rester;
    if (boite) {
        if (const auto reponse = reponses.find(boite->clickedButton()); reponse != reponses.end())
            choix = reponse->second;
        delete boite.data();
    }
    if (choix == ChoixSansEnregistrer::perdre)
        pertesAcceptees = true;
    return choix;
}

void FenetreDeLApplication::quandLaLangueChange()
{
    const int langue = int(settings.langueInterface());
    if (langueVue == langue)
        return;
    const bool premiere = !langueVue;
    langueVue = langue;
    if (premiere)
        return;
    apresChangementDeLangue(contenu_->etat(), travauxEnCours(contenu_->etat(), ecritureEnCours && ecritureEnCours()));
    if (retraductionDemandee)
        return;
    retraductionDemandee = true;
    // Chosen anywhere but in the settings window in front (this window, its welcome), the language
    // shows here at once.
    if (QApplication::activeWindow() == nullptr || QApplication::activeWindow() != fenetreDesReglages()) {
        retraduire();
        return;
    }
    // Chosen in the settings window, once the loop has done what the change asked for there at once
    // (that window retitled) and goes to wait, on the pass that follows; the window paints its views
    // in their new texts from the loop's next timers, so that no pass holds both.
    auPassageSuivant([this] {
        setUpdatesEnabled(false);
        retraduire();
        FilPrincipal::apresDelai(
            1,
            [this] {
                setUpdatesEnabled(true);
                // A paint asked for meanwhile was put off, and may not be asked for again: the
                // window is painted whole now.
                repaint();
            },
            this);
    });
}

void FenetreDeLApplication::auPassageSuivant(std::function<void()> travail)
{
    connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        [fenetre = QPointer<FenetreDeLApplication>(this), travail = std::move(travail)] {
            FilPrincipal::plusTard([fenetre, travail] {
                if (fenetre)
                    travail();
            });
        },
        Qt::SingleShotConnection);
}

void FenetreDeLApplication::retraduire()
{
    if (!retraductionDemandee)
        return;
    retraductionDemandee = false;
    // The window's views retranslate in place, the welcome with them.
    retraductionEnCours = true;
    QEvent changement(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &changement);
    retraductionEnCours = false;
    // Qt's own translations, changed before for the same language, posted the window a change of
    // its own (to its native window, which hands it on): the views read Qt's new texts already, and
    // would all be made again for nothing.
    QCoreApplication::removePostedEvents(this, QEvent::LanguageChange);
    if (QWindow* natif = windowHandle())
        QCoreApplication::removePostedEvents(natif, QEvent::LanguageChange);
}

bool FenetreDeLApplication::event(QEvent* evenement)
{
    // Qt's own change, come before the views' retranslation asked for: that retranslation tells them.
    if (evenement->type() == QEvent::LanguageChange && retraductionDemandee && !retraductionEnCours)
        return true;
    return QMainWindow::event(evenement);
}

QWidget* nouvelleFenetrePrincipale(Bibliotheque& bibliotheque, ModelContext& contexte, AppSettings& settings,
    PVAccount& compte, MisesAJour& misesAJour, const std::optional<EchecDOuverture>& erreurDOuverture,
    const std::optional<QString>& emplacement)
{
    // The Interface page over the application's own updater, account, library, servers and
    // preferences, as the settings window and the tutorial's preview show it.
    std::function<QWidget*()> pageInterface
        = [&settings, &compte, &contexte, &misesAJour, lieu = emplacement.value_or(QString())]() -> QWidget* {
        return new AppearanceSettings(settings, misesAJour,
            SectionDesinstallation::Entrees{.compte = compte,
                .trousseauDuJeton = JetonDeSession::trousseauDuJeton(),
                .contexte = contexte,
                .serveurs = ServeursDEnvoi::shared(),
                .preferences = UserDefaults::standard(),
                .emplacementDeLaBibliotheque = lieu});
    };
    auto principale = std::make_shared<QPointer<QWidget>>();
    OuvrirUneFenetre ouvrir;
    ouvrir = [principale, &settings, &compte, pageInterface](const QString& identifiant) {
        QWidget* fenetre = nullptr;
        if (identifiant == identifiantDeLaFenetrePrincipale) {
            fenetre = *principale;
        } else if (identifiant == identifiantDesReglages) {
            fenetre = fenetreDesReglages();
            if (!fenetre) {
                auto* reglages = new SettingsView(
                    settings, compte,
                    [principale](const QString&) {
                        if (QWidget* p = *principale) {
                            p->show();
                            p->raise();
                        }
                    },
                    pageInterface);
                reglages->setAttribute(Qt::WA_DeleteOnClose);
                fenetre = reglages;
            }
        }
        if (!fenetre)
            return;
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
    };
    auto* fenetre = new FenetreDeLApplication(
        EnvironnementDeLaFenetre{bibliotheque, contexte, settings, compte, UserDefaults::standard(),
            ListeDesEtiquettes::shared(), Horloge::systeme(), ouvrir, erreurDOuverture},
        misesAJour);
    fenetre->setPageInterface(pageInterface);
    *principale = fenetre;
    return fenetre;
}
