// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/PVError.h"
#include "Service/SuiteUnique.h"
#include "Views/Connexion/GardeDeLaFenetreApple.h"
#include "Views/Connexion/VueWebDeConnexion.h"
#include "platform/Result/Resultat.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QTimer;
class SurfaceDeConnexion;

// The window of the Apple sign-in: the service's start page in a web view without persistent
// storage, followed through Apple's pages until it asks for the service's callback (scheme
// "pictavo"). The window opens transparent and is revealed once Apple's page has loaded, or after
// 4 s on any other page. At most one exists at a time. Main thread only.
//
// The web view comes from a module loaded when the first window opens (ChargeurDuModuleWeb), which
// registers the "pictavo" scheme with the web engine, so that the page's navigation to the
// callback reaches the window.
class FenetreApple : public QWidget {
    Q_OBJECT
public:
    // Shows the start address and waits: the callback address, complete with its query; or
    // PVError::cancelled when the user closed the window, another Apple window opened, or the
    // page stayed idle off Apple's pages after a dialog went away; or the failure of a load; or
    // PVError::message saying that the web view's module is missing, without a window.
    static QCoro::Task<Resultat<QUrl, PVError>> ouvrir(QUrl depart);
    // The window as the account's surface of the Apple sign-in; a stop of the waiting task closes it.
    [[nodiscard]] static std::shared_ptr<SurfaceDeConnexion> surface();
    // The window open now, if any.
    [[nodiscard]] static FenetreApple* courante();

    // Tests only: trusts the certificate authority of this PEM file for the pages' certificates,
    // besides the system's ones; an empty path trusts the system's ones alone. Loads the module.
    static void faireConfianceEnTest(const QString& fichierPEM);

    // Ends the window once: closes it and hands the result to the waiting caller.
    void terminer(const Resultat<QUrl, PVError>& resultat);

    ~FenetreApple() override;

    [[nodiscard]] QLabel* barreDAdresse() const { return adresse; }
    [[nodiscard]] QLabel* padlock() const { return cadenas; }
    [[nodiscard]] bool estRevelee() const { return garde.estRevelee(); }

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    explicit FenetreApple(FabriqueDeVuesWeb& module);
    void presenter(const QUrl& depart);
    void montrerAdresse(const QUrl& adresseCourante);
    void surChargement(const VueWebDeConnexion::Chargement& info);
    void surveiller();
    void revelerApresChargement();
    void reveler();
    [[nodiscard]] GardeDeLaFenetreApple::Etat etat() const;
    [[nodiscard]] bool feuilleAttachee() const;

    VueWebDeConnexion* vue = nullptr;
    QLabel* adresse;
    QLabel* cadenas;
    std::optional<SuiteUnique<Resultat<QUrl, PVError>>> suite;
    GardeDeLaFenetreApple garde;
    QTimer* guet = nullptr;
    bool chargement = false;

    static QPointer<FenetreApple> ouverte;
};
