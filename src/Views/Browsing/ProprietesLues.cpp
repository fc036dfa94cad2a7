// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ProprietesLues.h"

#include "Models/Vocabulaires/PorteeDeRecherche.h"
#include "Models/Vocabulaires/TriGrille.h"

using C = Photo::Cle;

// Each key's numeric value is the index of its bit, so the order of the keys does not matter and a
// repeated key changes nothing.
ProprietesChangees proprietes(std::initializer_list<Photo::Cle> cles)
{
    ProprietesChangees resultat;
    for (const Photo::Cle cle : cles)
        resultat.set(std::size_t(cle));
    return resultat;
}

// Must stay in step with what the search reads: a property read there but absent here could change
// without the list being made again.
ProprietesChangees proprietesDeLaRecherche(PorteeDeRecherche portee)
{
    switch (portee) {
    case PorteeDeRecherche::tout:
        return proprietes(
            {C::fileName, C::titre, C::titreFR, C::captionEN, C::captionFR, C::descriptionEN, C::descriptionFR,
                C::lieuPrecis, C::city, C::region, C::country, C::codePays, C::primaryCategory, C::secondaryCategory,
                C::pseudonym, C::fonctionAuteur, C::credit, C::source, C::copyright, C::evenement, C::genre,
                C::instructions, C::referenceTravail, C::redacteur, C::restrictions, C::contextNote, C::importBatchName,
                C::cameraModel, C::lensModel, C::tagsEN, C::tagsFR, C::autresLangues, C::personnes, C::etiquettes});
    case PorteeDeRecherche::nom: return proprietes({C::fileName});
    case PorteeDeRecherche::legende:
        // autresLangues belongs to this scope and to motsCles, so a change to it concerns both.
        return proprietes(
            {C::titre, C::titreFR, C::captionEN, C::captionFR, C::descriptionEN, C::descriptionFR, C::autresLangues});
    case PorteeDeRecherche::motsCles: return proprietes({C::tagsEN, C::tagsFR, C::autresLangues, C::etiquettes});
    case PorteeDeRecherche::lieu: return proprietes({C::lieuPrecis, C::city, C::region, C::country, C::codePays});
    }
    // Reached only by a value that no case names; the empty set then matches no change.
    return {};
}

ProprietesChangees proprietesDuTri(TriGrille tri)
{
    switch (tri) {
    case TriGrille::importe: return {};
    // fileName is in every set but that of importe: renaming a photo counts even when its date,
    // state or format stays the same.
    case TriGrille::prise: return proprietes({C::dateTaken, C::fileName});
    case TriGrille::nom: return proprietes({C::fileName});
    case TriGrille::etat: return proprietes({C::statusRaw, C::fileName});
    case TriGrille::format: return proprietes({C::isRaw, C::fileExtension, C::companionPath, C::fileName});
    }
    return {};
}

ProprietesChangees proprietesDesStatistiques()
{
    // Without fileName or the captions, an edit to those alone leaves the statistics as they are.
    return proprietes({C::statusRaw, C::city, C::region, C::country, C::dateTaken, C::dateIsUncertain, C::fileIsMissing,
        C::visageIdentifiable, C::plaqueIdentifiable, C::importBatchName});
}

ProprietesChangees proprietesDesTags()
{
    // tagsEN and tagsFR are left out: only etiquettes matters to these counts, unlike the motsCles
    // search.
    return proprietes({C::etiquettes});
}
