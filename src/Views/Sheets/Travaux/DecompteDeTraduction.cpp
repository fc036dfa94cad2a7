// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/DecompteDeTraduction.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Runs/PlanDeTraduction.h"
#include "Views/Inspector/LanguesAffichees.h"

// Sorts photos by what a translation into one language would do with them, and settles which
// language that is. The sorting asks PlanDeTraduction about each photo and keeps the photos
// themselves only for the group to translate; the others are just counted. cibleEffective gives a
// language that suits the served list, and traductionEnAttenteDeLOffre tells when that list may
// still change the answer.
DecompteDeTraduction DecompteDeTraduction::de(
    const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage cible, const QList<MetadataLanguage>& servies)
{
    DecompteDeTraduction decompte;
    for (const auto& photo : photos) {
        const FichesDUnePhoto fiches = fichesDe(*photo);
        const PlanDeTraduction plan = PlanDeTraduction::pour(fiches, cible, servies);
        // The order of the tests decides the group. Text in languages not served is looked for
        // before the target-only case, and vides takes what no other test claimed.
        if (plan.aTraduire() != nullptr)
            decompte.aTraduire.append(photo);
        else if (std::holds_alternative<PlanDeTraduction::DejaTraduite>(plan.cas))
            ++decompte.deja;
        else if (aDuTexteNonServi(fiches, cible, servies))
            ++decompte.nonServies;
        else if (std::holds_alternative<PlanDeTraduction::SeulementDansLaCible>(plan.cas))
            ++decompte.inverses;
        else
            ++decompte.vides;
    }
    return decompte;
}

MetadataLanguage cibleEffective(std::optional<MetadataLanguage> cible, std::optional<MetadataLanguage> proposee,
    const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage parDefaut, LangueInterface interface,
    const QList<MetadataLanguage>& servies)
{
    const QList<MetadataLanguage> toutes = toutesLesLangues();
    // An explicit choice skips the proposal; otherwise value_or computes a fresh one even when
    // proposee is set, since its argument is evaluated first.
    const MetadataLanguage voulue
        = cible ? *cible : proposee.value_or(langueCibleProposee(photos, parDefaut, interface, toutes));
    if (servies.contains(voulue))
        return voulue;
    return langueCibleProposee(photos, siDisponible(parDefaut, servies), interface, servies);
}

bool traductionEnAttenteDeLOffre(bool annonceEnLecture, std::optional<MetadataLanguage> cible,
    std::optional<MetadataLanguage> proposee, const QList<MetadataLanguage>& servies)
{
    // Without a proposal there is nothing to wait for.
    return annonceEnLecture && !cible && proposee && !servies.contains(*proposee);
}
