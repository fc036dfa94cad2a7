// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/ChoixDeLAnalyse.h"

#include "Library/Photos/CompletudeDesChamps.h"
#include "Models/Records/Photo.h"

#include <QSet>

namespace ChoixDeLAnalyse {

// Works out which photos an analysis would send, in which language and with which context, and
// whether it may start. The functions keep no state: the language from langueEffective feeds the
// sort in trier, and the offer test of enAttenteDeLOffre feeds peutDemarrer. The shared text from
// contexteCommun is the reference against which contexteAEnregistrer detects an edit.
QList<MetadataLanguage> languesServies(const std::optional<QList<MetadataLanguage>>& annoncees)
{
    // An announced list that is empty is returned as it is; only an absent one gets the two
    // default languages.
    if (annoncees)
        return *annoncees;
    return {MetadataLanguage::anglais, MetadataLanguage::francais};
}

MetadataLanguage langueEffective(
    std::optional<MetadataLanguage> langue, MetadataLanguage parDefaut, const QList<MetadataLanguage>& servies)
{
    return siDisponible(langue.value_or(parDefaut), servies);
}

Tri trier(const Photos& photos, MetadataLanguage langue, bool remplacer)
{
    Tri tri;
    // Completeness is not looked at here, so photosCompletes stays empty.
    if (remplacer) {
        tri.photosAAnalyser = photos;
        return tri;
    }
    tri.photosAAnalyser.reserve(photos.size());
    for (const auto& photo : photos)
        (estComplete(*photo, langue) ? tri.photosCompletes : tri.photosAAnalyser).append(photo);
    return tri;
}

Photos photosAAnalyser(const Photos& photos, MetadataLanguage langue, bool remplacer)
{
    return trier(photos, langue, remplacer).photosAAnalyser;
}

Photos photosCompletes(const Photos& photos, MetadataLanguage langue, bool remplacer)
{
    return trier(photos, langue, remplacer).photosCompletes;
}

Contexte contexteCommun(const Photos& photos)
{
    Contexte contexte;
    // The optional tells "no photo seen yet" from an empty note: an empty note followed by "Rome"
    // counts as two values.
    std::optional<QString> premier;
    for (const auto& photo : photos) {
        const QString note = photo->contextNote();
        if (!premier)
            premier = note;
        else if (note != *premier) {
            contexte.multiples = true;
            return contexte;
        }
    }
    contexte.commun = premier.value_or(QString());
    return contexte;
}

qsizetype photosAvecLieu(const Photos& photos)
{
    return std::count_if(photos.cbegin(), photos.cend(), [](const auto& photo) { return photo->hasLocation(); });
}

bool enAttenteDeLOffre(bool annonceEnLecture, std::optional<MetadataLanguage> langue, MetadataLanguage parDefaut,
    const QList<MetadataLanguage>& servies)
{
    // An explicit choice never waits, even when it is not served.
    return annonceEnLecture && !langue && !servies.contains(parDefaut);
}

bool peutDemarrer(qsizetype nombre, qint64 credits, bool enAttente)
{
    return nombre > 0 && credits >= nombre && !enAttente;
}

std::optional<QString> contexteAEnregistrer(const std::optional<QString>& contexte, const QString& commun)
{
    if (!contexte)
        return std::nullopt;
    QString texte = contexte->trimmed();
    // Both sides are trimmed, so added spaces alone are no edit. Clearing a shared "Rome" returns
    // an empty text, which differs from none.
    if (texte == commun.trimmed())
        return std::nullopt;
    return texte;
}

} // namespace ChoixDeLAnalyse
