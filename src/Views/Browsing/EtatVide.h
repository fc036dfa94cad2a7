// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct LibraryFilter;

// What the grid shows when its list is empty: a symbol, a title and a line of detail, in the
// interface language.
struct EtatVide {
    QString symbole;
    QString titre;
    QString detail;

    friend bool operator==(const EtatVide&, const EtatVide&) = default;
};

// The empty state for the search text as applied and the filter (none counts as `all`): the search's
// own state whenever the text is not empty, whatever the filter.
[[nodiscard]] EtatVide etatVide(const std::optional<LibraryFilter>& filtre, const QString& debouncedSearch);
