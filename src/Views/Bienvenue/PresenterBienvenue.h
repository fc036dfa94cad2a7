// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "platform/Threads/Horloge.h"

#include <QObject>
#include <QPointer>

class AppSettings;
class FenetreDeBienvenue;
class PVAccount;
class UserDefaults;

// Greets a new user once over the main window: when the window comes on screen while
// "bienvenueVue" is false, it marks the welcome seen at once for a user who already went through
// the tutorial ("tutorielDejaVu"), and otherwise presents the welcome window 0.3 s later. However
// the welcome closes, "bienvenueVue" becomes true and the default analysis language becomes the
// one of the interface. It lives beside the main window's content, so an open welcome stays open
// through a change of interface language. Main thread only.
class PresenterBienvenue : public QObject {
    Q_OBJECT
public:
    struct Environnement {
        // The window the welcome is a sheet of.
        QWidget& fenetre;
        UserDefaults& defauts;
        AppSettings& settings;
        PVAccount& compte;
        OuvrirUneFenetre ouvrir;
        Horloge& horloge;
    };

    static constexpr Horloge::Duree delai{300};
    static const QString cleBienvenueVue;
    static const QString cleTutorielDejaVu;

    explicit PresenterBienvenue(Environnement environnement, QObject* parent = nullptr);
    ~PresenterBienvenue() override;

    // The main window came on screen: the presentation rule.
    void quandLaFenetreApparait();

    [[nodiscard]] bool visible() const;
    // The welcome window while it is shown.
    [[nodiscard]] FenetreDeBienvenue* fenetre() const;
    // Presents the welcome, or closes it (the closing steps run).
    void setVisible(bool visible);

Q_SIGNALS:
    void visibleChange(bool visible);

private:
    void apresFermeture();
    void creerMonCompte();

    Environnement env;
    Alarme attente;
    QPointer<FenetreDeBienvenue> feuille;
};
