// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/SectionDesinstallation.h"

#include "Library/Vignettes/Vignettes.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Runs/TravauxEnCours.h"
#include "Sending/EnvoiCoordinator.h"
#include "Sending/ServeursDEnvoi.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/TachePrincipale.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

// A settings row that uninstalls the application in three stages. A press on the button either
// refuses, because work is under way, or opens a confirmation, and only its destructive button
// starts the removal. The removal runs as a task kept in this struct: it computes a plan, closes
// the session, erases the servers, moves the planned elements to the Trash, clears the preferences
// and shows a result whose closing ends the application. The static text functions build the
// dialogs' messages from a count or from what was left behind.
struct SectionDesinstallation::Course {
    std::optional<TachePrincipale<void>> tache;
};

namespace {

const QString titreDeLaSection = QStringLiteral("Désinstallation");

// The first window with a toolbar (the main window); none when there is none.
QWidget* fenetreALaBarre()
{
    // A hidden main window does not count, so the caller must accept a null result; the toolbar is
    // searched at any depth below the window.
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (fenetre->isWindow() && fenetre->isVisible() && fenetre->findChild<QToolBar*>() != nullptr)
            return fenetre;
    }
    return nullptr;
}

// A window-modal dialog of that window is shown (its sheet).
bool aUneFeuille(const QWidget* fenetre)
{
    for (QWidget* autre : QApplication::topLevelWidgets()) {
        // The parent is resolved to its top-level window, so a dialog opened from a widget deep
        // inside the main window counts as well.
        if (autre != fenetre && autre->isVisible() && autre->windowModality() == Qt::WindowModal
            && autre->parentWidget() != nullptr && autre->parentWidget()->window() == fenetre)
            return true;
    }
    return false;
}

// A program installed by a package lives under a system prefix: only the package manager
// removes it.
bool installeeParUnPaquet(const QString& application)
{
    const QString chemin = QFileInfo(application).absoluteFilePath();
    // Each prefix ends with a slash so that only whole folder names match: "/opt/x/app" is found,
    // "/optique/app" is not.
    for (const char* prefixe : {"/usr/", "/opt/", "/snap/", "/app/", "/var/lib/flatpak/"}) {
        if (chemin.startsWith(QLatin1String(prefixe)))
            return true;
    }
    return false;
}

} // namespace

// The labels and the button start without text, and retraduire() fills them at the end, once they
// all exist. The empty Course is made here so that desinstaller() can read it without a null test.
SectionDesinstallation::SectionDesinstallation(Entrees entrees, QWidget* parent)
    : GroupeDeReglages(traduire(titreDeLaSection), parent), entrees(std::move(entrees)), bouton_(new QPushButton),
      nom_(nouveauLibelle({}, StyleDeTexte::body)), explication_(nouveauLibelle({}, StyleDeTexte::caption)),
      course(std::make_unique<Course>())
{
    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(nom_);
    explication_->setWordWrap(true);
    textes->addWidget(explication_);
    // The stretch of 1 gives the texts all the spare width, which leaves the explanation room to
    // wrap; the button keeps its own width.
    ligne->addLayout(textes, 1);
    ligne->addWidget(bouton_, 0, Qt::AlignTop);
    ajouter(rangee);
    suivreLApparence(this, [this] { colorerLeTexte(explication_, Palette::texteSecondaire(palette())); });
    connect(bouton_, &QPushButton::clicked, this, &SectionDesinstallation::demander);
    retraduire();
}

void SectionDesinstallation::retraduire()
{
    entete()->setText(traduire(titreDeLaSection));
    bouton_->setText(traduire(QStringLiteral("Désinstaller…")));
    nom_->setText(traduire(QStringLiteral("Désinstaller Pictavo")));
    explication_->setText(
        traduire(QStringLiteral("L'application, sa bibliothèque, ses vignettes et ses réglages vont "
                                "à la Corbeille, et la connexion se ferme. Vos photos ne bougent pas.")));
}

// Defined here because unique_ptr needs the complete Course to delete it. Being the last member
// declared, course is destroyed first, so the task goes before the entrees it works on.
SectionDesinstallation::~SectionDesinstallation() = default;

// Null before the first refusal and again once the alert is closed: the box deletes itself and the
// QPointer then clears.
QMessageBox* SectionDesinstallation::alerteOccupe() const
{
    return occupe;
}

QMessageBox* SectionDesinstallation::confirmation() const
{
    return demande;
}

// Unlike the two other boxes, this one is not deleted on closing; it lives as long as its parent
// window.
QMessageBox* SectionDesinstallation::resultat() const
{
    return resultat_;
}

// Below 1 the message stands alone; 1 adds the singular warning and 3 adds the plural one with "3"
// in it. They are two whole sentences because more than the noun changes between them.
QString SectionDesinstallation::messageDeConfirmation(qsizetype nonEcrites)
{
    QString message = traduire(QStringLiteral(
        "L'application, sa bibliothèque (la liste de vos photos, leurs métadonnées et leurs vignettes) et ses réglages "
        "iront à la Corbeille, et la connexion se fermera. Vos photos et ce qui est déjà écrit dans leurs fichiers ne "
        "sont pas touchés. Votre compte et vos crédits restent sur le service : reconnectez-vous avec la même adresse "
        "pour les retrouver."));
    if (nonEcrites < 1)
        return message;
    const QString avertissement = nonEcrites == 1
        ? formaterTraduit(
            QStringLiteral("%d photo analysée n'est pas encore écrite dans son fichier : son analyse serait perdue."),
            {nonEcrites})
        : formaterTraduit(QStringLiteral("%d photos analysées ne sont pas encore écrites dans leurs fichiers : leurs "
                                         "analyses seraient perdues."),
            {nonEcrites});
    // Chinese puts no space between sentences, so the separator is dropped for that language.
    return message + (langueCourante() == LangueInterface::chinois ? QString() : QStringLiteral(" ")) + avertissement;
}

// Builds one to three paragraphs. With an application left in "/usr/bin/" and two refused elements
// there are three: the fixed line, the package manager advice, then the refusals, one path per
// line.
QString SectionDesinstallation::texteDuResultat(
    const std::optional<QString>& applicationRestante, const QStringList& refuses)
{
    QStringList lignes{
        traduire(QStringLiteral("Ce qu'elle avait enregistré est dans la Corbeille. Vos photos n'ont pas bougé."))};
    if (applicationRestante) {
        lignes << (installeeParUnPaquet(*applicationRestante)
                ? traduire(QStringLiteral(
                    "Il reste l'application elle-même : retirez-la avec votre gestionnaire de logiciels."))
                : traduire(QStringLiteral("Il reste l'application elle-même : faites-la glisser dans la Corbeille.")));
    }
    if (!refuses.isEmpty()) {
        lignes << traduire(QStringLiteral(
                      "Ces éléments n'ont pas pu aller à la Corbeille ; vous pouvez les y mettre vous-même :"))
                + QStringLiteral("\n") + refuses.join(u'\n');
    }
    return lignes.join(QStringLiteral("\n\n"));
}

void SectionDesinstallation::demander()
{
    QWidget* principale = fenetreALaBarre();
    // Tested at each press, before any count or question; without a visible main window only the
    // two counters decide.
    if (TravauxEnCours::compteurDeTravaux() != 0 || EnvoiCoordinator::compteurDEnvois() != 0
        || (principale != nullptr && aUneFeuille(principale))) {
        occupe = new QMessageBox(QMessageBox::Warning, traduire(QStringLiteral("Un travail est en cours")),
            traduire(QStringLiteral("Un travail est en cours")), QMessageBox::NoButton, window());
        occupe->setInformativeText(
            traduire(QStringLiteral("Attendez la fin de l'import, de l'analyse, de la traduction "
                                    "ou de l'écriture, et fermez sa fenêtre avant de désinstaller.")));
        occupe->addButton(traduire(QStringLiteral("Fermer")), QMessageBox::RejectRole);
        occupe->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the event loop keeps running while the box is up.
        occupe->open();
        return;
    }
    // Counted by the store; a failed count warns of nothing.
    nonEcrites_ = 0;
    try {
        // Photos in either status are counted, so 2 in "pret" and 1 in "exportPartiel" give 3.
        nonEcrites_ = entrees.contexte.fetchCount<Photo>(PredicatDeRecherche::dans(
            QStringLiteral("statusRaw"), {QStringLiteral("pret"), QStringLiteral("exportPartiel")}));
    } catch (...) {
        nonEcrites_ = 0;
    }
    demande = new QMessageBox(QMessageBox::Warning, traduire(QStringLiteral("Désinstaller Pictavo ?")),
        traduire(QStringLiteral("Désinstaller Pictavo ?")), QMessageBox::NoButton, window());
    demande->setInformativeText(messageDeConfirmation(nonEcrites_));
    QPushButton* desinstaller
        = demande->addButton(traduire(QStringLiteral("Désinstaller")), QMessageBox::DestructiveRole);
    // Cancel is the default button and the only one with the reject role, so both Enter and Escape
    // leave everything in place.
    demande->setDefaultButton(demande->addButton(traduire(QStringLiteral("Annuler")), QMessageBox::RejectRole));
    demande->setAttribute(Qt::WA_DeleteOnClose);
    connect(desinstaller, &QPushButton::clicked, this, &SectionDesinstallation::desinstaller);
    demande->open();
}

void SectionDesinstallation::desinstaller()
{
    // A second call during a removal is ignored; a finished task is replaced by the new one.
    if (course->tache && !course->tache->estFinie())
        return;
    course->tache.emplace([this](std::stop_token jeton) -> QCoro::Task<void> {
        if (entrees.emplacementDeLaBibliotheque.isEmpty() || entrees.identifiant.isEmpty())
            co_return;
        // The plan is made before the first change, so having none ends the task with the session,
        // servers and files as they were.
        const auto plan = Desinstallation::plan(
            entrees.emplacementDeLaBibliotheque, entrees.identifiant, entrees.dossiers, entrees.application);
        if (!plan)
            co_return;
        if (entrees.compte.isSignedIn()) {
            auto deconnexion = entrees.compte.signOut(jeton);
            co_await deconnexion;
            // The section may have gone meanwhile (its window closed): it then touches nothing.
            verifierLAnnulation(jeton);
        } else {
            deleteSessionToken(entrees.trousseauDuJeton);
        }
        entrees.serveurs.toutEffacer();
        // Switched before the moves, so the thumbnails no longer depend on a folder the loop may
        // take away.
        definirLeDossierDesVignettes(dossierDesVignettesEnMemoire());
        QStringList refuses;
        // A refusal does not stop the loop: if the second of three elements fails, the third is
        // still moved and the result lists one path.
        for (const QString& element : plan->elements) {
            if (!entrees.mettreALaCorbeille(element).reussie())
                refuses << element;
        }
        // The preferences went with their folder: nothing writes them again.
        entrees.preferences.effacerEtFermer();
        resultat_ = new QMessageBox(QMessageBox::Information, traduire(QStringLiteral("Pictavo est désinstallée")),
            traduire(QStringLiteral("Pictavo est désinstallée")), QMessageBox::NoButton, window());
        resultat_->setInformativeText(texteDuResultat(plan->applicationRestante, refuses));
        resultat_->setDefaultButton(
            resultat_->addButton(traduire(QStringLiteral("Terminer")), QMessageBox::AcceptRole));
        // finished is emitted however the box is closed, by its button or by Escape, so the
        // application ends in each case.
        connect(resultat_, &QMessageBox::finished, this, [this] {
            if (entrees.quitter)
                entrees.quitter(0);
            else
                QCoreApplication::exit(0);
        });
        // Must be set before show(). It blocks every window of the application, where the earlier
        // boxes block only their own.
        resultat_->setWindowModality(Qt::ApplicationModal);
        resultat_->show();
        resultat_->raise();
        resultat_->activateWindow();
    });
}
