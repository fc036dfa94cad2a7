// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/ImageFileService.h"

#include "Models/Texte/Caracteres.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ImageFileService {

namespace {

// Trimmed, each entry on one line, blank entries dropped.
void nettoyer(QStringList& liste)
{
    // The kept entries stay in their order, and duplicates are not removed.
    QStringList gardes;
    for (const QString& entree : std::as_const(liste)) {
        if (QString texte = sansCaracteresDeControle(entree, Lignes::une).trimmed(); !texte.isEmpty())
            gardes.append(texte);
    }
    liste = gardes;
}

} // namespace

const QSet<QString>& imageExtensions()
{
    // Built once, on the first call; the language makes that initialisation safe when several
    // threads arrive together.
    static const QSet<QString> extensions{
        u"jpg"_s, u"jpeg"_s, u"jpe"_s, u"tif"_s, u"tiff"_s, u"heic"_s, u"heif"_s, u"psd"_s};
    return extensions;
}

bool estUnFichierRAW(const QString& chemin)
{
    // Only what follows the last dot counts: "photo.jpg.CR3" is looked up as "cr3".
    return rawExtensions().contains(QFileInfo(chemin).suffix().toLower());
}

bool estGere(const QString& chemin)
{
    const QString extension = QFileInfo(chemin).suffix().toLower();
    return rawExtensions().contains(extension) || imageExtensions().contains(extension);
}

QString cheminDuSidecar(const QString& chemin)
{
    const qsizetype barre = chemin.lastIndexOf(u'/');
    const qsizetype point = chemin.lastIndexOf(u'.');
    // The dot must lie inside the file's name, neither first nor last. In "/a.b/photo" the last
    // dot (2) comes before the last slash (4), so the whole path is kept and gives
    // "/a.b/photo.xmp"; ".photo" likewise gives ".photo.xmp". Without a slash, barre is -1 and the
    // dot must be past position 0.
    const bool aUneExtension = point > barre + 1 && point < chemin.size() - 1;
    return (aUneExtension ? chemin.first(point) : chemin) + u".xmp"_s;
}

void FileFacts::normalize()
{
    // No control character of a file enters the library: the texts of several lines keep their
    // tabs and line breaks, the others have spaces in their place.
    XMPSidecar::Fields& f = existants15;
    for (QString* texte : {&existingCaption, &existingHeadline, &existingUsageTerms, &existingTitle, &f.instructions})
        *texte = sansCaracteresDeControle(*texte, Lignes::plusieurs).trimmed();
    for (QString* texte : {&cameraMake, &cameraModel, &lensModel})
        *texte = sansCaracteresDeControle(*texte, Lignes::une);
    for (QString* texte : {&existingCity, &existingRegion, &existingCountry, &existingLocation, &existingCredit,
             &existingCreator, &existingNomOrigine, &existingSource, &existingRights, &f.fonctionAuteur, &f.urlDroits,
             &f.codePays, &f.genre, &f.reference, &f.redacteur, &f.categorie, &f.sourceNumerique, &f.evenement,
             &f.autorisationModele, &f.autorisationPropriete, &f.contactEmail, &f.contactSite, &f.contactTelephone}) {
        *texte = sansCaracteresDeControle(*texte, Lignes::une).trimmed();
    }
    nettoyer(existingKeywords);
    nettoyer(f.personnes);
    nettoyer(f.categoriesSupp);
    // Rebuilds each property's alternatives from the texts that are not blank once cleaned,
    // keeping their order and language tags.
    for (auto it = existingTraductions.begin(); it != existingTraductions.end();) {
        XMPSidecar::Traductions gardees;
        for (const XMPSidecar::Traduction& traduction : std::as_const(*it)) {
            if (QString texte = sansCaracteresDeControle(traduction.texte, Lignes::plusieurs).trimmed();
                !texte.isEmpty())
                gardees.append({traduction.langue, texte});
        }
        // A property left without alternatives loses its key. erase already returns the next
        // entry, so only the other branch advances the iterator.
        if (gardees.isEmpty()) {
            it = existingTraductions.erase(it);
        } else {
            *it = gardees;
            ++it;
        }
    }
    // Comes last because the comparison needs the caption, make and model already cleaned above.
    if (isCameraPlaceholder(existingCaption, cameraMake, cameraModel))
        existingCaption.clear();
}

QMap<MetadataLanguage, FicheDeLangue> FileFacts::fichesDesTraductions() const
{
    QMap<MetadataLanguage, FicheDeLangue> fiches;
    // Marks the fields already filled from an exact tag, so that a later exact one does not
    // replace them.
    QSet<QString> exactes; // property and language code
    for (const QString& propriete : {XMPSidecar::Nom::description, XMPSidecar::Nom::titre}) {
        const auto liste = existingTraductions.constFind(propriete);
        if (liste == existingTraductions.cend())
            continue;
        for (const XMPSidecar::Traduction& traduction : *liste) {
            // A tag that matches no known language is skipped.
            const auto langue = depuisCode(traduction.langue);
            if (!langue)
                continue;
            // Creates the language's sheet if it is not there yet, even when the text turns out to
            // be empty; the loop at the end removes such sheets.
            FicheDeLangue& fiche = fiches[langue->langue];
            QString& champ = propriete == XMPSidecar::Nom::titre ? fiche.titre : fiche.legende;
            const QString cle = propriete + u' ' + code(langue->langue);
            // With "fr-CA", "fr", "fr" in that order, the first fills the empty field, the second
            // replaces it as the first exact tag, and the third is ignored. Had "fr" come first,
            // "fr-CA" would find the field filled and change nothing.
            if (champ.isEmpty() || (langue->exact && !exactes.contains(cle))) {
                champ = traduction.texte;
                if (langue->exact)
                    exactes.insert(cle);
            }
        }
    }
    // A language whose only entries were empty texts has no sheet.
    for (auto it = fiches.begin(); it != fiches.end();)
        it = it->estVide() ? fiches.erase(it) : std::next(it);
    return fiches;
}

} // namespace ImageFileService
