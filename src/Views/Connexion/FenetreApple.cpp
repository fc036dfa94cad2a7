// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Connexion/FenetreApple.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/SurfaceDeConnexion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Whether tests made their authority one of Qt's roots.
bool autoritesDeTestPresentes = false;

// Whether the web engine's refusal of a chain is lifted by a test authority: the chain verifies
// once the authorities that tests trust are among Qt's roots.
bool signeParUneAutoriteDeTest(const QList<QSslCertificate>& chaine, const QString& hote)
{
    return autoritesDeTestPresentes && !chaine.isEmpty() && QSslCertificate::verify(chaine, hote).isEmpty();
}

// The page, which hands each navigation to the window's rule.
class PageDeConnexion : public QWebEnginePage {
public:
    PageDeConnexion(QWebEngineProfile* profil, std::function<bool(const QUrl&)> regle, QObject* parent)
        : QWebEnginePage(profil, parent), regle(std::move(regle))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& adresse, NavigationType, bool) override { return regle(adresse); }

private:
    std::function<bool(const QUrl&)> regle;
};

GardeDeLaFenetreApple::OrigineDEchec origine(QWebEngineLoadingInfo::ErrorDomain domaine)
{
    switch (domaine) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain: return GardeDeLaFenetreApple::OrigineDEchec::connexion;
    case QWebEngineLoadingInfo::CertificateErrorDomain: return GardeDeLaFenetreApple::OrigineDEchec::certificat;
    case QWebEngineLoadingInfo::HttpErrorDomain: return GardeDeLaFenetreApple::OrigineDEchec::http;
    default: return GardeDeLaFenetreApple::OrigineDEchec::autre;
    }
}

class SurfaceApple : public SurfaceDeConnexion {
public:
    QCoro::Task<Resultat<QUrl, PVError>> ouvrir(QUrl depart, std::stop_token arret) override
    {
        auto attente = FenetreApple::ouvrir(std::move(depart));
        const QPointer<FenetreApple> fenetre = FenetreApple::courante();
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

void FenetreApple::preparer()
{
    QWebEngineUrlScheme schema("pictavo");
    schema.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(schema);
}

void FenetreApple::faireConfianceEnTest(const QString& fichierPEM)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates());
    autoritesDeTestPresentes = false;
    if (!fichierPEM.isEmpty()) {
        const QList<QSslCertificate> autorites = QSslCertificate::fromPath(fichierPEM, QSsl::Pem);
        configuration.addCaCertificates(autorites);
        autoritesDeTestPresentes = !autorites.isEmpty();
    }
    QSslConfiguration::setDefaultConfiguration(configuration);
}

FenetreApple* FenetreApple::courante()
{
    return ouverte.data();
}

std::shared_ptr<SurfaceDeConnexion> FenetreApple::surface()
{
    return std::make_shared<SurfaceApple>();
}

FenetreApple::FenetreApple()
    : QWidget(nullptr, Qt::Window), vue(new QWebEngineView(this)), adresse(new QLabel(this)), cadenas(new QLabel(this)),
      garde(std::chrono::steady_clock::now())
{
    setWindowTitle(traduire(u"Connexion au compte Apple"_s));
    resize(520, 680);
    setMinimumSize(420, 520);

    // A profile without a storage name keeps nothing on disk: no cookie outlives the window.
    auto* profil = new QWebEngineProfile(this);
    auto* page = new PageDeConnexion(
        profil,
        [this](const QUrl& demandee) {
            switch (GardeDeLaFenetreApple::decision(demandee)) {
            case GardeDeLaFenetreApple::Decision::retour: terminer(demandee); return false;
            case GardeDeLaFenetreApple::Decision::refuser: return false;
            case GardeDeLaFenetreApple::Decision::autoriser: return true;
            }
            return false;
        },
        vue);
    vue->setPage(page);
    connect(page, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError& erreur) {
        auto decision = erreur;
        if (signeParUneAutoriteDeTest(erreur.certificateChain(), erreur.url().host()))
            decision.acceptCertificate();
        else
            decision.rejectCertificate();
    });
    connect(page, &QWebEnginePage::urlChanged, this, &FenetreApple::montrerAdresse);
    connect(page, &QWebEnginePage::loadingChanged, this, &FenetreApple::surChargement);

    cadenas->setPixmap(QIcon::fromTheme(u"changes-prevent-symbolic"_s, QIcon::fromTheme(u"lock"_s)).pixmap(12, 12));
    cadenas->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    adresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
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
    colonne->addWidget(vue, 1);
}

QCoro::Task<Resultat<QUrl, PVError>> FenetreApple::ouvrir(QUrl depart)
{
    if (ouverte)
        ouverte->terminer(PVError::cancelled());
    QPointer<FenetreApple> fenetre = new FenetreApple;
    ouverte = fenetre;
    const SuiteUnique<Resultat<QUrl, PVError>> attente;
    fenetre->suite = attente;
    fenetre->presenter(depart);
    auto resultat = co_await attente;
    if (fenetre) {
        if (ouverte == fenetre)
            ouverte = nullptr;
        fenetre->deleteLater();
    }
    co_return resultat;
}

void FenetreApple::presenter(const QUrl& depart)
{
    montrerAdresse(depart);
    vue->load(depart);
    if (QWidget* principale = QApplication::activeWindow())
        move(principale->frameGeometry().center() - rect().center());
    else if (const QScreen* ecran = QApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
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
    if (!barre)
        return;
    cadenas->setVisible(barre->cadenas);
    adresse->setText(barre->texte);
    adresse->setToolTip(barre->infobulle);
}

void FenetreApple::surChargement(const QWebEngineLoadingInfo& info)
{
    chargement = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    if (!suite)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus: return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        if (GardeDeLaFenetreApple::surLaPageDApple(vue->url()))
            QTimer::singleShot(800ms, this, &FenetreApple::revelerApresChargement);
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (!GardeDeLaFenetreApple::echecIgnore(origine(info.errorDomain()), info.errorCode()))
            terminer(PVError::transport(info.errorString()));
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
    return {feuilleAttachee(), chargement, GardeDeLaFenetreApple::surLaPageDApple(vue->url())};
}

void FenetreApple::surveiller()
{
    switch (garde.surveiller(etat(), std::chrono::steady_clock::now())) {
    case GardeDeLaFenetreApple::Action::rien: return;
    case GardeDeLaFenetreApple::Action::reveler: reveler(); return;
    case GardeDeLaFenetreApple::Action::abandonner: terminer(PVError::cancelled()); return;
    }
}

void FenetreApple::revelerApresChargement()
{
    if (suite && garde.revelerApresChargement(etat()))
        reveler();
}

void FenetreApple::reveler()
{
    auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FenetreApple::terminer(const Resultat<QUrl, PVError>& resultat)
{
    const auto attente = std::exchange(suite, std::nullopt);
    if (!attente)
        return;
    if (guet)
        guet->stop();
    vue->stop();
    close();
    attente->tenir(resultat);
}

void FenetreApple::closeEvent(QCloseEvent* evenement)
{
    // The user closed the window; a close of terminer() finds the wait already ended.
    terminer(PVError::cancelled());
    QWidget::closeEvent(evenement);
}
