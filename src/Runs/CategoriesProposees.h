// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The category lines offered to the service: one per first-level media topic, in ascending code
// order, each the topic's code, one space and its English label as the table stores it
// ("medtop:01000000 arts, culture, entertainment and media"). Built once per process.
[[nodiscard]] const QStringList& categoriesProposees();

// The first line of `liste` that a free category text names, trying the whole list with one rule
// before the next: the same text ignoring case; a line inside the text or the text inside a line
// (lower-cased); a line sharing with the text one word of letters longer than three characters.
// Empty when the trimmed text is empty, names no line, or is a bare "medtop:" code that is not a
// topic of the table (its word "medtop" would match every line).
[[nodiscard]] QString categorieDansLaListe(const QString& texte, const QStringList& liste);
