// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Connexion/Web/ModuleWebDeConnexion.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

namespace QtWebEngineCore {
// The engine's own set-up of the OpenGL context it shares with the windows, which it runs before
// the application object when it is linked into the program. Loaded later, the module runs it
// before the engine's first object.
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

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
    bool acceptNavigationRequest(const QUrl& adresse, NavigationType, bool) override { return regle && regle(adresse); }

private:
    std::function<bool(const QUrl&)> regle;
};

VueWebDeConnexion::Domaine domaine(QWebEngineLoadingInfo::ErrorDomain domaineDuMoteur)
{
    switch (domaineDuMoteur) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain: return VueWebDeConnexion::Domaine::connexion;
    case QWebEngineLoadingInfo::CertificateErrorDomain: return VueWebDeConnexion::Domaine::certificat;
    case QWebEngineLoadingInfo::HttpErrorDomain: return VueWebDeConnexion::Domaine::http;
    default: return VueWebDeConnexion::Domaine::autre;
    }
}

VueWebDeConnexion::Etape etape(QWebEngineLoadingInfo::LoadStatus statut)
{
    switch (statut) {
    case QWebEngineLoadingInfo::LoadStartedStatus: return VueWebDeConnexion::Etape::commence;
    case QWebEngineLoadingInfo::LoadStoppedStatus: return VueWebDeConnexion::Etape::arrete;
    case QWebEngineLoadingInfo::LoadSucceededStatus: return VueWebDeConnexion::Etape::reussi;
    case QWebEngineLoadingInfo::LoadFailedStatus: return VueWebDeConnexion::Etape::echoue;
    }
    return VueWebDeConnexion::Etape::echoue;
}

class VueDuModule : public QWebEngineView, public VueWebDeConnexion {
public:
    VueDuModule(QWidget* parent, Rappels rappels) : QWebEngineView(parent), rappels(std::move(rappels))
    {
        // A profile without a storage name keeps nothing on disk: no cookie outlives the window.
        // Made a child after the page, it is deleted after it, as the engine requires.
        auto* profil = new QWebEngineProfile;
        auto* page = new PageDeConnexion(profil, this->rappels.navigation, this);
        profil->setParent(this);
        setPage(page);
        connect(page, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError& erreur) {
            auto decision = erreur;
            if (signeParUneAutoriteDeTest(erreur.certificateChain(), erreur.url().host()))
                decision.acceptCertificate();
            else
                decision.rejectCertificate();
        });
        connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& adresse) {
            if (this->rappels.adresseChangee)
                this->rappels.adresseChangee(adresse);
        });
        connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (this->rappels.chargement)
                this->rappels.chargement(
                    {etape(info.status()), domaine(info.errorDomain()), info.errorCode(), info.errorString()});
        });
    }

    QWidget* widget() override { return this; }
    void charger(const QUrl& adresse) override { load(adresse); }
    void arreter() override { stop(); }
    QUrl adresse() const override { return url(); }

private:
    Rappels rappels;
};

} // namespace

ModuleWebDeConnexion::ModuleWebDeConnexion()
{
    QtWebEngineCore::initialize();
    QWebEngineUrlScheme schema("pictavo");
    schema.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(schema);
}

VueWebDeConnexion* ModuleWebDeConnexion::creer(QWidget* parent, VueWebDeConnexion::Rappels rappels)
{
    return new VueDuModule(parent, std::move(rappels));
}

void ModuleWebDeConnexion::faireConfianceEnTest(const QString& fichierPEM)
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
