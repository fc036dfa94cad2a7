// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/ReconnaissancesPrealables.h"

#include "Models/Langues/LangueDuTexte.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/MotsCles.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

// Reads all the rows in one go, then fills the two tables of answers and one set of photos for
// each pass asked. When no pass is asked the store is not read at all.
ReconnaissancesPrealables ReconnaissancesPrealables::preparer(ModelContainer& conteneur, Passes passes)
{
    ReconnaissancesPrealables connues;
    if (!passes.passe167 && !passes.passe17 && !passes.passe183)
        return connues;
    // Declared outside the try block so that the rows outlive the context, which is dropped as
    // soon as they are read.
    QList<QList<QVariant>> lignes;
    try {
        const std::unique_ptr<ModelContext> contexte = conteneur.nouveauContexte();
        // The order matters: the rows are read below by position, from 0 for importedTags to 7 for
        // tagsFR, with the identifier at 5.
        lignes = contexte->fetchValues<Photo>({u"importedTags"_s, u"captionEN"_s, u"titre"_s, u"captionFR"_s,
            u"titreFR"_s, u"identifier"_s, u"tagsEN"_s, u"tagsFR"_s});
    } catch (const ErreurDeStockage&) {
        return connues;
    }
    // Recognises a text on its first appearance and finds it in the table afterwards; an empty
    // answer is kept as well.
    const auto langue = [&](const QString& texte) {
        auto trouvee = connues.langues.constFind(texte);
        if (trouvee == connues.langues.cend())
            trouvee = connues.langues.insert(texte, LangueDuTexte::langue(texte));
        return *trouvee;
    };
    const auto etranger = [&](const QString& texte) {
        auto trouve = connues.etrangers.constFind(texte);
        if (trouve == connues.etrangers.cend())
            trouve = connues.etrangers.insert(texte, LangueDuTexte::sembleEtranger(texte));
        return *trouve;
    };
    // The sets are created only once the read has succeeded. An empty set thus means that no photo
    // qualifies, and a missing one that the question was not asked or could not be answered.
    if (passes.passe183)
        connues.doublons.emplace();
    if (passes.passe167)
        connues.candidates167_.emplace();
    if (passes.passe17)
        connues.candidates17_.emplace();
    for (const QList<QVariant>& ligne : std::as_const(lignes)) {
        const QString legende = ligne.value(1).toString();
        const QString titre = ligne.value(2).toString();
        const QStringList lus = ligne.value(0).toStringList();
        if (passes.passe167) {
            bool candidate = !lus.isEmpty() && langue(lus.join(u", "_s)) == MetadataLanguage::francais;
            // The call to langue() stands left of the `||` on purpose: with `candidate` first, a
            // photo already chosen for its keywords would skip its caption, and that answer would
            // be missing from the table when the pass asks for it.
            if (ligne.value(3).toString().isEmpty())
                candidate = langue(legende) == MetadataLanguage::francais || candidate;
            if (ligne.value(4).toString().isEmpty())
                candidate = langue(titre) == MetadataLanguage::francais || candidate;
            if (candidate)
                connues.candidates167_->insert(ligne.value(5).toUuid());
        }
        if (passes.passe17 && candidate17(legende, titre, ligne.value(6).toStringList(), lus, etranger))
            connues.candidates17_->insert(ligne.value(5).toUuid());
        if (passes.passe183
            && doubleDeLangue(legende, ligne.value(3).toString(), titre, ligne.value(4).toString(),
                ligne.value(6).toStringList(), ligne.value(7).toStringList()))
            connues.doublons->insert(ligne.value(5).toUuid());
    }
    return connues;
}

bool ReconnaissancesPrealables::doubleDeLangue(const QString& legende, const QString& legendeFR, const QString& titre,
    const QString& titreFR, const QStringList& motsCles, const QStringList& motsClesFR)
{
    return memeMotCle(legende, legendeFR) || memeMotCle(titre, titreFR) || memesMotsCles(motsCles, motsClesFR);
}

bool ReconnaissancesPrealables::candidate17(const QString& legende, const QString& titre, const QStringList& motsCles,
    const QStringList& lus, const std::function<bool(const QString&)>& etranger)
{
    // ranger() moves only keywords that are still among the English ones, so an empty English list
    // leaves nothing to move whatever the file held.
    const bool motsClesChinoisLus
        = !motsCles.isEmpty() && std::any_of(lus.cbegin(), lus.cend(), LangueDuTexte::contientDesIdeogrammes);
    return etranger(legende) || etranger(titre) || motsClesChinoisLus;
}

// A text not in the table is recognised on the spot and not added, as the tables are filled only
// by preparer().
std::optional<MetadataLanguage> ReconnaissancesPrealables::langue(const QString& texte) const
{
    const auto trouvee = langues.constFind(texte);
    return trouvee != langues.cend() ? *trouvee : LangueDuTexte::langue(texte);
}

bool ReconnaissancesPrealables::sembleEtranger(const QString& texte) const
{
    const auto trouvee = etrangers.constFind(texte);
    return trouvee != etrangers.cend() ? *trouvee : LangueDuTexte::sembleEtranger(texte);
}
