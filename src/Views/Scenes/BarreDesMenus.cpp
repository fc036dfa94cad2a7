// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Scenes/BarreDesMenus.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Browsing/OuvrirAvec.h"
#include "Views/Kit/Fenetres/ApresLeRendu.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/Kit/Fenetres/TouchesDeFenetre.h"
#include "Views/MainWindow/PublicationDesActions.h"
#include "Views/Scenes/CommandesDAnnulation.h"
#include "Views/Settings/BoutonMisesAJour.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace {

using Selection = CommandesDeLaSelection::Commande;
using Travail = CommandesDuTravail::Commande;

// The standard editing items: they hand their key to the widget that has the keyboard focus, as
// if the user had typed it, so each widget keeps its own handling (the grid's Select All, the
// fields' clipboard, the window's Delete key). Their keys are shown, not taken.
struct Standard {
    const char16_t* titre;
    QKeySequence::StandardKey touche;
};
constexpr Standard standardsDEdition[] = {
    {u"Couper", QKeySequence::Cut},
    {u"Copier", QKeySequence::Copy},
    {u"Coller", QKeySequence::Paste},
    {u"Supprimer", QKeySequence::Delete},
    {u"Tout sélectionner", QKeySequence::SelectAll},
};

void taperAuFocus(QKeySequence::StandardKey touche)
{
    QWidget* cible = QApplication::focusWidget();
    const QList<QKeySequence> sequences = QKeySequence::keyBindings(touche);
    if (cible == nullptr || sequences.isEmpty() || sequences.front().isEmpty())
        return;
    const QKeyCombination combinaison = sequences.front()[0];
    QKeyEvent appui(QEvent::KeyPress, combinaison.key(), combinaison.keyboardModifiers());
    QCoreApplication::sendEvent(cible, &appui);
    QKeyEvent relache(QEvent::KeyRelease, combinaison.key(), combinaison.keyboardModifiers());
    QCoreApplication::sendEvent(cible, &relache);
}

QString avecLaTouche(const QString& titre, QKeySequence::StandardKey touche)
{
    const QList<QKeySequence> sequences = QKeySequence::keyBindings(touche);
    if (sequences.isEmpty())
        return titre;
    return titre + u'\t' + sequences.front().toString(QKeySequence::NativeText);
}

void appliquer(QAction* action, const ElementDeCommande& element)
{
    action->setText(element.titre);
    action->setEnabled(element.actif);
    if (action->isCheckable())
        action->setChecked(element.coche);
}

} // namespace

BarreDesMenus::BarreDesMenus(
    PublicationDesActions& publication, MisesAJour& misesAJour, AppSettings& settings, QWidget* parent)
    : QMenuBar(parent), publication(publication), sourceDesMisesAJour(misesAJour), settings(settings),
      fichier_(addMenu(QString())), edition_(addMenu(QString())), affichage_(addMenu(QString())),
      bibliotheque_(addMenu(QString())), aide_(addMenu(QString())), annulation_(new CommandesDAnnulation(*this, this))
{
    setNativeMenuBar(false);
    auto& centre = NotificationsPictavo::centre();
    const std::optional<ActionsSurLaSelection> sansSelection;
    const std::optional<ActionsDuTravail> sansTravail;
    const CommandesDeLaSelection selection(sansSelection);
    const CommandesDuTravail travail(sansTravail);

    // Fichier: the work, then the end of the program.
    for (const auto& e : travail.fichier())
        ajouter(fichier_, e, false);
    fichier_->addSeparator();
    quitter_ = fichier_->addAction(QString(), TouchesDeFenetre::quitter, this, &TouchesDeFenetre::quitterSiPermis);
    // Ctrl+Q quits from every window of the program, the settings window included.
    quitter_->setShortcutContext(Qt::ApplicationShortcut);

    // Édition: undo and redo, the standard items, the search, the selection's commands, the
    // settings.
    edition_->addAction(annulation_->annuler());
    edition_->addAction(annulation_->retablir());
    edition_->addSeparator();
    for (const Standard& s : standardsDEdition) {
        auto* action = edition_->addAction(QString());
        const QKeySequence::StandardKey touche = s.touche;
        connect(action, &QAction::triggered, this, [touche] { taperAuFocus(touche); });
        standards << action;
    }
    edition_->addSeparator();
    for (const auto& e : travail.edition())
        ajouter(edition_, e, false);
    for (const auto& e : selection.elements())
        ajouter(edition_, e, true);
    edition_->addSeparator();
    reglages_ = edition_->addAction(QString());
    reglages_->setShortcut(QKeySequence(u"Ctrl+,"_s));
    reglages_->setMenuRole(QAction::NoRole);
    connect(reglages_, &QAction::triggered, &centre, &NotificationsPictavo::openPictavoSettings);

    // Affichage: the thumbnails and the sort order.
    for (const auto& e : travail.affichage())
        ajouter(affichage_, e, false);

    // Bibliothèque: always enabled, no shortcut; the main window decides what they do.
    retirerLesExportees_ = bibliotheque_->addAction(QString());
    connect(retirerLesExportees_, &QAction::triggered, &centre, &NotificationsPictavo::pictavoRemoveExported);
    vider_ = bibliotheque_->addAction(QString());
    connect(vider_, &QAction::triggered, &centre, &NotificationsPictavo::pictavoRemoveAll);

    // Aide: the updates' item, made again with each language.
    misesAJour_ = new BoutonMisesAJour(misesAJour, settings.langueInterface(), aide_);
    aide_->addAction(misesAJour_);

    // F10 opens the first menu, as the desktop's other programs do.
    auto* premierMenu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(premierMenu, &QShortcut::activated, this, [this] { setActiveAction(fichier_->menuAction()); });

    connect(&publication, &PublicationDesActions::change, this, &BarreDesMenus::actualiser);
    // A menu opened before its items were retitled retitles them first.
    for (QMenu* menu : {fichier_, edition_, affichage_, bibliotheque_, aide_})
        connect(menu, &QMenu::aboutToShow, this, &BarreDesMenus::traduireLesItems);
    retraduire();
    traduireLesItems();
}

BarreDesMenus::~BarreDesMenus() = default;

void BarreDesMenus::setAnnulations(QUndoStack* pile)
{
    annulation_->setPile(pile);
}

QAction* BarreDesMenus::ajouter(QMenu* menu, const ElementDeCommande& element, bool deLaSelection)
{
    switch (element.sorte) {
    case ElementDeCommande::Sorte::separateur: menu->addSeparator(); return nullptr;
    case ElementDeCommande::Sorte::sousMenu:
        if (!deLaSelection) {
            trierPar_ = menu->addMenu(QString());
            const std::optional<ActionsDuTravail> sansTravail;
            for (const auto& e : CommandesDuTravail(sansTravail).trierPar()) {
                auto* action = ajouter(trierPar_, e, false);
                if (action)
                    action->setCheckable(true);
            }
            travail_.insert(element.commande, trierPar_->menuAction());
            return trierPar_->menuAction();
        }
        // "Ouvrir avec": its items are made when it opens, for the files published then.
        ouvrirAvecMenu = menu->addMenu(element.titre);
        ouvrirAvec_ = ouvrirAvecMenu->menuAction();
        ouvrirAvec_->setEnabled(element.actif);
        selection_.insert(element.commande, ouvrirAvec_);
        connect(ouvrirAvecMenu, &QMenu::aboutToShow, this, [this] { preparerOuvrirAvec(); });
        return ouvrirAvec_;
    case ElementDeCommande::Sorte::item: break;
    }
    auto* action = menu->addAction(element.titre);
    if (!element.raccourci.isEmpty())
        action->setShortcut(QKeySequence(element.raccourci, QKeySequence::PortableText));
    action->setEnabled(element.actif);
    const int commande = element.commande;
    if (deLaSelection) {
        selection_.insert(commande, action);
        connect(action, &QAction::triggered, this,
            [this, commande] { CommandesDeLaSelection(publication.selection()).choisir(Selection(commande)); });
    } else {
        travail_.insert(commande, action);
        connect(action, &QAction::triggered, this, [this, commande] {
            CommandesDuTravail(publication.travail()).choisir(Travail(commande));
            // A sort item chosen while marked keeps its mark whatever Qt did to it.
            actualiser();
        });
    }
    return action;
}

QMenu* BarreDesMenus::preparerOuvrirAvec()
{
    const auto& selection = publication.selection();
    const QList<QUrl> fichiers = selection ? selection->fichiers : QList<QUrl>{};
    if (contenuOuvrirAvec && fichiers == fichiersOuvrirAvec)
        return ouvrirAvecMenu;
    // The items of the browsing's own menu for these files, owned by it and shown here.
    delete contenuOuvrirAvec.data();
    contenuOuvrirAvec = OuvrirAvec::menu(CommandesDeLaSelection(selection).chemins(), edition_);
    fichiersOuvrirAvec = fichiers;
    ouvrirAvecMenu->addActions(contenuOuvrirAvec->actions());
    ouvrirAvecMenu->setEnabled(contenuOuvrirAvec->isEnabled());
    return ouvrirAvecMenu;
}

void BarreDesMenus::actualiser()
{
    const CommandesDeLaSelection selection(publication.selection());
    for (auto it = selection_.cbegin(); it != selection_.cend(); ++it)
        appliquer(it.value(), selection.element(Selection(it.key())));
    const CommandesDuTravail travail(publication.travail());
    for (auto it = travail_.cbegin(); it != travail_.cend(); ++it)
        appliquer(it.value(), travail.element(Travail(it.key())));
    if (trierPar_)
        trierPar_->setTitle(travail.element(Travail::trierPar).titre);
}

void BarreDesMenus::retraduire()
{
    // Each title underlines its access key, one of its own in each language: Alt and the letter
    // open the menu.
    fichier_->setTitle(traduire(u"&Fichier"_s));
    edition_->setTitle(traduire(u"É&dition"_s));
    affichage_->setTitle(traduire(u"&Affichage"_s));
    bibliotheque_->setTitle(traduire(u"&Bibliothèque"_s));
    aide_->setTitle(traduire(u"Aid&e"_s));
    // The steps' names follow their stack, which Ctrl+Z takes back with the menus shut.
    annulation_->actualiser();
}

void BarreDesMenus::traduireLesItems()
{
    if (!itemsATraduire)
        return;
    itemsATraduire = false;
    quitter_->setText(traduire(u"Quitter"_s));
    for (qsizetype i = 0; i < standards.size(); ++i) {
        const Standard& s = standardsDEdition[i];
        standards[i]->setText(avecLaTouche(traduire(QString::fromUtf16(s.titre)), s.touche));
    }
    reglages_->setText(traduire(u"Réglages…"_s));
    retirerLesExportees_->setText(traduire(u"Retirer les photos exportées"_s));
    vider_->setText(traduire(u"Vider la bibliothèque"_s));
    if (misesAJour_->langue() != settings.langueInterface()) {
        auto* nouveau = new BoutonMisesAJour(sourceDesMisesAJour, settings.langueInterface(), aide_);
        aide_->insertAction(misesAJour_, nouveau);
        delete misesAJour_;
        misesAJour_ = nouveau;
    }
    actualiser();
}

void BarreDesMenus::changeEvent(QEvent* evenement)
{
    // The titles show at once; the items, out of sight, on a later turn.
    if (evenement->type() == QEvent::LanguageChange) {
        retraduire();
        if (!itemsATraduire) {
            itemsATraduire = true;
            apresLeRendu([barre = QPointer<BarreDesMenus>(this)] {
                if (barre)
                    barre->traduireLesItems();
            });
        }
    }
    QMenuBar::changeEvent(evenement);
}
