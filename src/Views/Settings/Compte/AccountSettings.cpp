// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/AccountSettings.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/AdresseAOuvrir.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Settings/Compte/BlocDeDeconnexion.h"
#include "Views/Settings/Compte/BlocDuTrousseauVerrouille.h"
#include "Views/Settings/Compte/CarteDeParrainage.h"
#include "Views/Settings/Compte/CarteDesPacks.h"
#include "Views/Settings/Compte/CarteDuSolde.h"
#include "Views/Settings/Compte/ContenuDeConnexion.h"
#include "Views/Settings/Compte/LigneDErreurDuCompte.h"
#include "Views/Settings/Compte/ReglesDuCompte.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Threads/TachePrincipale.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::StringLiterals;

// The page's requests. The loading of the page (on screen) and of the offer after a sign-in each
// have their slot, emptied when the page leaves the screen; the others run to their end unless
// the page goes. Destroying a handle cancels its task, which then stops at its next await.
struct AccountSettings::Taches {
    // Started by showEvent. A finished task stays in its slot until the next one or a reset, so a
    // filled slot does not mean a load in progress.
    std::optional<TachePrincipale<void>> chargement;
    // Apart from chargement, so that a sign-in while the page loads does not cancel that load.
    std::optional<TachePrincipale<void>> apresConnexion;
    std::vector<TachePrincipale<void>> autres;

    // Takes a body that receives a stop token and returns a task, and keeps the handle, since
    // letting it go would cancel the request.
    template <class Corps>
    void lancer(Corps corps)
    {
        // Finished handles are dropped only here, at the next launch; without it the list would
        // grow with every action.
        std::erase_if(autres, [](const TachePrincipale<void>& t) { return t.estFinie(); });
        autres.emplace_back(std::move(corps));
    }
};

namespace {

// A column that takes its maximum width whenever the page offers it, centred by its layout.
class ColonneCentree final : public QWidget {
public:
    explicit ColonneCentree(int largeur)
    {
        setMaximumWidth(largeur);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The hint asks for the full maximum width, whatever the texts inside would ask for; the
    // height stays the layout's.
    [[nodiscard]] QSize sizeHint() const override { return {maximumWidth(), QWidget::sizeHint().height()}; }
    // A zero width lets the column shrink with the window: the horizontal scroll bar is off, so
    // what a wider minimum pushed out could not be reached.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, QWidget::minimumSizeHint().height()}; }
};

// A scroll area of the page: no frame, the page's background through it, the vertical indicator
// shown.
QScrollArea* nouveauDefilement(QWidget* contenu)
{
    auto* defilement = new QScrollArea;
    defilement->setFrameShape(QFrame::NoFrame);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to what it holds.
    defilement->setFocusPolicy(Qt::NoFocus);
    // The content follows the viewport's width, which lets the row of auMilieu centre the column,
    // and it scrolls once its height no longer fits.
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    defilement->viewport()->setAutoFillBackground(false);
    defilement->setWidget(contenu);
    // Set after setWidget, which turns it on.
    contenu->setAutoFillBackground(false);
    return defilement;
}

// The column in a row that centres it: the column takes the width up to its maximum, the two sides
// share the rest. (An alignment would measure its wrapped texts at the whole row's width.)
QHBoxLayout* auMilieu(QWidget* colonne)
{
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(0);
    rangee->addStretch(1);
    // The factor 1000 against 1 and 1 gives the column nearly everything until its maximum stops
    // it. In a row of 900 with a maximum of 500, its share would be about 898; it stops at 500 and
    // each side gets 200.
    rangee->addWidget(colonne, 1000);
    rangee->addStretch(1);
    return rangee;
}

} // namespace

// The order matters: the tasks exist before the blocks that receive this page, and both pages
// stand before suivreLaConnexion, which picks one of them.
AccountSettings::AccountSettings(PVAccount& account, Navigateur navigateur, QWidget* parent)
    : QWidget(parent), account_(account), navigateur(std::move(navigateur)), taches(std::make_unique<Taches>())
{
    pile_ = new QStackedWidget(this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(pile_);
    construireLaConnexion();
    construireLeCompte();
    suivreLaConnexion();
}

// Defined in this file because destroying the pointer to Taches needs the complete type.
AccountSettings::~AccountSettings()
{
    // The tasks go first, while the page they would reach still stands.
    taches.reset();
}

void AccountSettings::construireLaConnexion()
{
    // Made without a parent: the scroll area takes it over in setWidget, and the stack then takes
    // the scroll area.
    auto* fond = new QWidget;
    auto* centre = new QVBoxLayout(fond);
    centre->setContentsMargins(32, 28, 32, 28);
    pageDeConnexion_ = new ColonneCentree(largeurDeConnexion);
    auto* pile = new QVBoxLayout(pageDeConnexion_);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(20);
    // Equal stretches above and below centre the sign-in column vertically; the account page has
    // one below only and stays at the top.
    centre->addStretch(1);
    centre->addLayout(auMilieu(pageDeConnexion_));
    centre->addStretch(1);
    trousseauVerrouille_ = new BlocDuTrousseauVerrouille(*this, pageDeConnexion_);
    pile->addWidget(trousseauVerrouille_);
    connexion_ = new ContenuDeConnexion(*this, pageDeConnexion_);
    pile->addWidget(connexion_);
    ligneDeConnexion_ = new LigneDErreurDuCompte(account_, pageDeConnexion_);
    pile->addWidget(ligneDeConnexion_);
    // Wrapped once the layout is filled: a scroll area wants its widget's layout in place before
    // setWidget.
    defilementDeConnexion_ = nouveauDefilement(fond);
    pile_->addWidget(defilementDeConnexion_);
}

void AccountSettings::construireLeCompte()
{
    auto* fond = new QWidget;
    auto* centre = new QVBoxLayout(fond);
    centre->setContentsMargins(32, 24, 32, 24);
    colonneDuCompte_ = new ColonneCentree(largeurDuCompte);
    auto* pile = new QVBoxLayout(colonneDuCompte_);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(18);
    centre->addLayout(auMilieu(colonneDuCompte_));
    centre->addStretch(1);

    solde_ = new CarteDuSolde(*this, colonneDuCompte_);
    packs_ = new CarteDesPacks(*this, colonneDuCompte_);
    parrainage_ = new CarteDeParrainage(*this, colonneDuCompte_);
    ligneDuCompte_ = new LigneDErreurDuCompte(account_, colonneDuCompte_);
    deconnexion_ = new BlocDeDeconnexion(*this, colonneDuCompte_);
    pile->addWidget(solde_);
    pile->addWidget(packs_);
    pile->addWidget(parrainage_);
    pile->addWidget(ligneDuCompte_);
    pile->addWidget(deconnexion_);
    defilementDuCompte_ = nouveauDefilement(fond);
    pile_->addWidget(defilementDuCompte_);
}

// Sets two feeds: one switches the page and reacts to a sign-in or sign-out, the other shows or
// removes the confirmation as its request field changes.
void AccountSettings::suivreLaConnexion()
{
    suivreEnContinu(this, [this] {
        const bool connecte = account_.isSignedIn();
        pile_->setCurrentWidget(connecte ? defilementDuCompte_ : defilementDeConnexion_);
        // Empty before the first pass, which therefore only picks the page: an account already
        // signed in at that point is no new sign-in. Later, false then true loads the offer, and
        // true then false forgets the account.
        const std::optional<bool> avant = std::exchange(etaitConnecte, connecte);
        if (!avant || *avant == connecte)
            return;
        if (!connecte)
            oublierLeCompte();
        else if (surLEcran)
            chargerLOffreEtLeParrainage();
    });
    suivreEnContinu(this, [this] { presenterLaConfirmation(demandeDeconnexionAutres()); });
}

// Empties what the page holds about the account that left: its purchases, the report on the other
// devices and the copied mark.
void AccountSettings::oublierLeCompte()
{
    // Requests still waiting compare this count with the one they started with. One started at 2
    // finds 3 after a sign-out and drops its answer instead of showing it to the next account.
    ++sorties;
    setShowPurchases(false);
    setPurchases({});
    setBilanAutresMac(std::nullopt);
    setCodeCopie(false);
}

void AccountSettings::chargerLOffreEtLeParrainage()
{
    // Filling the slot again destroys the earlier handle, so a second sign-in cancels the load of
    // the first.
    taches->apresConnexion.emplace([this](std::stop_token arret) -> QCoro::Task<void> {
        auto lecture = account_.chargerPacks(arret);
        QList<CreditPack> offre = co_await lecture;
        // Checked between the wait and the write, so that an answer arriving after the
        // cancellation does not reach the page.
        verifierLAnnulation(arret);
        setPacks(offre);
        auto parrainage = account_.chargerParrainage(arret);
        co_await parrainage;
    });
}

void AccountSettings::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    // A further show event with no hide event between must not restart the load, as emplace would
    // cancel the one under way.
    if (surLEcran)
        return;
    surLEcran = true;
    // The three requests run one after the other: the account's state, the packs, then the
    // referral. The packs are stored in this page, while the referral is read back from the
    // account.
    taches->chargement.emplace([this](std::stop_token arret) -> QCoro::Task<void> {
        auto lecture = account_.refresh(arret);
        co_await lecture;
        verifierLAnnulation(arret);
        auto offre = account_.chargerPacks(arret);
        QList<CreditPack> packs = co_await offre;
        verifierLAnnulation(arret);
        setPacks(packs);
        auto parrainage = account_.chargerParrainage(arret);
        co_await parrainage;
    });
}

void AccountSettings::hideEvent(QHideEvent* evenement)
{
    QWidget::hideEvent(evenement);
    // Lowered so that a sign-in while hidden starts no load, and so that the next show event loads
    // everything from the start.
    surLEcran = false;
    // Only the two loads are cancelled; a purchase or a sign-in under way, kept in autres, goes on
    // while the page is hidden.
    taches->chargement.reset();
    taches->apresConnexion.reset();
}

// Speaks of the load started by showEvent only, not of the one after a sign-in nor of the actions.
bool AccountSettings::chargeEnCours() const
{
    return taches->chargement && !taches->chargement->estFinie();
}

void AccountSettings::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The scroll areas and their contents do not fill their background, so this colour shows
    // behind both pages.
    p.fillRect(rect(), Palette::couleur(CouleurDePalette::surface, this));
}

// Fields.

const QString& AccountSettings::email() const
{
    return champs.lire(Champ::email, email_);
}
void AccountSettings::setEmail(const QString& valeur)
{
    champs.changer(Champ::email, email_, valeur);
}
const QString& AccountSettings::code() const
{
    return champs.lire(Champ::code, code_);
}
void AccountSettings::setCode(const QString& valeur)
{
    champs.changer(Champ::code, code_, valeur);
}
const QList<CreditPack>& AccountSettings::packs() const
{
    return champs.lire(Champ::packs, offre_);
}
void AccountSettings::setPacks(const QList<CreditPack>& valeur)
{
    champs.changer(Champ::packs, offre_, valeur);
}
const QList<PurchaseRecord>& AccountSettings::purchases() const
{
    return champs.lire(Champ::purchases, purchases_);
}
void AccountSettings::setPurchases(const QList<PurchaseRecord>& valeur)
{
    // The assignment goes in as a closure, where the other setters hand changer the member and its
    // new value.
    champs.modifier(Champ::purchases, [&] { purchases_ = valeur; });
}
bool AccountSettings::showPurchases() const
{
    return champs.lire(Champ::showPurchases, showPurchases_);
}
void AccountSettings::setShowPurchases(bool valeur)
{
    champs.changer(Champ::showPurchases, showPurchases_, valeur);
}
bool AccountSettings::demandeDeconnexionAutres() const
{
    return champs.lire(Champ::demandeDeconnexionAutres, demandeDeconnexionAutres_);
}
void AccountSettings::setDemandeDeconnexionAutres(bool valeur)
{
    champs.changer(Champ::demandeDeconnexionAutres, demandeDeconnexionAutres_, valeur);
}
const std::optional<QString>& AccountSettings::bilanAutresMac() const
{
    return champs.lire(Champ::bilanAutresMac, bilanAutresMac_);
}
void AccountSettings::setBilanAutresMac(const std::optional<QString>& valeur)
{
    champs.changer(Champ::bilanAutresMac, bilanAutresMac_, valeur);
}
const QString& AccountSettings::codeParrainInscription() const
{
    return champs.lire(Champ::codeParrainInscription, codeParrainInscription_);
}
void AccountSettings::setCodeParrainInscription(const QString& valeur)
{
    champs.changer(Champ::codeParrainInscription, codeParrainInscription_, valeur);
}
bool AccountSettings::codeCopie() const
{
    return champs.lire(Champ::codeCopie, codeCopie_);
}
void AccountSettings::setCodeCopie(bool valeur)
{
    champs.changer(Champ::codeCopie, codeCopie_, valeur);
}
bool AccountSettings::parrainageOuvert() const
{
    return champs.lire(Champ::parrainageOuvert, parrainageOuvert_);
}
void AccountSettings::setParrainageOuvert(bool valeur)
{
    champs.changer(Champ::parrainageOuvert, parrainageOuvert_, valeur);
}

// Actions.

void AccountSettings::envoyerLeCode()
{
    // The rule is tested again here, whatever the state of the button, and covers both the address
    // typed and an account already at work.
    if (!ReglesDuCompte::peutDemanderUnCode(email_, account_.isWorking()))
        return;
    // The address and the sponsor code are copied at launch, so further typing does not alter the
    // request on its way.
    taches->lancer([this, email = email_, parrain = codeParrainInscription_](
                       std::stop_token arret) { return account_.requestCode(email, parrain, arret); });
}

void AccountSettings::deverrouillerLeTrousseau()
{
    // One request at a time: nothing is launched, or queued for later, while the account works.
    if (account_.isWorking())
        return;
    taches->lancer([this](std::stop_token arret) { return account_.deverrouillerLeTrousseau(arret); });
}

void AccountSettings::verifier()
{
    if (!ReglesDuCompte::peutValider(code_, account_.isWorking()))
        return;
    taches->lancer([this, code = code_](std::stop_token arret) { return account_.verifyCode(code, arret); });
}

void AccountSettings::changerDAdresse()
{
    account_.revenirALAdresse();
}

void AccountSettings::continuerAvec(FournisseurDeConnexion fournisseur)
{
    if (account_.isWorking())
        return;
    // Carries the sponsor code like envoyerLeCode, copied at launch.
    taches->lancer([this, fournisseur, parrain = codeParrainInscription_](
                       std::stop_token arret) { return account_.signIn(fournisseur, parrain, arret); });
}

void AccountSettings::basculerLeParrainage()
{
    setParrainageOuvert(!parrainageOuvert_);
}

void AccountSettings::actualiser()
{
    // Kept among the other tasks, so hiding the page does not stop it. It refreshes the account
    // alone, without reading the packs or the referral again.
    taches->lancer([this](std::stop_token arret) { return account_.refresh(arret); });
}

void AccountSettings::acheter(const QString& packId)
{
    taches->lancer([this, packId](std::stop_token arret) -> QCoro::Task<void> {
        auto commande = account_.checkout(packId, arret);
        const std::optional<QUrl> page = co_await commande;
        // Without this check, a page already cancelled could still open the browser.
        verifierLAnnulation(arret);
        // The account refused any address but a web page; the browser may still fail to start.
        if (page) {
            // The opening goes through this page's ouvrir, so a navigator given to the constructor
            // serves here too; a value returned is the failure to show.
            if (auto echec = AdresseAOuvrir::ouvrir(*page, [this](const QUrl& a) { return ouvrir(a); }))
                account_.signalerErreur(*echec);
        }
    });
}

void AccountSettings::basculerLHistorique()
{
    setShowPurchases(!showPurchases_);
    // Tested after the change: closing the history launches nothing, and opening it reads the
    // purchases each time, the earlier list staying until the answer comes.
    if (!showPurchases_)
        return;
    // The count of sign-outs is taken at launch, because this task is not cancelled when the page
    // hides or the account leaves.
    taches->lancer([this, sortiesAuDepart = sorties](std::stop_token arret) -> QCoro::Task<void> {
        auto lecture = account_.purchases(arret);
        QList<PurchaseRecord> liste = co_await lecture;
        verifierLAnnulation(arret);
        if (sorties != sortiesAuDepart)
            co_return; // the purchases of an account that signed out meanwhile
        setPurchases(liste);
    });
}

void AccountSettings::copierLeCode()
{
    const std::optional<Parrainage> parrainage = account_.parrainage();
    if (!parrainage)
        return;
    QClipboard* pressePapiers = QGuiApplication::clipboard();
    pressePapiers->clear();
    pressePapiers->setText(parrainage->code);
    // Raised only after the code went to the clipboard; copierLeMessage leaves this mark alone.
    setCodeCopie(true);
}

// Puts in the mail the same text that copierLeMessage copies; without a referral, neither does
// anything.
void AccountSettings::envoyerParCourriel()
{
    const std::optional<Parrainage> parrainage = account_.parrainage();
    if (!parrainage)
        return;
    (void)ouvrir(
        ReglesDuCompte::courrielDePartage(ReglesDuCompte::texteDePartage(parrainage->code, parrainage->pourcentage)));
}

void AccountSettings::copierLeMessage()
{
    const std::optional<Parrainage> parrainage = account_.parrainage();
    if (!parrainage)
        return;
    QGuiApplication::clipboard()->setText(ReglesDuCompte::texteDePartage(parrainage->code, parrainage->pourcentage));
}

// Does not touch the page: the feed of suivreLaConnexion sees the account signed out, then
// switches the page and forgets the account.
void AccountSettings::seDeconnecter()
{
    taches->lancer([this](std::stop_token arret) { return account_.signOut(arret); });
}

void AccountSettings::deconnecterLesAutres()
{
    taches->lancer([this, sortiesAuDepart = sorties](std::stop_token arret) -> QCoro::Task<void> {
        auto fermeture = account_.revokeOtherDevices(arret);
        const std::optional<qint64> fermees = co_await fermeture;
        verifierLAnnulation(arret);
        if (sorties != sortiesAuDepart)
            co_return; // the sessions of an account that signed out meanwhile
        // The number goes to the rule even when it is empty, so the wording of that case belongs
        // to ReglesDuCompte.
        setBilanAutresMac(ReglesDuCompte::bilanAutresMac(fermees));
    });
}

// A navigator given to the constructor replaces the system's opening entirely; its answer is
// returned as it is.
bool AccountSettings::ouvrir(const QUrl& adresse) const
{
    return navigateur ? navigateur(adresse) : QDesktopServices::openUrl(adresse);
}

// The confirmation: a window-modal box whose buttons, or its closing, end the request.
void AccountSettings::presenterLaConfirmation(bool presentee)
{
    if (!presentee) {
        if (confirmation_ != nullptr) {
            // The member is emptied before the closing: close can emit finished, whose handler
            // withdraws the request and may lead back here, where a null pointer then ends the
            // matter.
            QMessageBox* boite = std::exchange(confirmation_, nullptr);
            boite->close();
            // Not deleted at once, since this can run inside the box's own finished signal.
            boite->deleteLater();
        }
        return;
    }
    // A request repeated while the box is up keeps that box.
    if (confirmation_ != nullptr)
        return;
    confirmation_ = new QMessageBox(QMessageBox::Warning, traduire(u"Déconnecter les autres appareils ?"_s),
        traduire(u"Déconnecter les autres appareils ?"_s), QMessageBox::NoButton, this);
    confirmation_->setInformativeText(traduire(u"Toutes les autres sessions de ce compte seront fermées. Utile si un "
                                               "appareil a été perdu ou volé. Celui-ci reste connecté."_s));
    QPushButton* deconnecter = confirmation_->addButton(traduire(u"Déconnecter"_s), QMessageBox::DestructiveRole);
    QPushButton* annuler = confirmation_->addButton(traduire(u"Annuler"_s), QMessageBox::RejectRole);
    // Enter, Escape and the closing of the box all lead to Annuler, so only a deliberate choice of
    // the other button disconnects the devices.
    confirmation_->setDefaultButton(annuler);
    confirmation_->setEscapeButton(annuler);
    confirmation_->setWindowModality(Qt::WindowModal);
    // Guarded, as the handler must not touch a box already destroyed.
    QPointer<QMessageBox> boite = confirmation_;
    connect(confirmation_, &QMessageBox::finished, this, [this, boite, deconnecter] {
        if (!boite)
            return;
        // Read before the request is withdrawn, because the withdrawal can close the box and let
        // it go.
        const bool confirme = boite->clickedButton() == deconnecter;
        setDemandeDeconnexionAutres(false);
        if (confirme)
            deconnecterLesAutres();
    });
    // Returns at once; the answer comes through finished, with no nested event loop in which the
    // page could be destroyed.
    confirmation_->open();
}

// Null while no confirmation is presented.
QMessageBox* AccountSettings::confirmation() const
{
    return confirmation_;
}
