// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/FusionDeMotsCles.h"

#include "Metadata/RestrictionDesCaracteres.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QSet>

#include <algorithm>

namespace {

// Qt's simple case-insensitive comparison, not the folding of contientSansCasse.
bool contientSansCasseSimple(const QStringList& liste, const QString& motCle)
{
    return liste.contains(motCle, Qt::CaseInsensitive);
}

} // namespace

QStringList motsClesDeLaLangue(const Photo& photo, MetadataLanguage langue)
{
    // Without a default case, compilers can warn when a new language is not handled; the return
    // below covers values outside the enumeration.
    switch (langue) {
    case MetadataLanguage::anglais: return photo.tagsEN();
    case MetadataLanguage::francais: return photo.tagsFR();
    case MetadataLanguage::allemand: return photo.motsClesAllemand();
    case MetadataLanguage::espagnol: return photo.motsClesEspagnol();
    case MetadataLanguage::chinois: return photo.motsClesChinois();
    }
    return {};
}

void ecrireLesMotsClesDeLaLangue(Photo& photo, MetadataLanguage langue, const QStringList& motsCles)
{
    switch (langue) {
    case MetadataLanguage::anglais: photo.setTagsEN(motsCles); break;
    case MetadataLanguage::francais: photo.setTagsFR(motsCles); break;
    case MetadataLanguage::allemand: photo.setMotsClesAllemand(motsCles); break;
    case MetadataLanguage::espagnol: photo.setMotsClesEspagnol(motsCles); break;
    case MetadataLanguage::chinois: photo.setMotsClesChinois(motsCles); break;
    }
}

void fusionnerMotsCles(Photo& photo, const QStringList& proposes, MetadataLanguage langue, bool remplacer,
    qsizetype plafond, bool ascii, const QString& interdits)
{
    const QStringList actuels = motsClesDeLaLangue(photo, langue);
    QStringList gardes;
    // Manual keywords come first and so survive as the spelling kept when an imported one differs
    // only by case.
    for (const QString& protege : photo.manualTags() + photo.importedTags()) {
        if (contientSansCasseSimple(actuels, protege))
            gardes.push_back(protege);
    }
    const QStringList nettoyes = restreindreMotsCles(proposes, ascii, interdits);

    // If the character rules leave nothing of the proposal, the call acts as a plain merge, so a
    // replacement cannot empty the list of its protected keywords.
    if (remplacer && !nettoyes.isEmpty()) {
        QStringList ailleurs;
        for (const MetadataLanguage autre : autres(langue))
            ailleurs += motsClesDeLaLangue(photo, autre);
        QStringList propres;
        // Only keywords absent from the other languages lose protection: "sea" held in English
        // alone does, while "Paris" also held in French stays protected.
        for (const QString& motCle : actuels) {
            if (!contientSansCasseSimple(ailleurs, motCle))
                propres.push_back(motCle);
        }
        photo.setManualTags(absentsDe(photo.manualTags(), propres, contientSansCasseSimple));
        photo.setImportedTags(absentsDe(photo.importedTags(), propres, contientSansCasseSimple));
        // Emptied so that the proposal alone is written, and so that the old protected keywords no
        // longer raise the limit.
        gardes.clear();
    }

    QStringList fusion;
    for (const QString& motCle : gardes + nettoyes) {
        if (!motCle.isEmpty() && !contientSansCasseSimple(fusion, motCle))
            fusion.push_back(motCle);
    }
    // A keyword that is both manual and imported is in gardes twice; lower-casing counts it once.
    QSet<QString> gardesDistincts;
    for (const QString& motCle : gardes)
        gardesDistincts.insert(motCle.toLower());
    // With a ceiling of 5 and 7 distinct protected keywords, the limit is 7 and no proposal fits.
    // With a ceiling of 10 and 3 protected, up to 7 proposals follow.
    const qsizetype limite = std::max(plafond, qsizetype(gardesDistincts.size()));
    ecrireLesMotsClesDeLaLangue(photo, langue, fusion.mid(0, limite));
}
