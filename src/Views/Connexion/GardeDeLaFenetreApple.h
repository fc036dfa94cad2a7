// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// The rules of the Apple sign-in window, apart from the window and the web view so that they are
// tested alone: which navigations load, which failures end the window, what the address bar
// shows, and when the hidden window is revealed or given up (the watchdog).
class GardeDeLaFenetreApple {
public:
    using Instant = std::chrono::steady_clock::time_point;

    // The end of the host names of Apple's sign-in pages.
    static const QString domaineDApple;

    enum class Decision {
        autoriser, // an https page
        refuser,   // any other address: the window loads nothing else
        retour,    // the service's callback, scheme "pictavo": the window ends with it
    };
    [[nodiscard]] static Decision decision(const QUrl& demandee);

    // Where a failed load comes from, as the web engine reports it.
    enum class OrigineDEchec { connexion, certificat, http, autre };
    // Whether a failed load leaves the window waiting: a load the engine aborted itself (our own
    // refusal, a newer navigation, a redirection to the callback), and an HTTP status (a positive
    // code), whose page is shown.
    [[nodiscard]] static bool echecIgnore(OrigineDEchec origine, int code);

    [[nodiscard]] static bool surLaPageDApple(const QUrl& courante);

    // What the address bar shows: host and path, the padlock for https only, the whole address as
    // its tooltip.
    struct Barre {
        QString texte;
        bool cadenas = false;
        QString infobulle;
        friend bool operator==(const Barre&, const Barre&) = default;
    };
    [[nodiscard]] static std::optional<Barre> barre(const QUrl& adresse);

    // What the window shows at one tick of the watchdog.
    struct Etat {
        bool feuilleAttachee = false; // a dialog of the page is open over the window
        bool chargement = false;
        bool surApple = false;
    };
    enum class Action { rien, reveler, abandonner };

    explicit GardeDeLaFenetreApple(Instant ouverture) : depuis(ouverture) {}

    // One tick of the watchdog (every 0.25 s).
    [[nodiscard]] Action surveiller(const Etat& etat, Instant maintenant);
    // 0.8 s after a page of Apple finished loading: whether to reveal now.
    [[nodiscard]] bool revelerApresChargement(const Etat& etat);

    [[nodiscard]] bool estRevelee() const { return revelee; }

private:
    bool revelee = false;
    bool feuilleVue = false;
    Instant depuis;
    std::optional<Instant> calmeDepuis;
};
