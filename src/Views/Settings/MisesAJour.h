// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Mises/Actualiseur.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Threads/Horloge.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class DialogueDeMiseAJour;

// The software updates of the application: one observable object over the updater (Actualiseur),
// made at start-up and kept for the life of the process. The main window, the toolbar and the
// settings read its values inside a tracker (suivreEnContinu), which redraws them at each change.
// 3.0 s after it is made it starts one background check when automatic checks are on. The checks
// that the user starts answer in a dialog of their own (DialogueDeMiseAJour): found, none or failed,
// then the download. Main thread only.
class MisesAJour : public QObject {
    Q_OBJECT
public:
    enum class Propriete : int { peutVerifier, derniereVerification, versionDisponible, reglages };
    static constexpr Horloge::Duree delaiDeLaPremiereVerification{3000};

    // The one instance, over the build's update settings; made at the first call.
    static MisesAJour& shared();

    explicit MisesAJour(Actualiseur::Configuration configuration, QObject* parent = nullptr);
    ~MisesAJour() override;

    // A check may start now (none and no download runs).
    [[nodiscard]] bool peutVerifier() const;
    [[nodiscard]] std::optional<QDateTime> derniereVerification() const;
    // The version the last check found; none after a check that found none. A failed check leaves
    // it as it was.
    [[nodiscard]] std::optional<QString> versionDisponible() const;

    // The updater's switches; every write announces a change of `reglages` before it is made.
    [[nodiscard]] bool verificationsAutomatiques() const;
    void setVerificationsAutomatiques(bool oui);
    [[nodiscard]] bool telechargementsAutomatiques() const;
    void setTelechargementsAutomatiques(bool oui);
    // Whether the program can replace itself at quit (a writable AppImage): only then are updates
    // installed automatically.
    [[nodiscard]] bool installationAutomatiquePossible() const;

    // The user's own check: opens the dialog (or brings it forward) and reads the feed.
    void verifierPourLUtilisateur();
    // The dialog of the user's check while it is open.
    [[nodiscard]] DialogueDeMiseAJour* dialogue() const;
    [[nodiscard]] Actualiseur& actualiseur() { return actualiseur_; }
    [[nodiscard]] ObservationRegistrar& registrar() const { return observation; }

    // Shows a downloaded file in the desktop's file manager (tests replace it).
    static std::function<void(const QString&)> montrerLeFichier;

private:
    void setPeutVerifier(bool oui);
    void setDerniereVerification(const std::optional<QDateTime>& date);
    void setVersionDisponible(const std::optional<QString>& version);
    void installer();
    void telechargementVerifie(const ElementDeMiseAJour& element, const QString& fichier);

    Actualiseur actualiseur_;
    mutable ObservationRegistrar observation;
    bool peutVerifier_ = false;
    std::optional<QDateTime> derniereVerification_;
    std::optional<QString> versionDisponible_;
    std::optional<ElementDeMiseAJour> trouve;
    QPointer<DialogueDeMiseAJour> dialogue_;
    Alarme premiereVerification;
};
