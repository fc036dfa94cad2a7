// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/EtapeTutoriel.h"

#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

class AncresDuTutoriel;
class AnneauDeBarre;
class QWidget;

// Finds the element of the window's bar that a tutorial step points at and frames it with the
// ring. The element comes first from the window's anchors (the bar's buttons, the search field,
// the sort control, the settings button); else, for a step with a label, from the bar buttons of
// the window whose accessible name is that label in any interface language; else, for the search
// step, from a scan of the window for the search field. At most one ring exists in the process.
// Main thread only.
namespace RepereDeBarre {

// The French label, translated, of the bar button of a step; none for the steps without one.
[[nodiscard]] std::optional<QString> libelleDeBarre(EtapeTutoriel etape);

// The French texts of which the label is a translation (one translated word can render several
// French texts: "Import" is both "Importer" and "Import"), with the label itself.
[[nodiscard]] QSet<QString> enFrancais(const QString& libelle);

// The window that shows the bar: the window itself (the bar is one of its children).
[[nodiscard]] QWidget* fenetreDeLaBarre(QWidget* fenetre);

// The first visible bar button below `depart` whose accessible name is the label, its French
// text or one of that text's translations.
[[nodiscard]] QWidget* boutonAuLibelle(QWidget* depart, const QString& libelle);

// The search field below `depart`: depth first, each widget before its children, hidden widgets
// and their children left out. A widget matches
// when it is the kit's search field, when its class name contains "SearchField", when it is an
// editable text whose class name contains "Search", or when its accessible name is exactly
// "Search" or "Rechercher"; the first match of positive area is kept, then any strictly larger.
[[nodiscard]] QWidget* chercherChampDeRecherche(QWidget* depart);

// The element of a step in the window, or none (see above).
[[nodiscard]] QWidget* cibleDansLaBarre(EtapeTutoriel etape, QWidget* fenetre, const AncresDuTutoriel* ancres);

// Removes any ring and, for a step of the bar whose element is found in the window, places a new
// ring around it and returns the element's rectangle in `contenu`'s coordinates (none without
// `contenu`, the ring staying shown); none in every other case.
std::optional<QRectF> placerAnneau(
    std::optional<EtapeTutoriel> etape, QWidget* fenetre, const AncresDuTutoriel* ancres, QWidget* contenu);

// Removes the ring, if one is shown.
void retirerAnneau();

// The ring shown, or none.
[[nodiscard]] AnneauDeBarre* anneau();

} // namespace RepereDeBarre
