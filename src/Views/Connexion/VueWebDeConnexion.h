// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

// The web view of the sign-in window. The web engine lives in a module of its own, loaded when the
// first sign-in window opens (see ChargeurDuModuleWeb): the program starts without it. Only this
// header is shared with the module: plain virtual functions and standard callbacks, so that the
// module needs nothing of the program's own code. Main thread only.
class VueWebDeConnexion {
public:
    // Where a failed load comes from, as the web engine reports it.
    enum class Domaine { connexion, certificat, http, autre };
    enum class Etape { commence, reussi, arrete, echoue };
    struct Chargement {
        Etape etape = Etape::commence;
        Domaine domaine = Domaine::autre;
        int code = 0;
        QString texte;
    };
    struct Rappels {
        // Whether the page may load this address; called for every navigation of the page.
        std::function<bool(const QUrl&)> navigation;
        std::function<void(const QUrl&)> adresseChangee;
        std::function<void(const Chargement&)> chargement;
    };

    virtual ~VueWebDeConnexion() = default;

    // The view's widget, a child of the parent it was made in, which deletes it.
    [[nodiscard]] virtual QWidget* widget() = 0;
    virtual void charger(const QUrl& adresse) = 0;
    virtual void arreter() = 0;
    [[nodiscard]] virtual QUrl adresse() const = 0;
};

// What the module gives: views in a profile without persistent storage (no cookie outlives its
// window), with the scheme "pictavo" known to the engine.
class FabriqueDeVuesWeb {
public:
    virtual ~FabriqueDeVuesWeb() = default;

    // A view inside `parent`, which owns it; its callbacks run on the main thread.
    [[nodiscard]] virtual VueWebDeConnexion* creer(QWidget* parent, VueWebDeConnexion::Rappels rappels) = 0;
    // Tests only: trusts the certificate authority of this PEM file for the pages' certificates,
    // besides the system's ones; an empty path trusts the system's ones alone.
    virtual void faireConfianceEnTest(const QString& fichierPEM) = 0;
};

#define PICTAVO_FABRIQUE_DE_VUES_WEB "app.pictavo.FabriqueDeVuesWeb/1"
Q_DECLARE_INTERFACE(FabriqueDeVuesWeb, PICTAVO_FABRIQUE_DE_VUES_WEB)
