// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/RubriquesDeLaColonne.h"

#include "Models/Calculs/LibraryStats.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Turns library counts, tag counts and fold states into the flat, ordered list of lines the left
// column shows, and gives each line a string key. The builder goes through the sections in a fixed
// order, adding each header first and then, unless the section is folded, its rows; two small
// helpers fill in the entries. A key is made from the kind of line plus its title or its filter's
// description, so it stays the same when only the count or the fold state changes. Nothing is kept
// from one call to the next.
QString EntreeDeColonne::cle() const
{
    switch (genre) {
    case Genre::enTete: return u"rubrique:"_s + rubrique;
    case Genre::indication: return u"indication"_s;
    case Genre::ligne: break;
    }
    return u"ligne:"_s + filtre.description();
}

namespace {

// The header of a section: its French title, folded or not.
EntreeDeColonne enTeteDeRubrique(const QString& rubrique, bool replie)
{
    EntreeDeColonne entree;
    entree.genre = EntreeDeColonne::Genre::enTete;
    entree.rubrique = rubrique;
    entree.replie = replie;
    return entree;
}

EntreeDeColonne ligne(LibraryFilter filtre, qint64 compte)
{
    EntreeDeColonne entree;
    entree.filtre = std::move(filtre);
    entree.compte = compte;
    return entree;
}

} // namespace

QList<EntreeDeColonne> rubriquesDeLaColonne(const LibraryStats& stats, const QHash<QString, qint64>& comptesDesTags,
    const QStringList& tags, const ReplisDeLaColonne& replis)
{
    QList<EntreeDeColonne> entrees;
    entrees.append(ligne(LibraryFilter::all(), stats.total));

    entrees.append(enTeteDeRubrique(u"Avancement"_s, replis.avancement));
    if (!replis.avancement) {
        for (const PhotoStatus statut : Vocabulaire<PhotoStatus>::cas) {
            // A status absent from byStatus counts as 0 and still gets its row, so the section
            // keeps its shape; only erreur disappears at 0 and comes back at 1.
            const qint64 compte = stats.byStatus.value(rawValue(statut), 0);
            if (statut == PhotoStatus::exportPartiel || (statut == PhotoStatus::erreur && compte < 1))
                continue;
            entrees.append(ligne(LibraryFilter::status(statut), compte));
        }
    }

    entrees.append(enTeteDeRubrique(u"À vérifier"_s, replis.aCompleter));
    if (!replis.aCompleter) {
        entrees.append(ligne(LibraryFilter::missingLocation(), stats.missingLocation));
        entrees.append(ligne(LibraryFilter::missingDate(), stats.missingDate));
        entrees.append(ligne(LibraryFilter::visageIdentifiable(), stats.visages));
        entrees.append(ligne(LibraryFilter::plaqueIdentifiable(), stats.plaques));
        if (stats.missingFile >= 1)
            entrees.append(ligne(LibraryFilter::missingFile(), stats.missingFile));
    }

    entrees.append(enTeteDeRubrique(u"Tags"_s, replis.tags));
    if (!replis.tags) {
        if (tags.isEmpty()) {
            EntreeDeColonne indication;
            indication.genre = EntreeDeColonne::Genre::indication;
            entrees.append(indication);
        }
        // The list decides which tags get a row: a tag without a count shows 0, and a count whose
        // tag is not in the list is left out.
        for (const QString& tag : tags)
            entrees.append(ligne(LibraryFilter::etiquette(tag), comptesDesTags.value(tag, 0)));
    }

    if (!stats.batches.isEmpty()) {
        entrees.append(enTeteDeRubrique(u"Dossiers importés"_s, replis.lots));
        if (!replis.lots) {
            QStringList lots = stats.batches.keys();
            // The plain sort gives a fixed starting order whatever order keys() returns. The
            // second sort must stay stable, so that lots which lotAvant does not tell apart keep
            // that order.
            std::sort(lots.begin(), lots.end());
            std::stable_sort(lots.begin(), lots.end(), lotAvant);
            for (const QString& lot : lots)
                entrees.append(ligne(LibraryFilter::batch(lot), stats.batches.value(lot)));
        }
    }
    return entrees;
}
