// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Connexion/VueWebDeConnexion.h"

#include <QObject>

// The module of the sign-in window's web view, the only code of the program that links the web
// engine. Its instance, made once when the module is loaded, registers the scheme "pictavo" before
// the engine starts.
class ModuleWebDeConnexion : public QObject, public FabriqueDeVuesWeb {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PICTAVO_FABRIQUE_DE_VUES_WEB)
    Q_INTERFACES(FabriqueDeVuesWeb)
public:
    ModuleWebDeConnexion();

    [[nodiscard]] VueWebDeConnexion* creer(QWidget* parent, VueWebDeConnexion::Rappels rappels) override;
    void faireConfianceEnTest(const QString& fichierPEM) override;
};
