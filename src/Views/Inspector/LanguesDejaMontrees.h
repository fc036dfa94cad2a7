// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QList>
#include <QSet>
#include <QUuid>

// An inspector's memory of the languages it has shown for the photos on screen, so that a
// language does not vanish while the user empties its fields. Starts with both sets empty.
struct LanguesDejaMontrees {
    // What is on screen: the photos and the languages shown, in display order.
    struct Moment {
        QSet<QUuid> cible;
        QList<MetadataLanguage> langues;
        friend bool operator==(const Moment&, const Moment&) = default;
    };

    // The photos the memory belongs to, and the languages already shown for them.
    QSet<QUuid> pour;
    QSet<MetadataLanguage> langues;

    // Replaces the memory with the moment on screen.
    void retenir(const Moment& moment);
    // The remembered languages when the memory belongs to exactly these photos, else none.
    [[nodiscard]] QSet<MetadataLanguage> languesPour(const QSet<QUuid>& photos) const;

    friend bool operator==(const LanguesDejaMontrees&, const LanguesDejaMontrees&) = default;
};
