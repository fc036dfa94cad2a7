// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/LangueCibleProposee.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"

#include <array>

// Proposes a target language by measuring how much text the photos hold in each one. Two tallies
// indexed by the language's enum value drive the choice: `presence` counts the photos with a
// non-empty record, `richesse` the filled fields. The best supplied candidate is taken as the
// source and the least filled of the others as the target.
MetadataLanguage langueDeLInterface(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return MetadataLanguage::francais;
    case LangueInterface::anglais: return MetadataLanguage::anglais;
    case LangueInterface::allemand: return MetadataLanguage::allemand;
    case LangueInterface::espagnol: return MetadataLanguage::espagnol;
    case LangueInterface::chinois: return MetadataLanguage::chinois;
    }
    return MetadataLanguage::anglais;
}

MetadataLanguage langueCibleProposee(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage parDefaut,
    LangueInterface interface, const QList<MetadataLanguage>& langues)
{
    constexpr auto toutes = Vocabulaire<MetadataLanguage>::cas;
    std::array<qint64, toutes.size()> presence{};
    std::array<qint64, toutes.size()> richesse{};
    for (const auto& photo : photos) {
        const auto fiches = photo->fiches();
        for (auto it = fiches.cbegin(); it != fiches.cend(); ++it) {
            const FicheDeLangue& fiche = it.value();
            const auto i = std::size_t(it.key());
            if (!fiche.estVide())
                ++presence[i];
            // Adds 0 to 3 for each photo and language.
            richesse[i] += int(!fiche.titre.isEmpty()) + int(!fiche.legende.isEmpty()) + int(!fiche.motsCles.isEmpty());
        }
    }

    const MetadataLanguage deLInterface = langueDeLInterface(interface);
    QList<MetadataLanguage> candidats;
    const auto envisager = [&](MetadataLanguage langue, bool premiere) {
        if (candidats.contains(langue) || !langues.contains(langue))
            return;
        if (premiere || presence[std::size_t(langue)] > 0)
            candidats.append(langue);
    };
    envisager(deLInterface, true);
    envisager(parDefaut, true);
    // The first two languages come round again here, but envisager drops duplicates.
    for (const MetadataLanguage langue : toutes)
        envisager(langue, langue == deLInterface || langue == parDefaut);

    // The source, in declaration order.
    std::optional<MetadataLanguage> source;
    // Goes through the declaration order and not `candidats`, so a tie does not depend on the
    // interface's language. Without photos, the first candidate declared is the source.
    for (const MetadataLanguage langue : toutes) {
        if (!candidats.contains(langue))
            continue;
        const auto i = std::size_t(langue);
        if (!source || presence[i] > presence[std::size_t(*source)]
            || (presence[i] == presence[std::size_t(*source)] && richesse[i] > richesse[std::size_t(*source)]))
            source = langue;
    }

    std::optional<MetadataLanguage> cible;
    // Here a tie goes to the earliest candidate, so the interface's language comes first, then the
    // default. With 30 fields filled in French, 4 in English and 2 in Spanish, and French in the
    // most photos, the source is French and the target Spanish.
    for (const MetadataLanguage langue : candidats) {
        if (langue == source)
            continue;
        const auto i = std::size_t(langue);
        if (!cible || richesse[i] < richesse[std::size_t(*cible)]
            || (richesse[i] == richesse[std::size_t(*cible)] && presence[i] < presence[std::size_t(*cible)]))
            cible = langue;
    }
    if (cible)
        return *cible;
    // Also reached with no candidate at all: the empty source differs from anglais, so the result
    // is anglais, even if `langues` lacks it.
    return source == MetadataLanguage::anglais ? MetadataLanguage::francais : MetadataLanguage::anglais;
}
