// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/PlacementDesLangues.h"

#include "Files/Import/FusionDeMotsCles.h"
#include "Files/Import/RemplissageDepuisLesFaits.h"
#include "Metadata/TitresDerives.h"
#include "Library/Ouverture/RangementDesLangues.h"
#include "Metadata/FormationDuTexte.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/CouperAuMot.h"
#include "Models/Texte/MotsCles.h"

#include <optional>

namespace {

// One algorithm places both captions and titles; this value only chooses which fields the
// accessors of Placement read and write.
enum class Genre { legende, titre };

// The order counts, since the first language that matches wins. English is left out because the
// text being placed already sits in the English field.
constexpr MetadataLanguage languesCherchees[]
    = {MetadataLanguage::francais, MetadataLanguage::allemand, MetadataLanguage::espagnol, MetadataLanguage::chinois};

// What the placement of one imported text reads: the facts and the photo, seen through one kind.
class Placement {
public:
    // Apart from the kind, everything is held by reference, so a Placement must not outlive its
    // arguments; it is used as a temporary.
    Placement(Genre genre, const ImageFileService::FileFacts& faits,
        const QMap<MetadataLanguage, FicheDeLangue>& fiches, const QStringList& legendesDuFichier, Photo& photo)
        : genre(genre), faits(faits), fiches(fiches), legendesDuFichier(legendesDuFichier), photo(photo)
    {
    }

    // Moves the text of the English field to the language it is found to be in, then puts an
    // English text back. Returns that language, or nothing when the photo was left as it was.
    std::optional<MetadataLanguage> placer()
    {
        const QString actuel = champAnglais();
        const QString alternative = texteDuFichier(MetadataLanguage::anglais);
        // A text that matches the file's own English version is already in its place.
        if (actuel.isEmpty() || memeMotCle(alternative, actuel))
            return std::nullopt;
        const QString duBloc = valeurDuBloc();
        // The two tests tell where the current text comes from: whether the payload's English
        // agrees with the file's plain field, and whether the photo still shows that plain field.
        const bool commeLeBloc = memeMotCle(duBloc, valeurBrute());
        const bool commeLaValeurBrute = memeMotCle(actuel, valeurBrute());
        const bool reecrit = faits.blocReecritAvant17;
        // Unless the file carries the rewritten flag, a move needs two things: the photo still
        // shows the plain value, and there is a sign of another English text, either a payload
        // that disagrees with the plain field or an English version in the file.
        if (!reecrit && !(commeLaValeurBrute && (!commeLeBloc || !alternative.isEmpty())))
            return std::nullopt;
        const std::optional<MetadataLanguage> langue = chercher(actuel);
        if (!langue)
            return std::nullopt;

        // A text already present in that language stays. A title that is only a shortened caption
        // is not stored either, but it still leaves the English field below.
        if (champDe(*langue).isEmpty() && !(genre == Genre::titre && gardeDuTitre(actuel)))
            ecrireChampDe(*langue, actuel);

        // Chooses the English text to put back. With a plain title "Chat", a French title "Chat"
        // and a payload title "Cat", the English field becomes "Cat". In a rewritten file the
        // payload's text may itself be found in another language; then, unless it matches the
        // file's English version, that version is used instead, or nothing if it is a shortened
        // caption used as a title.
        if (!commeLeBloc && !(reecrit && chercher(duBloc))) {
            ecrireChampAnglais(duBloc);
        } else if (memeMotCle(duBloc, alternative)) {
            ecrireChampAnglais(duBloc);
        } else {
            ecrireChampAnglais(genre == Genre::titre && gardeDuTitre(alternative) ? QString() : alternative);
        }
        return langue;
    }

private:
    // Tries each language with up to three proofs: the file's text, the photo's own field when
    // there is a payload, and, for titles of rewritten files, a caption cut short. All proofs are
    // tried for one language before the next, so a French cut caption wins over an exact German
    // title.
    std::optional<MetadataLanguage> chercher(const QString& texte) const
    {
        for (const MetadataLanguage langue : languesCherchees) {
            if (memeMotCle(texteDuFichier(langue), texte))
                return langue;
            if (faits.payload && memeMotCle(champDe(langue), texte))
                return langue;
            if (genre == Genre::titre && faits.blocReecritAvant17 && legendeCoupee(texte, langue))
                return langue;
        }
        return std::nullopt;
    }

    // The text is the file's or the photo's caption of that language cut to a derived title.
    bool legendeCoupee(const QString& texte, MetadataLanguage langue) const
    {
        const QString legendes[] = {fiches.value(langue).legende, legendeDe(langue)};
        for (const QString& legende : legendes) {
            if (legende.isEmpty())
                continue;
            // The caption is tried as it is and with its characters restricted, so that a title
            // cut from either form is recognised.
            for (const QString& version : {legende, restreindreCaracteres(legende, true, QString(), false)}) {
                if (memeMotCle(texte, couperAuMot(version, limiteDuTitreDerive)))
                    return true;
            }
        }
        return false;
    }

    // True means that the title is only a caption cut short, and the callers then do not keep it
    // as a title.
    bool gardeDuTitre(const QString& titre) const { return titreDerive(titre, faits.payload, legendesDuFichier); }

    QString valeurBrute() const { return genre == Genre::legende ? faits.existingCaption : faits.existingTitle; }
    QString valeurDuBloc() const
    {
        if (!faits.payload)
            return {};
        return genre == Genre::legende ? faits.payload->captionEN : faits.payload->titre.value_or(QString());
    }
    QString texteDuFichier(MetadataLanguage langue) const
    {
        const FicheDeLangue fiche = fiches.value(langue);
        return genre == Genre::legende ? fiche.legende : fiche.titre;
    }
    QString champAnglais() const { return genre == Genre::legende ? photo.captionEN() : photo.titre(); }
    void ecrireChampAnglais(const QString& texte)
    {
        if (genre == Genre::legende)
            photo.setCaptionEN(texte);
        else
            photo.setTitre(texte);
    }
    QString legendeDe(MetadataLanguage langue) const
    {
        // French has fields of its own on the photo, while the other languages searched are read
        // through their record.
        return langue == MetadataLanguage::francais ? photo.captionFR() : photo.fiche(langue).legende;
    }
    QString champDe(MetadataLanguage langue) const
    {
        if (genre == Genre::legende)
            return legendeDe(langue);
        return langue == MetadataLanguage::francais ? photo.titreFR() : photo.fiche(langue).titre;
    }
    void ecrireChampDe(MetadataLanguage langue, const QString& texte)
    {
        if (langue == MetadataLanguage::francais) {
            if (genre == Genre::legende)
                photo.setCaptionFR(texte);
            else
                photo.setTitreFR(texte);
            return;
        }
        // This is a copy: the change reaches the photo only through enregistrerFiche. Starting
        // from the stored record keeps its other texts, such as the title when a caption is
        // written.
        FicheDeLangue fiche = photo.fiche(langue);
        (genre == Genre::legende ? fiche.legende : fiche.titre) = texte;
        photo.enregistrerFiche(fiche, langue);
    }

    const Genre genre;
    const ImageFileService::FileFacts& faits;
    const QMap<MetadataLanguage, FicheDeLangue>& fiches;
    const QStringList& legendesDuFichier;
    Photo& photo;
};

// The languages whose keywords may show that the English list is really theirs.
QList<MetadataLanguage> languesDesMotsCles(
    const ImageFileService::FileFacts& faits, std::optional<MetadataLanguage> langueDeLaLegende, const Photo& photo)
{
    // Reads the payload without a test, so it may be called only when there is one. If the payload
    // has no English keywords, the photo's list did not come from there and is compared with all
    // four languages.
    if (faits.payload->tagsEN.isEmpty())
        return {std::begin(languesCherchees), std::end(languesCherchees)};
    // When the payload has English keywords and the file was not rewritten, the empty list means
    // that they are kept without comparison.
    if (!faits.blocReecritAvant17)
        return {};
    // In a rewritten file the language found for the caption is the only one suspected for the
    // keywords.
    if (langueDeLaLegende)
        return {*langueDeLaLegende};
    if (photo.captionEN().isEmpty())
        return {MetadataLanguage::allemand, MetadataLanguage::espagnol, MetadataLanguage::chinois};
    return {};
}

void remplirDepuisLesFiches(
    const ImageFileService::FileFacts& faits, const QMap<MetadataLanguage, FicheDeLangue>& fiches, Photo& photo)
{
    // Unlike the search above, this goes through English too, so an English text still empty after
    // the placement can be filled from the file.
    for (const MetadataLanguage langue : tousLesCas<MetadataLanguage>()) {
        const auto duFichier = fiches.constFind(langue);
        if (duFichier == fiches.cend())
            continue;
        const FicheDeLangue avant = photo.fiche(langue);
        FicheDeLangue apres = avant;
        if (apres.legende.isEmpty())
            apres.legende = duFichier->legende;
        // A title that is only this language's caption cut short is left out, and the title stays
        // empty.
        if (apres.titre.isEmpty() && !duFichier->titre.isEmpty()
            && !titreDerive(duFichier->titre, faits.payload, {duFichier->legende}))
            apres.titre = duFichier->titre;
        if (apres != avant)
            photo.enregistrerFiche(apres, langue);
    }
}

} // namespace

// The order matters. The caption is placed before the title because title matching reads the
// photo's captions, and the caption's language later guides the keyword test. Empty fields are
// filled after the moves, which decide what is empty, and texts kept twice are removed last, once
// all are in place.
void rangerLesLanguesImportees(const ImageFileService::FileFacts& faits, Photo& photo)
{
    const QMap<MetadataLanguage, FicheDeLangue> fiches = faits.fichesDesTraductions();
    // Gathers the plain caption and the caption of each language, against which a title is
    // compared to tell whether it was cut from one of them.
    QStringList legendesDuFichier{faits.existingCaption};
    for (const FicheDeLangue& fiche : fiches)
        legendesDuFichier.push_back(fiche.legende);
    const FicheDeLangue anglaise = fiches.value(MetadataLanguage::anglais);
    const auto placement
        = [&](Genre genre) { return Placement(genre, faits, fiches, legendesDuFichier, photo).placer(); };

    const std::optional<MetadataLanguage> langueDeLaLegende = placement(Genre::legende);
    // Without a payload, the title is placed only if there is no plain caption or if that caption
    // is no longer the English one. When the caption has stayed in English, the title stays with
    // it.
    if (!faits.payload) {
        RangementDesLangues::rangerALImport(photo, faits.existingCaption, anglaise.titre, anglaise.legende);
        if (faits.existingCaption.isEmpty() || !memeMotCle(photo.captionEN(), faits.existingCaption))
            placement(Genre::titre);
    } else {
        placement(Genre::titre);
        const QStringList motsAnglais = photo.tagsEN();
        if (!motsAnglais.isEmpty()) {
            // One matching language is enough: the English list is emptied and the search stops.
            // The list is not copied, since that language already has the same keywords.
            for (const MetadataLanguage langue : languesDesMotsCles(faits, langueDeLaLegende, photo)) {
                if (memesMotsCles(motsClesDeLaLangue(photo, langue), motsAnglais)) {
                    photo.setTagsEN({});
                    break;
                }
            }
        }
        // A payload below version 2, or a rewritten file, goes through one more sorting. It works
        // on a snapshot, and the photo is touched only if the result differs from it.
        if (faits.payload->version < 2 || faits.blocReecritAvant17) {
            RangementDesLangues::Fiches17 avant(photo);
            avant.motsLus = photo.importedTags();
            RangementDesLangues::CacheDeReconnaissance cache;
            const RangementDesLangues::Fiches17 apres
                = RangementDesLangues::ranger(avant, anglaise.titre, anglaise.legende, cache);
            if (apres != avant)
                RangementDesLangues::appliquer(photo, avant, apres);
        }
    }
    remplirDepuisLesFiches(faits, fiches, photo);
    RangementDesLangues::retirerLesDoublonsDeLangue(photo);
}
