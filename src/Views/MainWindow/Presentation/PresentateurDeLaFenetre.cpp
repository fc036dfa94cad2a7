// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"

#include "Files/Import/ImportService.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Sending/EnvoiCoordinator.h"
#include "Sending/ServeurDEnvoi.h"
#include "Views/Browsing/CiblesDuTravail.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"
#include "Views/Kit/Fenetres/TouchesDeFenetre.h"
#include "Views/MainWindow/Presentation/ApercuDesPhotos.h"
#include "Views/MainWindow/Presentation/BandeauDeLaFenetre.h"
#include "Views/MainWindow/Presentation/FenetreDApercu.h"
#include "Views/MainWindow/Presentation/TextesDeLaChaine.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "Views/Sheets/Travaux/AnalysisSheet.h"
#include "Views/Sheets/Travaux/EnvironnementDesFeuilles.h"
#include "Views/Sheets/Travaux/ImportEnCours.h"
#include "Views/Sheets/Travaux/RenameSheet.h"
#include "Views/Sheets/Travaux/TraductionSheet.h"
#include "platform/Bureau/NotificationsDuBureau.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Store/ModelContainer.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns the flags and pending lists of the window's state into one modal dialog at a time. A
// change calls programmer(), which queues a rafraichir(); that refresh keeps, updates or closes
// the dialog shown, or walks `ordre` and opens the first step that is both raised and showable.
// When a dialog finishes, baisser() lowers its step and another refresh looks for the next one.
// estLevee(), baisser() and construire() switch over the same steps, so a new step must be added
// to all three and to `ordre`.
constexpr std::array ordre{PresentateurDeLaFenetre::Etape::legale, PresentateurDeLaFenetre::Etape::import,
    PresentateurDeLaFenetre::Etape::analyse, PresentateurDeLaFenetre::Etape::rienACompleter,
    PresentateurDeLaFenetre::Etape::traduction, PresentateurDeLaFenetre::Etape::aide,
    PresentateurDeLaFenetre::Etape::renommage, PresentateurDeLaFenetre::Etape::lot,
    PresentateurDeLaFenetre::Etape::ecriture, PresentateurDeLaFenetre::Etape::retrait,
    PresentateurDeLaFenetre::Etape::effacement, PresentateurDeLaFenetre::Etape::suppression};

// The name the batch alert renames to, or none when it renames nothing.
std::optional<QString> nouveauNomDuLot(const QString& stocke, const QString& affiche, const QString& saisi)
{
    // The typed text is compared untrimmed with the name displayed, and trimmed with the name
    // stored. Stored "L1", shown as "Lot de mai": accepting "Lot de mai" untouched renames
    // nothing, " L1 " renames nothing either, and " Juin " gives "Juin".
    const QString nettoye = saisi.trimmed();
    if (saisi == affiche || nettoye.isEmpty() || nettoye == stocke)
        return std::nullopt;
    return nettoye;
}

} // namespace

// `bandeau_` takes its clock from `env`, already filled because the class declares `env` before
// it: members are initialised in the order of their declaration. The window is the parent of this
// object, of the banner and of the preview.
PresentateurDeLaFenetre::PresentateurDeLaFenetre(
    RootView& etat, QWidget* fenetre, Environnement environnement, Actions actionsDonnees)
    : QObject(fenetre), etat(etat), fenetre(fenetre), env(std::move(environnement)), actions(std::move(actionsDonnees)),
      apercus_(std::make_unique<ApercuDesPhotos>(etat)), bandeau_(new BandeauDeLaFenetre(etat, env.horloge, fenetre)),
      apercu_(new FenetreDApercu(
          etat, [this](const QUrl& url) { return apercus_->photoVisible(url); }, fenetre))
{
    // The default starts capture this shared pointer, so the container lives at least as long as
    // the actions that hold it.
    auto conteneur = etat.bibliotheque().container().shared_from_this();
    if (!actions.lancerLAnalyse)
        actions.lancerLAnalyse
            = [this, conteneur](const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue, bool remplacer) {
                  // `this->etat` is needed: the plain name is the constructor's parameter, which
                  // the lambda does not capture.
                  this->etat.analysis()->start(photos, conteneur, langue, remplacer);
              };
    if (!actions.lancerLaTraduction)
        actions.lancerLaTraduction
            = [this, conteneur](const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue) {
                  this->etat.traduction()->start(photos, langue, conteneur, env.annulation);
              };
    if (!actions.notifier)
        actions.notifier = notifierFinDeTravail;

    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        // The preview follows `apercu` at once, while the dialogs wait for the queued refresh.
        if (champ == RootView::Champ::apercu)
            apercus_->suivreLApercu(this->etat.apercu());
        programmer();
    });
    suivreEnContinu(this, [this] { suivreLesTravaux(); });
    connect(&ValeursParDefautChangees::centre(), &ValeursParDefautChangees::recue, this,
        [this] { remplirLesValeursParDefautEnTranches(env.contexte, &env.settings); });
    // States raised before this object existed send it no `change`, so the first refresh is asked
    // for here. As it is queued, the caller can still hand over the contributed dialogs before it
    // runs.
    programmer();
}

PresentateurDeLaFenetre::~PresentateurDeLaFenetre()
{
    // The dialogs built here are children of the window, not of this object, so one may outlive
    // it. Its signals are cut before the members that the handlers use are destroyed.
    if (courant)
        disconnect(courant, nullptr, this, nullptr);
}

void PresentateurDeLaFenetre::setDialoguesContribues(DialoguesContribues dialogues)
{
    contribues = std::move(dialogues);
    // A step raised before its maker was known has been passed over by peutMontrer(); this refresh
    // gives it its turn.
    programmer();
}

void PresentateurDeLaFenetre::ouvrirLApercu(const std::shared_ptr<Photo>& photo)
{
    apercus_->ouvrirLApercu(photo);
}

void PresentateurDeLaFenetre::ouvrirLApercuMultiple(const QList<std::shared_ptr<Photo>>& photos)
{
    apercus_->ouvrirLApercuMultiple(photos);
}

std::optional<PresentateurDeLaFenetre::Etape> PresentateurDeLaFenetre::etape() const
{
    // `etapeCourante` keeps its last value after a close, so only `courant` tells whether a step
    // is shown. Being a QPointer, it also becomes null if the dialog is destroyed elsewhere.
    if (!courant)
        return std::nullopt;
    return etapeCourante;
}

void PresentateurDeLaFenetre::suivreLesTravaux()
{
    // The import's progress sheet follows its flag; the three summaries are announced on change,
    // not for the values found at the start.
    (void)etat.importService().isImporting();
    // The import flag and the three summaries are read before any branch, so that each run reads
    // them all, whichever one changed.
    const auto& analyse = etat.analysis()->dernierBilan();
    const auto& traduction = etat.traduction()->dernierBilan();
    const auto& envoi = etat.envoi()->dernierBilan();
    const bool premiere = !travauxSuivis;
    travauxSuivis = true;
    if (analyse != bilanDAnalyse) {
        // Recorded before the announcement, so that another run set off by it finds no difference
        // and does not announce the same end twice. The same order holds for the two summaries
        // below.
        bilanDAnalyse = analyse;
        if (!premiere)
            annoncerFinDeLot(etat, analyse, true, etat.analysis()->fatalMessage(), actions.notifier);
    }
    if (traduction != bilanDeTraduction) {
        bilanDeTraduction = traduction;
        if (!premiere)
            annoncerFinDeLot(etat, traduction, false, etat.traduction()->fatalMessage(), actions.notifier);
    }
    if (envoi != bilanDEnvoi) {
        bilanDEnvoi = envoi;
        if (!premiere) {
            const auto& serveur = etat.envoi()->serveur();
            annoncerFinDEnvoi(etat, envoi, etat.envoi()->fatalMessage(), serveur ? serveur->nomAffiche() : QString(),
                actions.notifier);
        }
    }
    // estLevee() reads the import's flag from its service and not from the window's state, so the
    // start and end of an import need this call to open or close the progress sheet.
    programmer();
}

void PresentateurDeLaFenetre::programmer()
{
    // Several changes in one turn share one refresh: three setters called in a row queue a single
    // rafraichir(). `this` is the context of the queued call, which Qt drops if the object is
    // destroyed first.
    if (programme)
        return;
    programme = true;
    QMetaObject::invokeMethod(
        this, [this] { rafraichir(); }, Qt::QueuedConnection);
}

// A step that carries a list is raised while the list is not empty, and one that carries an
// optional while it has a value.
bool PresentateurDeLaFenetre::estLevee(Etape etape) const
{
    switch (etape) {
    case Etape::legale: return etat.pageLegale().has_value();
    case Etape::import: return etat.importService().isImporting();
    case Etape::analyse: return etat.showAnalysisSheet();
    case Etape::rienACompleter: return etat.avertirRienACompleter();
    case Etape::traduction: return etat.showTraduction();
    case Etape::aide: return etat.showAide();
    case Etape::renommage: return !etat.pendingRename().isEmpty();
    case Etape::lot: return etat.lotRenomme().has_value();
    case Etape::ecriture: return etat.showExport();
    case Etape::retrait: return !etat.pendingRemoval().isEmpty();
    case Etape::effacement: return !etat.pendingEffacement().isEmpty();
    case Etape::suppression: return !etat.pendingSuppression().isEmpty();
    }
    return false;
}

// construire() calls these four makers without testing them, and calling an empty std::function
// throws, so this test must come first. A raised step without its maker stays raised but does not
// hold back the later ones.
bool PresentateurDeLaFenetre::peutMontrer(Etape etape) const
{
    switch (etape) {
    case Etape::legale: return bool(contribues.legale);
    case Etape::aide: return bool(contribues.aide);
    case Etape::effacement: return bool(contribues.effacement);
    case Etape::suppression: return bool(contribues.suppression);
    default: return true;
    }
}

// Undoes what estLevee() tests. If a step were still raised after this, the next refresh would
// open its dialog again, which is what happens to the import's sheet if it finishes while the
// import runs.
void PresentateurDeLaFenetre::baisser(Etape etape)
{
    switch (etape) {
    case Etape::legale: etat.setPageLegale(std::nullopt); break;
    case Etape::import: break; // the end of the import closes it, nothing else
    case Etape::analyse: etat.setShowAnalysisSheet(false); break;
    case Etape::rienACompleter: etat.setAvertirRienACompleter(false); break;
    case Etape::traduction: etat.setShowTraduction(false); break;
    case Etape::aide: etat.setShowAide(false); break;
    case Etape::renommage: etat.setPendingRename({}); break;
    case Etape::lot: etat.setLotRenomme(std::nullopt); break;
    case Etape::ecriture: etat.setShowExport(false); break;
    case Etape::retrait: etat.setPendingRemoval({}); break;
    case Etape::effacement: etat.setPendingEffacement({}); break;
    case Etape::suppression: etat.setPendingSuppression({}); break;
    }
}

QList<std::shared_ptr<Photo>> PresentateurDeLaFenetre::photosCibles() const
{
    // The `::` reaches the free function, which this method's own name hides.
    return ::photosCibles(etat.memo(), etat.entrees());
}

QList<std::shared_ptr<Photo>> PresentateurDeLaFenetre::photosDEcriture() const
{
    const auto entrees = etat.entrees();
    // The list of the window's state as it is now, never the former one shown while a new one is built.
    const auto& visibles = etat.memo().listeAfficheeAJour(entrees).photos;
    // The test is on the whole selection, not on its visible part: when photos are selected but
    // none of them is displayed, the result does not fall back to all the visible photos.
    if (!etat.selection().isEmpty())
        return etat.memo().selectionAffichee(entrees);
    return visibles;
}

void PresentateurDeLaFenetre::rafraichir()
{
    // Cleared first, so that a change made during this refresh queues another one instead of being
    // lost.
    programme = false;
    ++rafraichissements_;
    if (courant) {
        // The dialog shown stays while its own step is raised, even if an earlier step of `ordre`
        // has been raised since: a legal page requested during the help form waits for the form to
        // close. When the step has been lowered, the dialog closes and the search below runs in
        // the same refresh.
        if (estLevee(etapeCourante)) {
            actualiserLeCourant();
            return;
        }
        fermerLeCourant();
    }
    for (const Etape etape : ordre) {
        if (estLevee(etape) && peutMontrer(etape)) {
            ouvrir(etape);
            return;
        }
    }
}

void PresentateurDeLaFenetre::actualiserLeCourant()
{
    // Only these two sheets follow the target photos. The writing sheet keeps the list it was
    // opened with.
    if (etapeCourante != Etape::analyse && etapeCourante != Etape::traduction)
        return;
    photosDonnees_ = photosCibles();
    // The static casts rely on construire() making exactly these types for these two steps.
    if (etapeCourante == Etape::analyse)
        static_cast<AnalysisSheet*>(courant.data())->setPhotos(photosDonnees_);
    else
        static_cast<TraductionSheet*>(courant.data())->setPhotos(photosDonnees_);
}

void PresentateurDeLaFenetre::fermerLeCourant()
{
    QDialog* dialogue = courant;
    // Forgetting the dialog and cutting its signals come before the close. Otherwise the
    // `finished` handler of ouvrir() would lower the step and delete the dialog as if the user had
    // closed it.
    courant = nullptr;
    disconnect(dialogue, nullptr, this, nullptr);
    if (auto* ecriture = qobject_cast<EcritureSheet*>(dialogue))
        ecriture->fermer();
    else
        dialogue->done(QDialog::Rejected);
    dialogue->deleteLater();
}

void PresentateurDeLaFenetre::ouvrir(Etape etape)
{
    // Ends inline editing before the dialog is built, so that the dialog reads the state as the
    // editing leaves it.
    terminerLaSaisie();
    QDialog* dialogue = construire(etape);
    // Without a dialog the step stays raised, and the next refresh tries again.
    if (!dialogue)
        return;
    courant = dialogue;
    etapeCourante = etape;
    // Any close lowers the state (the import's sheet never closes by itself).
    connect(dialogue, &QDialog::finished, this, [this, etape, dialogue] {
        // Ignores a dialog that is no longer the current one.
        if (courant != dialogue)
            return;
        // `courant` is emptied before the state is lowered, so a refresh that follows sees no
        // dialog open. The explicit programmer() matters for the import, for which baisser()
        // changes nothing.
        courant = nullptr;
        dialogue->deleteLater();
        baisser(etape);
        programmer();
    });
    dialogue->setWindowModality(Qt::WindowModal);
    TouchesDeFenetre::pourUneFeuille(dialogue);
    // open() returns at once, so results arrive through signals only. A blocking exec() would hold
    // rafraichir() inside a nested event loop.
    dialogue->open();
}

// Builds the dialog of a step without showing it. The step must be raised and pass peutMontrer(),
// since the legal page is dereferenced and the contributed makers are called unchecked. ouvrir()
// adds the handling of the close.
QDialog* PresentateurDeLaFenetre::construire(Etape etape)
{
    auto conteneur = etat.bibliotheque().container().shared_from_this();
    const EnvironnementDesFeuilles feuilles{env.settings, env.compte, conteneur, env.ouvrir};
    switch (etape) {
    case Etape::legale: return contribues.legale(fenetre, *etat.pageLegale());
    case Etape::import: return new ImportEnCours(etat.importService(), fenetre);
    case Etape::analyse: {
        photosDonnees_ = photosCibles();
        auto* feuille = new AnalysisSheet(etat.analysis(), photosDonnees_, etat.remplacerAuDepart(), feuilles, fenetre);
        // Closing only lowers the flag; the next refresh then closes the sheet through
        // fermerLeCourant(). Starting leaves the flag raised, so the sheet stays open. The
        // translation sheet works the same way.
        connect(feuille, &AnalysisSheet::onClose, this, [this] { etat.setShowAnalysisSheet(false); });
        connect(feuille, &AnalysisSheet::onStart, this, [this](const auto& photos, MetadataLanguage langue, bool r) {
            if (actions.lancerLAnalyse)
                actions.lancerLAnalyse(photos, langue, r);
        });
        return feuille;
    }
    case Etape::rienACompleter: return alerteRienACompleter();
    case Etape::traduction: {
        photosDonnees_ = photosCibles();
        auto* feuille = new TraductionSheet(etat.traduction(), photosDonnees_, env.annulation, feuilles, fenetre);
        connect(feuille, &TraductionSheet::onClose, this, [this] { etat.setShowTraduction(false); });
        connect(feuille, &TraductionSheet::onStart, this, [this](const auto& photos, MetadataLanguage langue) {
            if (actions.lancerLaTraduction)
                actions.lancerLaTraduction(photos, langue);
        });
        return feuille;
    }
    case Etape::aide: return contribues.aide(fenetre);
    case Etape::renommage: {
        auto* feuille = new RenameSheet(etat.pendingRename(), AccesAuDisque::reel(), fenetre);
        connect(feuille, &RenameSheet::onCancel, this, [this] { etat.setPendingRename({}); });
        connect(feuille, &RenameSheet::onApply, this, [this](const QList<RenameService::Projet>& projets) {
            // Emptied first, so that the action finds no renaming pending. The refresh this causes
            // is queued, so the sheet is not closed here while its projects are being applied.
            etat.setPendingRename({});
            if (actions.appliquerLesRenommages)
                actions.appliquerLesRenommages(projets);
        });
        return feuille;
    }
    case Etape::lot: return alerteDuLot();
    case Etape::ecriture: {
        auto ecriture = EcritureSheet::Environnement::standard(env.contexte);
        ecriture.settings = &env.settings;
        ecriture.defaults = &env.defauts;
        ecriture.notifier = actions.notifier;
        ecriture.surLEnvoi = etat.exportSurLEnvoi();
        // The flag serves one opening: it is read just above, then reset so that the next opening
        // does not inherit it.
        etat.setExportSurLEnvoi(false);
        photosDonnees_ = photosDEcriture();
        return new EcritureSheet(
            photosDonnees_, etat.envoi(), [this] { etat.setShowExport(false); },
            [this](const Banner& banniere) {
                // A banner that comes without an id receives a new one here; an existing id is
                // kept.
                etat.setBanner(RootView::Banner{banniere.id.isNull() ? QUuid::createUuid() : banniere.id,
                    banniere.title, banniere.message, banniere.isError});
            },
            std::move(ecriture), fenetre);
    }
    case Etape::retrait: return confirmationDuRetrait();
    case Etape::effacement: return contribues.effacement(fenetre);
    case Etape::suppression: return contribues.suppression(fenetre);
    }
    return nullptr;
}

QDialog* PresentateurDeLaFenetre::alerteRienACompleter()
{
    auto* alerte = new QMessageBox(fenetre);
    alerte->setIcon(QMessageBox::Information);
    alerte->setWindowTitle(traduire(u"Rien à compléter"_s));
    alerte->setText(traduire(u"Rien à compléter"_s));
    // The count is taken when the alert is built and does not follow later changes of the target
    // photos.
    alerte->setInformativeText(TextesDeLaChaine::messageRienACompleter(photosCibles().size()));
    alerte->addButton(traduire(u"Annuler"_s), QMessageBox::RejectRole);
    auto* remplacer = alerte->addButton(traduire(u"Remplacer les champs"_s), QMessageBox::AcceptRole);
    // The button is reported before the alert finishes and lowers its state.
    connect(alerte, &QMessageBox::buttonClicked, this, [this, remplacer](QAbstractButton* bouton) {
        if (bouton != remplacer)
            return;
        // Set before the sheet is requested, because construire() passes it to the AnalysisSheet.
        // The sheet itself waits: the alert is still the current dialog, and the refresh after its
        // close finds the analysis step raised.
        etat.setRemplacerAuDepart(true);
        etat.setShowAnalysisSheet(true);
    });
    return alerte;
}

QDialog* PresentateurDeLaFenetre::alerteDuLot()
{
    auto* alerte = new QDialog(fenetre);
    alerte->setWindowTitle(traduire(u"Renommer le lot"_s));
    auto* colonne = new QVBoxLayout(alerte);
    colonne->setContentsMargins(20, 20, 20, 16);
    colonne->setSpacing(10);
    auto* titre = nouveauLibelle(traduire(u"Renommer le lot"_s), StyleDeTexte::headline);
    titre->setObjectName(u"titre"_s);
    colonne->addWidget(titre);
    auto* message = nouveauLibelle(
        traduire(u"Ce nom ne sert qu'à retrouver le lot dans la colonne de gauche. Aucun fichier n'est renommé."_s),
        StyleDeTexte::callout);
    message->setWordWrap(true);
    colonne->addWidget(message);
    auto* champ = new QLineEdit(etat.nouveauNomDeLot());
    champ->setPlaceholderText(traduire(u"Nom du lot"_s));
    // Each keystroke goes into the state, where the acceptance below reads the name. The refreshes
    // this causes leave the alert as it is, since actualiserLeCourant() does nothing for this
    // step.
    connect(champ, &QLineEdit::textChanged, this, [this](const QString& texte) { etat.setNouveauNomDeLot(texte); });
    colonne->addWidget(champ);
    auto* boutons = new QDialogButtonBox;
    boutons->addButton(traduire(u"Annuler"_s), QDialogButtonBox::RejectRole);
    auto* renommer = boutons->addButton(traduire(u"Renommer"_s), QDialogButtonBox::AcceptRole);
    renommer->setDefault(true);
    colonne->addWidget(boutons);
    alerte->setMinimumWidth(360);
    connect(boutons, &QDialogButtonBox::rejected, alerte, &QDialog::reject);
    connect(boutons, &QDialogButtonBox::accepted, alerte, &QDialog::accept);
    // Captured before any typing, as the reference that tells an edited name from one accepted
    // untouched.
    const QString affiche = etat.nouveauNomDeLot();
    connect(alerte, &QDialog::accepted, this, [this, affiche] {
        // The stored name comes from the state, so this must run before the close clears
        // `lotRenomme`; without it nothing is renamed.
        const auto stocke = etat.lotRenomme();
        if (!stocke)
            return;
        const auto nouveau = nouveauNomDuLot(*stocke, affiche, etat.nouveauNomDeLot());
        if (nouveau && actions.renommerLeLot)
            actions.renommerLeLot(*stocke, *nouveau);
    });
    return alerte;
}

QDialog* PresentateurDeLaFenetre::confirmationDuRetrait()
{
    auto* confirmation = new QMessageBox(fenetre);
    const QString titre
        = TextesDeLaChaine::titreDuRetrait(etat.pendingRemoval().size(), etat.bibliotheque().photos().size());
    confirmation->setIcon(QMessageBox::Warning);
    confirmation->setWindowTitle(titre);
    confirmation->setText(titre);
    auto* retirer = confirmation->addButton(traduire(u"Retirer"_s), QMessageBox::DestructiveRole);
    auto* annuler = confirmation->addButton(traduire(u"Annuler"_s), QMessageBox::RejectRole);
    // Enter and Escape both lead to "Annuler", so removing takes a deliberate choice of the other
    // button.
    confirmation->setDefaultButton(annuler);
    confirmation->setEscapeButton(annuler);
    // Wide enough for the desktop's title bar to show the question whole: a row of that width
    // under the message box's own (it sizes itself to its layout when shown).
    if (auto* grille = qobject_cast<QGridLayout*>(confirmation->layout()))
        grille->addItem(new QSpacerItem(PlaceDansLEcran::largeurPourLeTitre(fenetre, titre), 0), grille->rowCount(), 0,
            1, grille->columnCount());
    // The removal runs before the confirmation finishes and empties `pendingRemoval`.
    connect(confirmation, &QMessageBox::buttonClicked, this, [this, retirer](QAbstractButton* bouton) {
        if (bouton == retirer && actions.retirerLesPhotos)
            actions.retirerLesPhotos();
    });
    return confirmation;
}
