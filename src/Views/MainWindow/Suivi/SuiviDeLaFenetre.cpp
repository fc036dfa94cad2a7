// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"

#include "Library/Photos/Bibliotheque.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/BadgeDesTravaux.h"
#include "Views/MainWindow/Suivi/RenommagesDeLaFenetre.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "Views/MainWindow/Suivi/SuiviDuPanneau.h"

#include "platform/Threads/TachePrincipale.h"

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QWidget>

namespace {

SuiviDesFichiers* nouveauSuivi(RootView& etat, ModelContext& contexte, Horloge& horloge, QObject* parent)
{
    return new SuiviDesFichiers(etat, contexte, horloge, parent);
}

} // namespace

SuiviDeLaFenetre::SuiviDeLaFenetre(QWidget& contenu, RootView& etat, ModelContext& contexte, AppSettings& settings,
    PVAccount& compte, QUndoStack* annulations, Horloge& horloge)
    : QObject(&contenu), contenu(contenu), fichiers_(nouveauSuivi(etat, contexte, horloge, this)),
      panneau_(new SuiviDuPanneau(etat, horloge, this)), badge_(new BadgeDesTravaux(etat, {}, this)),
      renommages_(new RenommagesDeLaFenetre(etat, contexte, annulations, this)),
      travaux_(TravauxDuDemarrage::avecLesEtapesDeLApplication(etat, contexte, *fichiers_, compte, settings))
{
    contenu.installEventFilter(this);
}

SuiviDeLaFenetre::~SuiviDeLaFenetre()
{
    // The start-up chores stop at their next step.
    demarrage.reset();
}

void SuiviDeLaFenetre::sansCorvees()
{
    controleAuRetour = false;
    const auto rien = [](std::stop_token) -> QCoro::Task<void> { co_return; };
    travaux_.rafraichirLeCompte = rien;
    travaux_.actualiserOffre = rien;
    travaux_.reprendreLesLots = rien;
    travaux_.synchroniser = rien;
    travaux_.marquerLesFichiersManquants = rien;
}

void SuiviDeLaFenetre::retourDansLApp()
{
    if (controleAuRetour)
        fichiers_->retourDansLApp();
}

bool SuiviDeLaFenetre::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == &contenu && evenement->type() == QEvent::Show)
        demarrerLesCorvees();
    return QObject::eventFilter(objet, evenement);
}

void SuiviDeLaFenetre::demarrerLesCorvees()
{
    if (demarrage)
        return;
    // The chores work on the library's photos: with a list still being read, they wait for it.
    Bibliotheque& bibliotheque = travaux_.etat.bibliotheque();
    if (!bibliotheque.estLue()) {
        connect(
            &bibliotheque, &Bibliotheque::lue, this, &SuiviDeLaFenetre::demarrerLesCorvees, Qt::SingleShotConnection);
        return;
    }
    // Nor do they hold up the whole list while the grid still shows the first photos of it: they
    // start once the list made from the whole is kept, after the next turn paints it.
    MemoListes& memo = travaux_.etat.memo();
    if (memo.visiblesDesPremieres()) {
        connect(&memo, &MemoListes::visiblesRecalculees, this, &SuiviDeLaFenetre::demarrerLesCorvees,
            Qt::SingleShotConnection);
        return;
    }
    demarrage.emplace([this](std::stop_token jeton) -> QCoro::Task<void> {
        co_await ceder();
        // The window may have closed meanwhile: its chores, and this, are gone.
        verifierLAnnulation(jeton);
        auto corvees = travaux_.executer(std::move(jeton));
        co_await corvees;
    });
}
