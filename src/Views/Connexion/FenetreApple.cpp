// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Connexion/FenetreApple.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/SurfaceDeConnexion.h"
#include "Views/Connexion/ChargeurDuModuleWeb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Runs an Apple account sign-in in a window around a web view, and gives its caller one result:
// the return address or an error. ouvrir creates the window, stores a wait in `suite` and suspends
// on it. Navigation, failed loads, the timer's checks, the user's closing and a stop request all
// end in terminer, which empties `suite`, so the first outcome wins. The window starts fully
// transparent and is revealed when `garde` says so, after a load or on a timer tick. `ouverte`
// holds the current window, and a new opening cancels the previous one.
GardeDeLaFenetreApple::OrigineDEchec origine(VueWebDeConnexion::Domaine domaine)
{
    switch (domaine) {
    case VueWebDeConnexion::Domaine::connexion: return GardeDeLaFenetreApple::OrigineDEchec::connexion;
    case VueWebDeConnexion::Domaine::certificat: return GardeDeLaFenetreApple::OrigineDEchec::certificat;
    case VueWebDeConnexion::Domaine::http: return GardeDeLaFenetreApple::OrigineDEchec::http;
    case VueWebDeConnexion::Domaine::autre: return GardeDeLaFenetreApple::OrigineDEchec::autre;
    }
    return GardeDeLaFenetreApple::OrigineDEchec::autre;
}

class SurfaceApple : public SurfaceDeConnexion {
public:
    QCoro::Task<Resultat<QUrl, PVError>> ouvrir(QUrl depart, std::stop_token arret) override
    {
        // A QCoro task starts at once and runs to its first suspension, so the window already
        // exists when courante() is read on the next line.
        auto attente = FenetreApple::ouvrir(std::move(depart));
        const QPointer<FenetreApple> fenetre = FenetreApple::courante();
        // The callback runs on the thread that asks for the stop, or right here if the stop came
        // earlier, hence the hop to the main thread. The guarded pointer covers a window destroyed
        // in between.
        const std::stop_callback surArret(arret, [fenetre] {
            FilPrincipal::executer([fenetre] {
                if (fenetre)
                    fenetre->terminer(PVError::cancelled());
            });
        });
        co_return co_await attente;
    }
};

} // namespace

QPointer<FenetreApple> FenetreApple::ouverte;

void FenetreApple::faireConfianceEnTest(const QString& fichierPEM)
{
    if (const auto module = ChargeurDuModuleWeb::fabrique())
        (*module)->faireConfianceEnTest(fichierPEM);
}

FenetreApple* FenetreApple::courante()
{
    return ouverte.data();
}

std::shared_ptr<SurfaceDeConnexion> FenetreApple::surface()
{
    return std::make_shared<SurfaceApple>();
}

FenetreApple::FenetreApple(FabriqueDeVuesWeb& module)
    : QWidget(nullptr, Qt::Window), adresse(new QLabel(this)), cadenas(new QLabel(this)),
      garde(std::chrono::steady_clock::now())
{
    setWindowTitle(traduire(u"Connexion au compte Apple"_s));
    resize(520, 680);
    setMinimumSize(420, 520);

    vue = module.creer(this,
        {.navigation =
                [this](const QUrl& demandee) {
                    switch (GardeDeLaFenetreApple::decision(demandee)) {
                    // The return address is the result itself: the wait ends with it, and false
                    // keeps the view from loading it.
                    case GardeDeLaFenetreApple::Decision::retour: terminer(demandee); return false;
                    case GardeDeLaFenetreApple::Decision::refuser: return false;
                    case GardeDeLaFenetreApple::Decision::autoriser: return true;
                    }
                    return false;
                },
            .adresseChangee = [this](const QUrl& courante) { montrerAdresse(courante); },
            .chargement = [this](const VueWebDeConnexion::Chargement& info) { surChargement(info); }});

    cadenas->setPixmap(QIcon::fromTheme(u"changes-prevent-symbolic"_s, QIcon::fromTheme(u"lock"_s)).pixmap(12, 12));
    cadenas->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    adresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label's width hint is ignored, so a long address cannot force the window wider.
    adresse->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont police = adresse->font();
    police.setPointSizeF(12 * 0.75); // 12 device-independent pixels
    adresse->setFont(police);
    adresse->setForegroundRole(QPalette::PlaceholderText);

    auto* barre = new QHBoxLayout;
    barre->setSpacing(6);
    barre->setContentsMargins(12, 7, 12, 7);
    barre->addWidget(cadenas);
    barre->addWidget(adresse, 1);
    auto* separateur = new QFrame(this);
    separateur->setFrameShape(QFrame::HLine);
    separateur->setFrameShadow(QFrame::Sunken);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addLayout(barre);
    colonne->addWidget(separateur);
    colonne->addWidget(vue->widget(), 1);
}

// Left to the QWidget destructor, the view would go after this class's members, while its
// callbacks still capture `this`.
FenetreApple::~FenetreApple()
{
    // The view's last signals find the window whole.
    delete vue->widget();
}

QCoro::Task<Resultat<QUrl, PVError>> FenetreApple::ouvrir(QUrl depart)
{
    if (ouverte)
        ouverte->terminer(PVError::cancelled());
    // Fetched before any window is made: a missing module ends the call with its message and
    // nothing on screen.
    const auto module = ChargeurDuModuleWeb::fabrique();
    if (!module)
        co_return PVError::message(module.echec());
    QPointer<FenetreApple> fenetre = new FenetreApple(**module);
    ouverte = fenetre;
    const SuiteUnique<Resultat<QUrl, PVError>> attente;
    // Must precede presenter: loading can call back into the window, and both surChargement and
    // terminer do nothing useful without a wait.
    fenetre->suite = attente;
    fenetre->presenter(depart);
    auto resultat = co_await attente;
    if (fenetre) {
        // A newer opening may have replaced this window already; its pointer must then stay.
        if (ouverte == fenetre)
            ouverte = nullptr;
        // Deletion is left to the event loop, so a handler of the window or its view that is still
        // running can finish first.
        fenetre->deleteLater();
    }
    co_return resultat;
}

void FenetreApple::presenter(const QUrl& depart)
{
    montrerAdresse(depart);
    vue->charger(depart);
    // Read before show() and activateWindow(), which could make this window the active one. At 520
    // by 680, rect().center() is (259, 339); over a window centred on (1000, 600), this one moves
    // to (741, 261).
    if (QWidget* principale = QApplication::activeWindow())
        move(principale->frameGeometry().center() - rect().center());
    else if (const QScreen* ecran = QApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    // Set before show() so that the window does not flash up before the page is ready.
    setWindowOpacity(0);
    show();
    raise();
    activateWindow();
    guet = new QTimer(this);
    guet->setInterval(250ms);
    connect(guet, &QTimer::timeout, this, &FenetreApple::surveiller);
    guet->start();
}

void FenetreApple::montrerAdresse(const QUrl& adresseCourante)
{
    const auto barre = GardeDeLaFenetreApple::barre(adresseCourante);
    // With nothing to show for this address, the bar keeps its previous text and padlock.
    if (!barre)
        return;
    cadenas->setVisible(barre->cadenas);
    adresse->setText(barre->texte);
    adresse->setToolTip(barre->infobulle);
}

void FenetreApple::surChargement(const VueWebDeConnexion::Chargement& info)
{
    // Updated before the early return; success, failure and a stop all clear it, and etat() passes
    // it on to `garde`.
    chargement = info.etape == VueWebDeConnexion::Etape::commence;
    if (!suite)
        return;
    switch (info.etape) {
    case VueWebDeConnexion::Etape::commence:
    case VueWebDeConnexion::Etape::arrete: return;
    case VueWebDeConnexion::Etape::reussi:
        // The delay leaves time for another load to start. With the window as context, the call is
        // dropped if the window is destroyed first.
        if (GardeDeLaFenetreApple::surLaPageDApple(vue->adresse()))
            QTimer::singleShot(800ms, this, &FenetreApple::revelerApresChargement);
        return;
    case VueWebDeConnexion::Etape::echoue:
        // An ignored failure leaves the wait open and the window in place; any other ends the
        // sign-in with the view's text.
        if (!GardeDeLaFenetreApple::echecIgnore(origine(info.domaine), info.code))
            terminer(PVError::transport(info.texte));
        return;
    }
}

bool FenetreApple::feuilleAttachee() const
{
    const QWidget* modale = QApplication::activeModalWidget();
    return modale && modale != this && isAncestorOf(modale);
}

GardeDeLaFenetreApple::Etat FenetreApple::etat() const
{
    return {feuilleAttachee(), chargement, GardeDeLaFenetreApple::surLaPageDApple(vue->adresse())};
}

void FenetreApple::surveiller()
{
    switch (garde.surveiller(etat(), std::chrono::steady_clock::now())) {
    case GardeDeLaFenetreApple::Action::rien: return;
    case GardeDeLaFenetreApple::Action::reveler: reveler(); return;
    // Giving up yields the same result as the user closing the window.
    case GardeDeLaFenetreApple::Action::abandonner: terminer(PVError::cancelled()); return;
    }
}

void FenetreApple::revelerApresChargement()
{
    // The state is read afresh: if another load began 300 ms into the 800 ms delay, `garde` sees
    // it in progress. An ended sign-in reveals nothing.
    if (suite && garde.revelerApresChargement(etat()))
        reveler();
}

void FenetreApple::reveler()
{
    // With no start value, the fade begins at the current opacity, so a second call does not make
    // the window blink.
    auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FenetreApple::terminer(const Resultat<QUrl, PVError>& resultat)
{
    // Emptied before anything else because close() comes back here through closeEvent. On a return
    // address, that inner call finds no wait and leaves, so its cancellation cannot replace the
    // address delivered below.
    const auto attente = std::exchange(suite, std::nullopt);
    if (!attente)
        return;
    if (guet)
        guet->stop();
    vue->arreter();
    close();
    // Comes last, once the timer, the view and the window are stopped, since it lets ouvrir go on
    // to discard the window.
    attente->tenir(resultat);
}

void FenetreApple::closeEvent(QCloseEvent* evenement)
{
    // The user closed the window; a close of terminer() finds the wait already ended.
    terminer(PVError::cancelled());
    QWidget::closeEvent(evenement);
}
