// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Mises/ElementDeMiseAJour.h"
#include "platform/Mises/ErreurDeMiseAJour.h"
#include "platform/Threads/Horloge.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

class UserDefaults;

// The application's updater: reads the signed update feed over HTTPS, offers the highest build
// above the running one, downloads it and keeps it only when its size is the announced one and its
// Ed25519 signature verifies under the build's public key. A verified file replaces a writable
// AppImage when the application quits; elsewhere the program cannot replace itself and the file
// is put in the download folder for the user to install.
//
// Its switches and the date of its last check are kept in user defaults. Main thread only: every
// signal is emitted there; transfers run on worker threads.
class Actualiseur : public QObject {
    Q_OBJECT
public:
    struct Configuration {
        QUrl flux;                        // the feed, https only
        QByteArray clePublique;           // the 32 raw bytes of the Ed25519 key that signs the builds
        qint64 buildActuel = 0;           // the running build
        UserDefaults* defaults = nullptr; // the standard ones when none
        Horloge* horloge = nullptr;       // the system's clock when none
        std::chrono::milliseconds intervalle = std::chrono::hours(24); // between automatic checks
        QString dossierDeTravail;                                      // where downloads are verified; the user's cache
                                                                       // "Pictavo/mises-a-jour" when empty
        QString appImage;                                              // the AppImage to replace; $APPIMAGE when empty
        QString telechargements;                                       // the user's download folder when empty
    };
    // The build's own settings (feed address, public key, build number: see CMakeLists.txt).
    [[nodiscard]] static Configuration configurationDeLaConstruction();

    // User-defaults keys.
    static const QString cleVerificationsAutomatiques;   // Bool, default true
    static const QString cleTelechargementsAutomatiques; // Bool, default false
    static const QString cleDerniereVerification;        // date

    explicit Actualiseur(Configuration configuration, QObject* parent = nullptr);
    ~Actualiseur() override;

    // A check or a download may start now (none is running).
    [[nodiscard]] bool verificationPermise() const { return !occupe; }
    [[nodiscard]] std::optional<QDateTime> derniereVerification() const;
    [[nodiscard]] bool verificationsAutomatiques() const;
    void setVerificationsAutomatiques(bool oui);
    // Downloads found builds without asking, to install them at quit; only where the program can
    // replace itself (installationALaFermeture).
    [[nodiscard]] bool telechargementsAutomatiques() const;
    void setTelechargementsAutomatiques(bool oui);
    // Whether the application runs from an AppImage file that it may replace.
    [[nodiscard]] bool installationALaFermeture() const;
    [[nodiscard]] qint64 buildActuel() const { return configuration.buildActuel; }

    // Reads the feed (nothing when a check or download runs). `parLUtilisateur` is handed back in
    // the signals, so that only the user's own checks answer with a window.
    void verifier(bool parLUtilisateur);
    // Downloads and verifies an item of the feed; telechargementVerifie or telechargementEchoue.
    void telecharger(const ElementDeMiseAJour& element);
    void annuler();

    // The verified file waiting to replace the AppImage at quit.
    [[nodiscard]] std::optional<QString> fichierAInstaller() const { return aInstaller; }
    // Replaces the AppImage by the verified file now (what the end of the application does).
    // Nothing when no verified file waits. The replaced program keeps its permissions.
    std::optional<ErreurDeMiseAJour> installerMaintenant();
    // Copies a verified file into the user's download folder under `nom` (never over an existing
    // file: a number is added); its path, or the failure.
    [[nodiscard]] std::variant<QString, ErreurDeMiseAJour> deposerDansLesTelechargements(
        const QString& fichier, const QString& nom) const;

Q_SIGNALS:
    void verificationPermiseChangee(bool permise);
    void derniereVerificationChangee(const QDateTime& date);
    void miseAJourTrouvee(const ElementDeMiseAJour& element, bool parLUtilisateur);
    void aucuneMiseAJour(bool parLUtilisateur);
    void verificationEchouee(const ErreurDeMiseAJour& erreur, bool parLUtilisateur);
    void progressionDuTelechargement(qint64 recus, qint64 total);
    void telechargementVerifie(const ElementDeMiseAJour& element, const QString& fichier);
    void telechargementEchoue(const ErreurDeMiseAJour& erreur);

private:
    struct Travail;
    struct Progression;
    void suivreLaProgression(std::shared_ptr<Progression> progression, qint64 longueur);
    void setOccupe(bool oui);
    void programmerLaProchaine();
    void finDeVerification(const QByteArray* flux, std::optional<ErreurDeMiseAJour> erreur, bool parLUtilisateur);

    Configuration configuration;
    UserDefaults& defaults;
    Horloge& horloge;
    bool occupe = false;
    std::optional<QString> aInstaller;
    Alarme prochaine;
    Alarme suiviDeLaProgression;
    std::unique_ptr<Travail> travail;
};
