// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The buttons of the main window's bar that start work, in their order on the bar.
enum class BoutonDeTravail : std::uint8_t { importer, analyser, traduire, exporter, retirer, supprimer };

// What the bar's enabling and help texts read of the window, the account and the jobs.
struct EntreesDeLaBarre {
    bool connecte = false;
    bool analyseDesactivee = true;
    bool traductionDesactivee = true;
    // The photos Analyser acts on (photosCibles).
    qsizetype cibles = 0;
    bool listeVide = true;
    bool selectionVide = true;
    // The version the last update check found.
    std::optional<QString> versionDisponible;
};

// The dot on the settings button.
enum class PointDesReglages : std::uint8_t { aucun, accent, orange };

// The state of the bar's buttons, translated: each work button's enabling and help, the opacity
// of Analyser's title and icon, and the settings button's dot and help.
struct EtatDeLaBarre {
    struct Bouton {
        bool actif = true;
        QString aide;
        friend bool operator==(const Bouton&, const Bouton&) = default;
    };
    std::array<Bouton, 6> boutons{};
    double opaciteDAnalyser = 1;
    PointDesReglages point = PointDesReglages::aucun;
    QString aideDesReglages;

    [[nodiscard]] const Bouton& bouton(BoutonDeTravail b) const { return boutons.at(std::size_t(b)); }
    friend bool operator==(const EtatDeLaBarre&, const EtatDeLaBarre&) = default;

    [[nodiscard]] static EtatDeLaBarre calculer(const EntreesDeLaBarre& entrees);
};

// The settings tab the settings button asks for before it opens the settings: "Interface" (5)
// with a version available, else "Compte" (0) when signed out, else the request as it was.
[[nodiscard]] std::optional<qint64> ongletDesReglagesDemande(
    const std::optional<QString>& versionDisponible, bool connecte, std::optional<qint64> demandeActuelle);
