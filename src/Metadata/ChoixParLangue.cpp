// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/ChoixParLangue.h"

#include "Metadata/FormationDuTexte.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "Models/Texte/CouperAuMot.h"

#include <algorithm>
#include <optional>

namespace {

// Chooses the one text, title or keyword list written where a property holds a single language.
// Each choice makes its own walk over jeu.ordreDesLangues(), so a file's title, description and
// keywords may come from different languages. Blankness is judged on the prepared text, not on the
// sheet's raw one: a text that the rules reduce to spaces gives way to the next language. A
// language without a sheet reads as a default one, so lookups need no check. premierTitre serves
// both texteDuTitre and titreChoisi, which keeps them agreed on the language.
bool estVide(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

// A language's title as it would be written, before the cut: its own title, or its caption cut
// for a derived title; prepared.
QString titreDe(const FicheDeLangue& fiche, const ReglesDeTexte& regles)
{
    // The cut comes before preparation, so the limit counts the characters of the caption as
    // typed.
    const QString source = fiche.titre.isEmpty() ? couperAuMot(fiche.legende, limiteDuTitreDerive) : fiche.titre;
    return preparerTexte(source, regles);
}

// The first language, in the set's order, that gives a title, with that title.
std::optional<std::pair<MetadataLanguage, QString>> premierTitre(
    const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles)
{
    for (const MetadataLanguage langue : jeu.ordreDesLangues()) {
        QString titre = titreDe(fiches.value(langue), regles);
        if (!estVide(titre))
            return std::pair{langue, std::move(titre)};
    }
    return std::nullopt;
}

} // namespace

QStringList motsClesDe(MetadataLanguage langue, const FichesParLangue& fiches)
{
    return fiches.value(langue).motsCles;
}

QString texteDuTitre(const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles)
{
    const auto premier = premierTitre(fiches, jeu, regles);
    // Cut only after the language is settled; the cut plays no part in the choice.
    return premier ? couperTexte(premier->second, limiteDuTitreEcrit) : QString();
}

bool titreChoisi(const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles)
{
    // These titles count wherever their language stands in the order, even when a German caption
    // ahead of them supplies the written title.
    if (!fiches.value(MetadataLanguage::anglais).titre.isEmpty()
        || !fiches.value(MetadataLanguage::francais).titre.isEmpty())
        return true;
    const auto premier = premierTitre(fiches, jeu, regles);
    // Past the test above, English and French have no title of their own, so a title coming from
    // them was derived from the caption.
    if (!premier || premier->first == MetadataLanguage::anglais || premier->first == MetadataLanguage::francais)
        return false;
    return !fiches.value(premier->first).titre.isEmpty();
}

QString descriptionChoisie(const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles)
{
    for (const MetadataLanguage langue : jeu.ordreDesLangues()) {
        QString description = preparerTexte(fiches.value(langue).legende, regles);
        if (!estVide(description))
            return description;
    }
    return {};
}

QStringList motsClesChoisis(const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles)
{
    for (const MetadataLanguage langue : jeu.ordreDesLangues()) {
        QStringList motsCles = motsClesAEcrire(motsClesDe(langue, fiches), regles);
        // One keyword that is not blank is enough, and the list is then returned whole; lists of
        // different languages are never merged.
        if (std::any_of(motsCles.cbegin(), motsCles.cend(), [](const QString& motCle) { return !estVide(motCle); }))
            return motsCles;
    }
    return {};
}
