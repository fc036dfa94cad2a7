// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Calculs/BatchValues.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"

// Computes, compares and applies keyword changes. A change is two list differences, additions and
// removals, and appliquerChangement replays it on any list, removals first. Both the merging of
// added tags and the update of a photo's hand-entered keywords go through that function, so they
// share one matching rule. The update reads the photo's sheets, so these must already hold their
// new keywords.
ChangementDeMotsCles ChangementDeMotsCles::entre(const QStringList& avant, const QStringList& apres)
{
    return {absentsDe(apres, avant), absentsDe(avant, apres)};
}

bool operator==(const ChangementDeMotsCles& a, const ChangementDeMotsCles& b)
{
    return memeListe(a.ajouts, b.ajouts) && memeListe(a.retraits, b.retraits);
}

bool operator==(const DescriptionDuLot& a, const DescriptionDuLot& b)
{
    const auto memeOptionnel = [](const std::optional<QString>& x, const std::optional<QString>& y) {
        // An absent text and a present empty one differ. The texts are read only when both are
        // present.
        return x.has_value() == y.has_value() && (!x || memeTexte(*x, *y));
    };
    return memeOptionnel(a.titre, b.titre) && memeOptionnel(a.legende, b.legende) && a.motsCles == b.motsCles;
}

QStringList appliquerChangement(const QStringList& liste, const QStringList& ajouts, const QStringList& retraits)
{
    QStringList resultat;
    for (const QString& element : liste) {
        if (!contientSansCasse(retraits, element))
            resultat.append(element);
    }
    for (const QString& ajout : ajouts) {
        // The test runs against the result being built, so repeats among the additions collapse
        // too. From "paris", "Lyon", removing "Paris" and adding "PARIS" gives "Lyon", "PARIS".
        if (!contientSansCasse(resultat, ajout))
            resultat.append(ajout);
    }
    return resultat;
}

QStringList BatchValues::fusionnerAjouts(const QStringList& liste, const QStringList& ajoutsNettoyes) const
{
    if (replaceTags)
        return ajoutsNettoyes;
    return appliquerChangement(liste, ajoutsNettoyes, {});
}

void updateManualTags(Photo& photo, const QStringList& ajouts, const QStringList& retraits)
{
    if (ajouts.isEmpty() && retraits.isEmpty())
        return;
    // Every keyword of the five languages as they are now (fiches() reads the shared sheets once).
    QStringList tousLesMotsCles;
    for (const FicheDeLangue& fiche : photo.fiches())
        tousLesMotsCles += fiche.motsCles;
    QStringList retraitsGardes;
    for (const QString& retrait : retraits) {
        // A removal survives only if no language lists the keyword any more: "chat" dropped from
        // French but still in another sheet remains hand-entered.
        if (!contientSansCasse(tousLesMotsCles, retrait))
            retraitsGardes.append(retrait);
    }
    photo.setManualTags(appliquerChangement(photo.manualTags(), ajouts, retraitsGardes));
}
