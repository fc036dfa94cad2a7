// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/TitresDerives.h"

#include "Metadata/EditorialPayload.h"
#include "Metadata/FormationDuTexte.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Models/Texte/CouperAuMot.h"
#include "Models/Texte/MotsCles.h"

namespace {

// The caption cut as the writer cuts a derived title, as it is and restricted to ASCII.
QStringList coupesDeLaLegende(const QString& legende)
{
    // The two forms are restricted and cut in the opposite order to titresDerives, which cuts
    // first. The place of the cut can differ, since "…" becomes three characters before the length
    // is counted.
    return {couperAuMot(legende, limiteDuTitreDerive),
        couperAuMot(restreindreCaracteres(legende, true, QString(), false), limiteDuTitreDerive)};
}

} // namespace

QSet<QString> titresDerives(const std::optional<EditorialPayload>& bloc, bool ascii)
{
    QSet<QString> titres;
    if (!bloc)
        return titres;
    QStringList legendes{bloc->captionEN, bloc->captionFR};
    if (bloc->autresLangues) {
        // A record without a caption adds an empty text, which the loop below skips.
        for (const auto& fiche : *bloc->autresLangues)
            legendes.push_back(fiche.legende.value_or(QString()));
    }
    for (const QString& legende : std::as_const(legendes)) {
        // The limit applies before the replacements, so "œ" turned into "oe" can make a title
        // longer than it. A Chinese caption under the ASCII rule gives an empty text, which enters
        // the set.
        if (!legende.isEmpty())
            titres.insert(restreindreCaracteres(couperAuMot(legende, limiteDuTitreDerive), ascii, QString(), false));
    }
    return titres;
}

bool titreDerive(const QString& titre, const std::optional<EditorialPayload>& bloc, const QStringList& legendes)
{
    if (titre.isEmpty())
        return false;
    if (bloc) {
        // Nothing here tells whether the title was written with the ASCII rule, so both forms are
        // tried.
        const QSet<QString> derives = titresDerives(bloc, false) + titresDerives(bloc, true);
        if (derives.contains(titre))
            return true;
        for (const QString& derive : derives) {
            if (memeMotCle(derive, titre))
                return true;
        }
    }
    const QString plie = plierMotCle(titre);
    for (const QString& legende : legendes) {
        if (legende.isEmpty())
            continue;
        for (const QString& coupe : coupesDeLaLegende(legende)) {
            const QString coupePliee = plierMotCle(coupe);
            // A cut can be empty, as with the ASCII form of a Chinese caption; it must not match a
            // title that also folds to nothing.
            if (!coupePliee.isEmpty() && coupePliee == plie)
                return true;
        }
    }
    return false;
}
