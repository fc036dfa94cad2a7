// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Settings/GroupeDeReglages.h"

class MisesAJour;
class QCheckBox;
class QLabel;
class QPushButton;

// "1.0 (1)": the version and the build number of this build (CMake's project version and
// PICTAVO_NUMERO_DE_CONSTRUCTION).
[[nodiscard]] QString texteDeVersion();

// The "Mises à jour" group of the Interface tab: the version found by the last check with its
// "Installer…" button, the running version with the date of the last check and the button that
// checks now, and the two automatic switches. Redrawn at every change of `misesAJour`.
class ReglagesMisesAJour : public GroupeDeReglages {
    Q_OBJECT
public:
    explicit ReglagesMisesAJour(MisesAJour& misesAJour, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* rangeeDisponible() const { return rangeeDisponible_; }
    [[nodiscard]] QLabel* texteDisponible() const { return texteDisponible_; }
    [[nodiscard]] QPushButton* boutonInstaller() const { return installer_; }
    [[nodiscard]] QLabel* texteDeLaVersion() const { return version_; }
    [[nodiscard]] QLabel* derniereVerification() const { return derniereVerification_; }
    [[nodiscard]] QPushButton* boutonRechercher() const { return rechercher_; }
    [[nodiscard]] QCheckBox* verificationsAutomatiques() const { return automatiques_; }
    [[nodiscard]] QCheckBox* installationAutomatique() const { return installation_; }
    [[nodiscard]] QLabel* note() const { return note_; }

    // Every text of the group in the interface language of the moment.
    void retraduire();

private:
    void actualiser();
    // The texts that do not depend on the updater's state.
    void nommer();

    MisesAJour& misesAJour;
    QWidget* rangeeDisponible_;
    QLabel* texteDisponible_;
    QPushButton* installer_;
    QLabel* version_;
    QLabel* derniereVerification_;
    QPushButton* rechercher_;
    QCheckBox* automatiques_;
    QCheckBox* installation_;
    QLabel* note_;
};
