// SPDX-License-Identifier: GPL-3.0-or-later
// The context of one photo, as the analysis run fills it.
#include "Service/AnalysisContext.h"

#include "Models/Formats/FormateurDeDate.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Runs/CategoriesProposees.h"

using namespace Qt::StringLiterals;

namespace {

// The date as the service reads it: a long date without time, in French, made once per process.
const FormateurDeDate& formateurDeDateLongue()
{
    static const FormateurDeDate formateur(StyleDeDate::long_, StyleDeDate::aucun, LangueInterface::francais);
    return formateur;
}

// The shape's name as the service reads it, in French whatever the interface language.
QString nomDeLOrientation(PhotoOrientation orientation)
{
    switch (orientation) {
    case PhotoOrientation::paysage: return u"Paysage"_s;
    case PhotoOrientation::portrait: return u"Portrait"_s;
    case PhotoOrientation::panoramique: return u"Panoramique"_s;
    case PhotoOrientation::carre: return u"Carré"_s;
    }
    return u"Paysage"_s;
}

// The photo's category as a category line when it is a topic code, else its text as it stands.
QString categorieImposee(const QString& categorie)
{
    const auto sujet = MediaTopics::parCode().constFind(categorie);
    if (sujet == MediaTopics::parCode().cend())
        return categorie;
    return categorie + u' ' + sujet->en.toString();
}

} // namespace

AnalysisContext AnalysisContext::pour(
    const Photo& photo, const AppSettings& reglages, MetadataLanguage langue, bool remplacer)
{
    AnalysisContext contexte;
    contexte.language = code(langue);
    contexte.captionMaxChars = reglages.captionMaxChars();
    contexte.targetTagCount = reglages.targetTagCount();
    contexte.extraInstructions = reglages.extraInstructions();
    contexte.categories = categoriesProposees();
    if (const auto date = photo.dateTaken(); date && !photo.dateIsUncertain())
        contexte.dateText = formateurDeDateLongue().texte(*date);
    contexte.location = photo.locationText();
    contexte.city = photo.city();
    contexte.region = photo.region();
    contexte.country = photo.country();
    contexte.countryCode = photo.codePays();
    contexte.contextNote = photo.contextNote();
    contexte.lieuARevoir = lieuARevoirPour(photo, remplacer);
    if (!remplacer) {
        contexte.imposedCategory = categorieImposee(photo.primaryCategory());
        contexte.existingTags = photo.fiche(langue).motsCles;
    }
    contexte.orientation = nomDeLOrientation(photo.orientation());
    return contexte;
}

bool AnalysisContext::lieuARevoirPour(const Photo& photo, bool remplacer)
{
    return remplacer && photo.hasLocation() && !photo.hasCoordinates() && !photo.contextNote().trimmed().isEmpty();
}
