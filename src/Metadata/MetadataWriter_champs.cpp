// SPDX-License-Identifier: GPL-3.0-or-later
// The values both roads of the writer share, and the application's own old values it withdraws.
#include "Metadata/MetadataWriter.h"

#include "Metadata/EditorialPayload.h"
#include "Metadata/FormationDuTexte.h"
#include "Metadata/ValeursEcrites.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "Models/Texte/Caracteres.h"
#include "Models/Vocabulaires/DigitalSourceType.h"

using namespace Qt::StringLiterals;

namespace MetadataWriter {

namespace {

// Gathers the photo's simple fields for writing, and lists the old values to take out of the file.
// Both functions act on a field only when it is ticked, so an unticked one is neither filled nor
// withdrawn. They complement each other: champsSimples sets a release only when it is granted, and
// valeursARetirer handles one that was granted in the earlier record and no longer is. Usage terms
// need the same care, because they can also end up in the instructions.
bool coche(const JeuDeChamps& jeu, ChampXMP champ)
{
    return jeu.noms.contains(rawValue(champ));
}

// The media-topic term of a code the table knows.
std::optional<XMPSidecar::TermeCV> termeMediaTopic(const QString& code)
{
    const auto sujet = MediaTopics::parCode().constFind(code);
    if (code.isEmpty() || sujet == MediaTopics::parCode().cend())
        return std::nullopt;
    // The code's prefix gives way to the vocabulary's address, so "medtop:01000000" ends as
    // "mediatopic/01000000". The cut relies on the table's keys carrying that prefix.
    static const qsizetype prefixe = u"medtop:"_s.size();
    return XMPSidecar::TermeCV{vocabulaireMediaTopics, vocabulaireMediaTopics + code.sliced(prefixe),
        premiereLettreEnMajuscule(sujet->en.toString())};
}

QSet<QString> ensemble(const QStringList& textes)
{
    return {textes.cbegin(), textes.cend()};
}

} // namespace

XMPSidecar::Fields champsSimples(const Photo& photo, const JeuDeChamps& jeu, const ReglesDeTexte& regles)
{
    XMPSidecar::Fields champs;
    if (coche(jeu, ChampXMP::source))
        champs.source = preparerTexte(photo.source(), regles);
    // A code is not prose: it skips the text rules and is upper-cased whatever they say.
    if (coche(jeu, ChampXMP::codePays))
        champs.codePays = sansCaracteresDeControle(photo.codePays(), Lignes::une).trimmed().toUpper();
    if (coche(jeu, ChampXMP::genre))
        champs.genre = preparerTexte(photo.genre(), regles);
    if (coche(jeu, ChampXMP::conditions)) {
        const QString instructions = photo.instructions();
        // Blank instructions are replaced by the usage terms, which is why valeursARetirer also
        // has to look for old terms under the instructions.
        champs.instructions
            = preparerTexte(instructions.trimmed().isEmpty() ? conditionsDUtilisation(photo) : instructions, regles);
    }
    if (coche(jeu, ChampXMP::categorie)) {
        champs.categorie = preparerTexte(MediaTopics::libelleAnglais(photo.primaryCategory()), regles);
        // Both terms depend on the category's tick alone, the primary one first; the supplemental
        // category's own tick governs only its label below.
        for (const QString& code : {photo.primaryCategory(), photo.secondaryCategory()}) {
            if (auto terme = termeMediaTopic(code))
                champs.termesMediaTopics.append(std::move(*terme));
        }
    }
    if (coche(jeu, ChampXMP::categoriesSupp) && !photo.secondaryCategory().isEmpty())
        champs.categoriesSupp = {preparerTexte(MediaTopics::libelleAnglais(photo.secondaryCategory()), regles)};
    if (coche(jeu, ChampXMP::sourceNumerique)) {
        // An unknown stored value leaves the field unset.
        if (const auto type = depuisRawValue<DigitalSourceType>(photo.sourceNumerique()))
            champs.sourceNumerique = uri(*type);
    }
    if (coche(jeu, ChampXMP::autorisationModele) && photo.modelRelease())
        champs.autorisationModele = modeleAccorde;
    if (coche(jeu, ChampXMP::autorisationPropriete) && photo.propertyRelease())
        champs.autorisationPropriete = proprieteAccordee;
    return champs;
}

QMap<QString, QSet<QString>> valeursARetirer(const std::optional<EditorialPayload>& precedent, const Photo& photo,
    const JeuDeChamps& jeu, const ReglesDeTexte& regles, const QStringList& modeles, const QStringList& proprietes)
{
    QMap<QString, QSet<QString>> retraits;
    if (!precedent)
        return retraits;
    // Without the earlier grant in the record, a status found in the file is not the application's
    // own and is left alone.
    if (coche(jeu, ChampXMP::autorisationModele) && precedent->modelRelease && !photo.modelRelease())
        retraits.insert(rawValue(ChampXMP::autorisationModele), ensemble(modeles));
    if (coche(jeu, ChampXMP::autorisationPropriete) && precedent->propertyRelease && !photo.propertyRelease())
        retraits.insert(rawValue(ChampXMP::autorisationPropriete), ensemble(proprietes));
    if (coche(jeu, ChampXMP::conditions)) {
        const QString ancien = conditionsDUtilisation(*precedent);
        // Unchanged terms are not withdrawn, since they still hold. Terms that are now empty count
        // as changed, so the old ones go.
        if (!ancien.isEmpty() && ancien != conditionsDUtilisation(photo)) {
            // The old terms are listed both raw and as preparerTexte forms them under the present
            // rules, because a value in the file may differ from the raw text by its restricted
            // characters or its letter case.
            const QSet<QString> textes{ancien, preparerTexte(ancien, regles)};
            retraits.insert(rawValue(ChampXMP::conditions), textes);
            retraits.insert(u"photoshop:Instructions"_s, textes);
        }
    }
    return retraits;
}

} // namespace MetadataWriter
