// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/PlanDeTraduction.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/Caracteres.h"

using namespace Qt::StringLiterals;

namespace {

// Limits checked by depassement, each inclusive: 80 keywords pass, 81 do not.
constexpr qsizetype motsClesMaximum = 80;
constexpr qsizetype motCleMaximal = 100;
constexpr qsizetype legendeMaximale = 2500;
constexpr qsizetype titreMaximal = 300;
// How many characters of an overlong keyword its message shows.
constexpr qsizetype debutMontre = 40;

// A title, a caption or at least one keyword; nothing is trimmed.
const FicheDeLangue& ficheDe(const FichesDUnePhoto& fiches, MetadataLanguage langue)
{
    // Uses the language's numeric value as the index, so the values must run from 0 without gaps.
    return fiches[std::size_t(langue)];
}

bool aDuTexte(const FicheDeLangue& fiche)
{
    return !fiche.titre.isEmpty() || !fiche.legende.isEmpty() || !fiche.motsCles.isEmpty();
}

} // namespace

PlanDeTraduction PlanDeTraduction::pour(
    const Photo& photo, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles)
{
    return pour(fichesDe(photo), vers, disponibles);
}

FichesDUnePhoto fichesDe(const Photo& photo)
{
    // Languages without a stored sheet keep a default-made one, so each index can be read.
    FichesDUnePhoto fiches;
    fiches[std::size_t(MetadataLanguage::anglais)] = photo.fiche(MetadataLanguage::anglais);
    fiches[std::size_t(MetadataLanguage::francais)] = photo.fiche(MetadataLanguage::francais);
    const QMap<MetadataLanguage, FicheDeLangue> autres = FicheDeLangue::decoderAutresLangues(photo.autresLangues());
    // English and French come from the photo's own sheets, and an entry for either among the
    // decoded ones must not overwrite them.
    for (auto it = autres.cbegin(); it != autres.cend(); ++it)
        if (it.key() != MetadataLanguage::anglais && it.key() != MetadataLanguage::francais)
            fiches[std::size_t(it.key())] = it.value();
    return fiches;
}

PlanDeTraduction PlanDeTraduction::pour(
    const FichesDUnePhoto& fiches, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles)
{
    const FicheDeLangue& cible = ficheDe(fiches, vers);
    // Which of the target's empty fields a sheet can fill: title, caption, keywords.
    const auto score = [&](const FicheDeLangue& source) {
        // One point per field. With a target that has only a title, a source with title and
        // caption scores 1, and one with caption and keywords scores 2 and wins.
        return int(!source.titre.isEmpty() && cible.titre.isEmpty())
            + int(!source.legende.isEmpty() && cible.legende.isEmpty())
            + int(!source.motsCles.isEmpty() && cible.motsCles.isEmpty());
    };

    std::optional<MetadataLanguage> meilleure;
    // Starts below zero so that a source with text but nothing to add, scoring 0, is still chosen;
    // that is what separates DejaTraduite from SeulementDansLaCible.
    int meilleurScore = -1;
    for (const MetadataLanguage langue : autres(vers)) {
        const FicheDeLangue& source = ficheDe(fiches, langue);
        if (!disponibles.contains(langue) || !aDuTexte(source))
            continue;
        // Strictly greater, so the first language met keeps its place on a tie.
        if (const int points = score(source); points > meilleurScore) {
            meilleure = langue;
            meilleurScore = points;
        }
    }
    // Reached when no offered language other than the target has text.
    if (!meilleure)
        return cible.estVide() ? Cas(Vide{}) : Cas(SeulementDansLaCible{});

    const FicheDeLangue& source = ficheDe(fiches, *meilleure);
    // A request has a single source. If one language has just a title and another just a caption,
    // both score 1 for an empty target, and only the first one's title is asked for.
    DemandeDeTraduction demande{*meilleure, vers, std::nullopt, std::nullopt, std::nullopt};
    if (!source.titre.isEmpty() && cible.titre.isEmpty())
        demande.titre = source.titre;
    if (!source.legende.isEmpty() && cible.legende.isEmpty())
        demande.legende = source.legende;
    if (!source.motsCles.isEmpty() && cible.motsCles.isEmpty())
        demande.motsCles = source.motsCles;
    // The case of a best score of 0: each field the source has is already filled in the target.
    if (!demande.titre && !demande.legende && !demande.motsCles)
        return Cas(DejaTraduite{});
    return Cas(std::move(demande));
}

QList<MetadataLanguage> toutesLesLangues()
{
    return {Vocabulaire<MetadataLanguage>::cas.cbegin(), Vocabulaire<MetadataLanguage>::cas.cend()};
}

std::optional<QString> depassement(const DemandeDeTraduction& demande)
{
    // The checks run in a fixed order, keyword count, keyword length, caption, title, and the
    // first one broken gives the message. A field that is not asked for is not checked.
    if (demande.motsCles && demande.motsCles->size() > motsClesMaximum) {
        return formaterTraduit(u"Trop de mots-clés pour la traduction : %d, le service en accepte %d au plus. "
                               u"Retirez-en, puis relancez."_s,
            {demande.motsCles->size(), motsClesMaximum});
    }
    if (demande.motsCles) {
        for (const QString& motCle : *demande.motsCles) {
            // The length is taken without the outer white space, but the message quotes the start
            // of the keyword as written, so that the user can recognise it.
            if (longueur(sansEspacesAuxBouts(motCle)) > motCleMaximal) {
                return formaterTraduit(u"Un mot-clé dépasse %d caractères : « %@ »."_s,
                    {motCleMaximal, QString(premiersCaracteres(motCle, debutMontre) + u'…')});
            }
        }
    }
    if (demande.legende) {
        // A caption of 2500 characters between blank lines passes; 2501 without them does not.
        if (const qsizetype n = longueur(demande.legende->trimmed()); n > legendeMaximale)
            return formaterTraduit(
                u"Légende trop longue pour la traduction : %d caractères, %d au plus."_s, {n, legendeMaximale});
    }
    if (demande.titre) {
        if (const qsizetype n = longueur(demande.titre->trimmed()); n > titreMaximal)
            return formaterTraduit(
                u"Titre trop long pour la traduction : %d caractères, %d au plus."_s, {n, titreMaximal});
    }
    return std::nullopt;
}

bool aDuTexteNonServi(const Photo& photo, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles)
{
    return aDuTexteNonServi(fichesDe(photo), vers, disponibles);
}

bool aDuTexteNonServi(const FichesDUnePhoto& fiches, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles)
{
    // The reverse of the filter in pour: here only languages missing from disponibles count, and
    // one with text is enough.
    for (const MetadataLanguage langue : autres(vers)) {
        if (!disponibles.contains(langue) && aDuTexte(ficheDe(fiches, langue)))
            return true;
    }
    return false;
}
