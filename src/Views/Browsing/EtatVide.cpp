// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/EtatVide.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Browsing/LibraryFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Translates the title and the detail here, so callers pass the source strings untranslated; the
// symbol is an identifier and goes through as it is.
EtatVide traduit(const QString& symbole, const QString& titre, const QString& detail)
{
    return {symbole, traduire(titre), traduire(detail)};
}

} // namespace

// The search text is tested first, then the filter's case picks the text, and `status` goes one
// level deeper by photo status. For instance, a search for "mer" under a `batch` filter gives the
// search's text, while an empty search with no filter gives the text of `all`.
EtatVide etatVide(const std::optional<LibraryFilter>& filtre, const QString& debouncedSearch)
{
    // Only emptiness is tested: a text made of blanks still counts as a search. The title quotes
    // the text, so this branch formats it instead of going through `traduit`.
    if (!debouncedSearch.isEmpty())
        return {u"magnifyingglass"_s, formaterTraduit(u"Aucun résultat pour « %@ »"_s, {debouncedSearch}),
            traduire(
                u"La recherche porte sur le nom de fichier, la légende, le lieu et les mots-clés des photos de cette rubrique."_s)};
    using Cas = LibraryFilter::Cas;
    const LibraryFilter f = filtre.value_or(LibraryFilter::all());
    const auto analyser = u"Sélectionnez des photos et cliquez sur Analyser."_s;
    // There is no default label, so a compiler that warns about unhandled enumerators points at a
    // case added without its text.
    switch (f.cas) {
    case Cas::all:
        return traduit(u"photo.on.rectangle.angled"_s, u"Aucune photo"_s,
            u"Importez des photos, ou déposez-les dans la fenêtre."_s);
    case Cas::status:
        switch (f.statut) {
        case PhotoStatus::aTraiter:
            return traduit(
                u"checkmark.circle"_s, u"Rien à traiter"_s, u"Toutes les photos ont une légende et des mots-clés."_s);
        case PhotoStatus::enAnalyse: return traduit(u"sparkles"_s, u"Aucune analyse en cours"_s, analyser);
        case PhotoStatus::pret: return traduit(u"sparkles"_s, u"Aucune photo analysée"_s, analyser);
        case PhotoStatus::exportPartiel:
        case PhotoStatus::exporte:
            return traduit(u"square.and.arrow.up"_s, u"Aucune photo exportée"_s,
                u"Exporter écrit les métadonnées dans les fichiers, ou dans des copies."_s);
        case PhotoStatus::erreur:
            return traduit(u"checkmark.circle"_s, u"Aucune erreur"_s, u"Toutes les analyses ont abouti."_s);
        }
        // Reached only when the status matches none of the labels above, since those all return.
        break;
    case Cas::batch:
        return traduit(u"folder"_s, u"Lot vide"_s, u"Les photos de ce lot ont été retirées de la bibliothèque."_s);
    case Cas::etiquette:
        return traduit(u"tag"_s, u"Aucune photo dans ce tag"_s,
            u"Glissez des photos sur le tag, dans la colonne de gauche, pour les y ranger."_s);
    case Cas::missingLocation:
        return traduit(u"mappin.and.ellipse"_s, u"Aucune photo sans lieu"_s,
            u"Toutes les photos ont une ville, une région ou un pays."_s);
    case Cas::missingDate:
        return traduit(
            u"calendar"_s, u"Aucune photo sans date"_s, u"Toutes les photos ont une date de prise de vue sûre."_s);
    case Cas::missingFile:
        return traduit(
            u"checkmark.circle"_s, u"Aucun fichier introuvable"_s, u"Tous les originaux sont à leur place."_s);
    case Cas::visageIdentifiable:
        return traduit(u"person.crop.square"_s, u"Aucun visage signalé"_s,
            u"L'analyse signale ici les photos où une personne est reconnaissable."_s);
    case Cas::plaqueIdentifiable:
        return traduit(u"car"_s, u"Aucune plaque signalée"_s,
            u"L'analyse signale ici les photos où une plaque d'immatriculation se lit."_s);
    }
    // The listed cases return, so control gets here only with a value outside them. That asserts
    // in a debug build and is undefined behaviour in a release one: a new case needs its own
    // return.
    Q_UNREACHABLE();
    return {};
}
