// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The steps of the tutorial, in order; the raw values 0 to 20 are their identity.
enum class EtapeTutoriel : std::uint8_t {
    colonne = 0,
    grille = 1,
    panneau = 2,
    importer = 3,
    analyser = 4,
    fenetreAnalyse = 5,
    traduire = 6,
    fenetreTraduction = 7,
    exporter = 8,
    fenetreExport = 9,
    corbeille = 10,
    recherche = 11,
    tri = 12,
    supprimer = 13,
    reglages = 14,
    reglagesCompte = 15,
    reglagesAnalyse = 16,
    reglagesCategories = 17,
    reglagesCaracteres = 18,
    reglagesInterface = 19,
    aide = 20,
};

// The window previews that eight steps show, in order.
enum class ApercuTutoriel : std::uint8_t {
    analyse,
    traduction,
    export_,
    compte,
    reglagesAnalyse,
    categories,
    caracteres,
    interface,
};

// A point beside a window preview: a system symbol name and a sentence (translated).
struct PointTutoriel {
    QString symbole;
    QString texte;
    friend bool operator==(const PointTutoriel&, const PointTutoriel&) = default;
};

namespace Tutoriel {
inline constexpr int nombreDEtapes = 21;

// The step of a raw value; none outside 0 to 20.
[[nodiscard]] std::optional<EtapeTutoriel> etapeDepuis(int rawValue);
[[nodiscard]] constexpr int rawValue(EtapeTutoriel etape)
{
    return static_cast<int>(etape);
}
// Every step, in order.
[[nodiscard]] std::array<EtapeTutoriel, nombreDEtapes> toutesLesEtapes();

// The step's title, explanation and points, translated at each call into the interface language.
[[nodiscard]] QString titre(EtapeTutoriel etape);
[[nodiscard]] QString texte(EtapeTutoriel etape);
// Empty for every step that shows no window preview.
[[nodiscard]] QList<PointTutoriel> points(EtapeTutoriel etape);
[[nodiscard]] std::optional<ApercuTutoriel> apercu(EtapeTutoriel etape);

// The nine steps that point at an element of the window's bar (framed by a ring, never spotlit).
[[nodiscard]] bool estEtapeDeBarre(EtapeTutoriel etape);
} // namespace Tutoriel
