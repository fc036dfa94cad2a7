// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PageLegale.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The contents of the three legal pages. They exist in French and in English only: the French
// text when the interface is French, the English one for every other language, read each time a
// page is built. Titles, labels, the note and the date line pass through `traduire`.
namespace PagesLegales {

// One titled paragraph; a text may hold line breaks and bullet lines beginning "• ".
struct Section {
    QString titre;
    QString texte;
    friend bool operator==(const Section&, const Section&) = default;
};

// The pages in their order.
[[nodiscard]] const QList<PageLegale>& toutes();
// "mentions", "cgv", "confidentialite".
[[nodiscard]] QString rawValue(PageLegale page);

// The sheet's title, translated.
[[nodiscard]] QString titre(PageLegale page);
// The link's long and short labels, translated.
[[nodiscard]] QString libelleLong(PageLegale page);
[[nodiscard]] QString libelleCourt(PageLegale page);

// The page's sections in the interface's language; the legal notices end with the open-source
// notices (logicielsLibres).
[[nodiscard]] QList<Section> sections(PageLegale page);
// The static sections of a page in one language, without the open-source notices.
[[nodiscard]] QList<Section> sectionsFixes(PageLegale page, bool enFrancais);
// The open-source notices: the list of the libraries the program is built on, then one section
// per licence text ("Licence — " and the libraries it covers).
[[nodiscard]] QList<Section> logicielsLibres(bool enFrancais);

// The version date of the French pages and of the English ones.
[[nodiscard]] QDate dateDesPagesFrancaises();
[[nodiscard]] QDate dateDesPagesAnglaises();
// The version date of the pages of the interface's language, long style, in its locale.
[[nodiscard]] QString dateDeVersion();
// "Version du %@" filled with dateDeVersion, translated.
[[nodiscard]] QString ligneDeVersion();
// The note shown above the English pages for German, Spanish and Chinese; none in French and
// English.
[[nodiscard]] std::optional<QString> noteDesLangues();

} // namespace PagesLegales
