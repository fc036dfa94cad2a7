// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/RangementDesLangues.h"

#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Texte/CouperAuMot.h"
#include "Models/Texte/MotsCles.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using L = MetadataLanguage;

namespace RangementDesLangues {
namespace {

// The length of a title, to which a caption is cut before comparing it with the title.
constexpr qsizetype longueurDuTitre = 64;

// Limits ranger() and destinationDuTitre() to the three sheets: a text recognised as English or
// French gives false here, and both then leave it where it is. French is handled separately by
// rangerALImport().
bool estUneAutreLangue(L langue)
{
    return langue == L::allemand || langue == L::espagnol || langue == L::chinois;
}

// Keywords that may move to Chinese: one holds ideographs and none holds an English word.
bool sontDesMotsClesChinois(const QStringList& motsCles)
{
    // The list is judged as a whole, so one keyword with English in it keeps all of them in place.
    // An empty list gives false, since any_of finds nothing in it.
    return std::any_of(motsCles.cbegin(), motsCles.cend(), LangueDuTexte::contientDesIdeogrammes)
        && std::none_of(motsCles.cbegin(), motsCles.cend(),
            [](const QString& motCle) { return LangueDuTexte::contientDeLAnglais(motCle, L::chinois); });
}

// The trimmed text is both the key and what is recognised, so "Haus" and " Haus " share one entry
// and get the same answer.
std::optional<L> reconnaitreEnCache(const QString& texte, CacheDeReconnaissance& cache)
{
    const QString nettoye = texte.trimmed();
    if (const auto trouvee = cache.constFind(nettoye); trouvee != cache.cend())
        return trouvee->langue;
    const std::optional<L> langue = LangueDuTexte::reconnaitre(nettoye);
    // An empty answer is stored too, so a text whose language was not found is not tried again
    // within the batch.
    cache.insert(nettoye, {nettoye, langue});
    return langue;
}

// German, Spanish or Chinese, recognised and, for German and Spanish, confirmed by function words.
std::optional<L> autreLangueConfirmee(const QString& texte, CacheDeReconnaissance& cache)
{
    if (texte.isEmpty())
        return std::nullopt;
    const std::optional<L> langue = reconnaitreEnCache(texte, cache);
    if (!langue || !estUneAutreLangue(*langue))
        return std::nullopt;
    if (*langue != L::chinois && !LangueDuTexte::aDesMotsMarqueurs(texte, *langue))
        return std::nullopt;
    return langue;
}

// The languages a text may be in without function words: a file that marks another text as
// English and differs from this one tells that this one is a translation.
QList<L> languesAttendues(const QString& texte, const QString& reference)
{
    // An empty list means that nothing is expected, and destinationDuTitre() then asks for
    // stronger proof. With the title "Alte Brücke" and the reference "Old bridge" the result is
    // German and Spanish; with a blank reference, or the same title as reference, it is empty.
    if (texte.isEmpty() || reference.trimmed().isEmpty() || memeMotCle(texte, reference))
        return {};
    return {L::allemand, L::espagnol};
}

// Where a title goes, told by the caption beside it or by its own language.
struct QuestionDuTitre {
    QString titre;
    QString titreAnglais;
    QString legende;                    // the caption the title may repeat
    std::optional<L> langueDeLaLegende; // where that caption went, if it moved
    std::function<std::optional<L>()> reconnaitre;
    std::function<bool(L)> autreLegendeExiste;
};

// Only names a language: the callers check that the title field there is still free before moving
// anything. The caption is consulted first, and the title's own language is asked for only when
// the caption does not settle it.
std::optional<L> destinationDuTitre(const QuestionDuTitre& q)
{
    const QList<L> attendues = languesAttendues(q.titre, q.titreAnglais);
    std::optional<L> suivie;
    // Both forms of the caption are tried, whole and cut at 64, so a title made from the start of
    // a 200-character caption goes with it without q.reconnaitre() being called.
    if (q.langueDeLaLegende) {
        // A title that repeats its caption, or the caption's first words, follows it.
        if (!q.legende.isEmpty()
            && (memeMotCle(q.titre, q.legende) || memeMotCle(q.titre, couperAuMot(q.legende, longueurDuTitre))))
            return q.langueDeLaLegende;
        // The title says something else than the moved caption, but stays tied to it: the last
        // line accepts no other language than this one.
        suivie = q.langueDeLaLegende;
    }
    // Without an expected language, a title that does not seem foreign stops here, before its
    // recognition is asked for.
    if (attendues.isEmpty() && !LangueDuTexte::sembleEtranger(q.titre))
        return std::nullopt;
    const std::optional<L> langue = q.reconnaitre();
    if (!langue || !estUneAutreLangue(*langue))
        return std::nullopt;
    // For an expected language the recognition is enough; any other must also be sure. Beside the
    // English title "Old bridge", a title recognised as German passes directly, while a Chinese
    // one still has to pass estSurementEn(), as Chinese is never among the expected languages.
    if (!attendues.contains(*langue) && !LangueDuTexte::estSurementEn(q.titre.trimmed(), *langue, langue))
        return std::nullopt;
    if (!suivie) {
        // A title alone in its language beside captions of other languages is left in doubt.
        if (!attendues.contains(*langue) && q.autreLegendeExiste(*langue))
            return std::nullopt;
        return langue;
    }
    // If the caption went to German, a title recognised as German follows it, and one recognised
    // as Spanish stays in the English field.
    return *langue == *suivie ? suivie : std::nullopt;
}

} // namespace

Fiches17::Fiches17(const Photo& photo)
    : legende(photo.captionEN()), titre(photo.titre()), motsCles(photo.tagsEN()), motsLus(photo.importedTags()),
      legendeFR(photo.captionFR()), autres(FicheDeLangue::decoderAutresLangues(photo.autresLangues()))
{
    // Gives every supplementary language an entry. Otherwise a missing sheet and an empty one
    // would make two records differ under operator==, although they hold the same texts.
    for (const L langue : languesSupplementaires) {
        if (!autres.contains(langue))
            autres.insert(langue, FicheDeLangue{});
    }
}

// Reads from `fiches` and writes to the copy `rangees`, so the caller keeps both states for
// appliquer() to compare. The caption must be sorted before the title, whose destination depends
// on where the caption went; the keywords depend on neither.
Fiches17 ranger(
    const Fiches17& fiches, const QString& titreAnglais, const QString& legendeAnglaise, CacheDeReconnaissance& cache)
{
    Fiches17 rangees = fiches;

    // Caption.
    std::optional<L> langueDeLaLegende;
    if (!memeMotCle(fiches.legende, legendeAnglaise) && LangueDuTexte::sembleEtranger(fiches.legende)) {
        const std::optional<L> langue = autreLangueConfirmee(fiches.legende, cache);
        // When the sheet already has a caption, this one stays in the English field and
        // langueDeLaLegende stays empty, so the title is judged as if no caption had moved.
        if (langue && rangees.autres.value(*langue).legende.isEmpty()) {
            rangees.autres[*langue].legende = fiches.legende;
            rangees.legende.clear();
            langueDeLaLegende = langue;
        }
    }

    // Title.
    if (!fiches.titre.isEmpty() && !memeMotCle(fiches.titre, titreAnglais)) {
        // The question takes the caption from `fiches`, not from `rangees`, where it has been
        // emptied if it moved; the title could no longer be compared with it there.
        const std::optional<L> destination = destinationDuTitre({
            fiches.titre,
            titreAnglais,
            fiches.legende,
            langueDeLaLegende,
            [&] { return reconnaitreEnCache(fiches.titre, cache); },
            [&](L langue) {
                // An English caption still in place, one marked as English by the file, or a
                // French one each count as a caption of another language than the three asked
                // about.
                if (!rangees.legende.isEmpty() || !legendeAnglaise.isEmpty() || !rangees.legendeFR.isEmpty())
                    return true;
                // The language asked about is left out: a German title whose only neighbour is a
                // German caption is not in doubt.
                return std::any_of(languesSupplementaires.cbegin(), languesSupplementaires.cend(),
                    [&](L autre) { return autre != langue && !rangees.autres.value(autre).legende.isEmpty(); });
            },
        });
        if (destination && rangees.autres.value(*destination).titre.isEmpty()) {
            rangees.autres[*destination].titre = fiches.titre;
            rangees.titre.clear();
        }
    }

    // Keywords read from the file that are still among the English ones.
    QStringList lus;
    for (const QString& motCle : fiches.motsLus) {
        // A keyword read from the file but since removed from the English ones is skipped, so that
        // sorting does not bring it back in the Chinese sheet.
        if (contientSansCasse(fiches.motsCles, motCle))
            lus.push_back(motCle);
    }
    // The ideograph test comes first because it spares the recognition of lists without any. The
    // keywords are then recognised together, as one text joined by commas.
    if (std::any_of(lus.cbegin(), lus.cend(), LangueDuTexte::contientDesIdeogrammes)
        && reconnaitreEnCache(lus.join(u", "_s), cache) == L::chinois && sontDesMotsClesChinois(lus)) {
        rangees.autres[L::chinois].motsCles = ajouterSansDoublon(lus, rangees.autres.value(L::chinois).motsCles);
        // Only the keywords read from the file leave the English list: from 桥, 河 and "bridge",
        // with 桥 and 河 read from the file, "bridge" remains.
        rangees.motsCles.removeIf([&](const QString& motCle) { return contientSansCasse(lus, motCle); });
    }
    return rangees;
}

// The two records are compared with each other, not with the photo. A field that the sorting left
// alone is therefore not written, and keeps whatever value the photo has by now.
void appliquer(Photo& photo, const Fiches17& avant, const Fiches17& apres)
{
    if (avant.legende != apres.legende)
        photo.setCaptionEN(apres.legende);
    if (avant.titre != apres.titre)
        photo.setTitre(apres.titre);
    if (avant.motsCles != apres.motsCles)
        photo.setTagsEN(apres.motsCles);
    for (const L langue : languesSupplementaires) {
        const FicheDeLangue ficheAvant = avant.autres.value(langue);
        const FicheDeLangue ficheApres = apres.autres.value(langue);
        if (ficheAvant.legende != ficheApres.legende)
            photo.changerChampDeFiche(langue, &FicheDeLangue::legende, ficheApres.legende);
        if (ficheAvant.titre != ficheApres.titre)
            photo.changerChampDeFiche(langue, &FicheDeLangue::titre, ficheApres.titre);
        if (ficheAvant.motsCles != ficheApres.motsCles)
            photo.changerChampDeFiche(langue, &FicheDeLangue::motsCles, ficheApres.motsCles);
    }
}

// Works on the photo itself, so each step sees what the earlier ones wrote: the title step looks
// at the caption fields as the caption step left them.
void rangerALImport(
    Photo& photo, const std::optional<QString>& legendeLue, const QString& titreAnglais, const QString& legendeAnglaise)
{
    // Taken before the caption step, which may empty the English caption; the title is compared
    // with this text later.
    const QString lue = legendeLue.value_or(photo.captionEN());

    // Caption, French included.
    if (const QString legende = photo.captionEN(); !memeMotCle(legende, legendeAnglaise)) {
        // Unlike in ranger(), the caption is not first filtered by sembleEtranger(), and French is
        // accepted like the other three languages.
        std::optional<L> langue = LangueDuTexte::langue(legende, languesAttendues(legende, legendeAnglaise));
        if (langue && *langue != L::anglais && photo.fiche(*langue).legende.isEmpty()) {
            photo.changerChampDeFiche(*langue, &FicheDeLangue::legende, legende);
            photo.setCaptionEN({});
        }
    }

    // Description.
    if (photo.descriptionFR().isEmpty() && LangueDuTexte::langue(photo.descriptionEN()) == L::francais) {
        photo.setDescriptionFR(photo.descriptionEN());
        photo.setDescriptionEN({});
    }

    // Title.
    if (const QString titre = photo.titre(); !titre.isEmpty() && !memeMotCle(titre, titreAnglais)) {
        std::optional<L> langueDeLaLegende;
        // Whether the caption moved is deduced from the photo: the English field no longer matches
        // the text read, and one of the sheets does. A caption that went to French is not looked
        // for, so langueDeLaLegende stays empty in that case.
        if (!lue.isEmpty() && !memeMotCle(photo.captionEN(), lue)) {
            for (const L langue : languesSupplementaires) {
                if (memeMotCle(photo.fiche(langue).legende, lue)) {
                    langueDeLaLegende = langue;
                    break;
                }
            }
        }
        // Recognised here because French is decided before destinationDuTitre(), which handles
        // only the other three; the answer is handed to it below rather than worked out again.
        const std::optional<L> reconnue = LangueDuTexte::reconnaitre(titre.trimmed());
        if (reconnue == L::francais) {
            // With a French title already there, this one stays in the English field and no other
            // language is tried.
            if (photo.titreFR().isEmpty()) {
                photo.setTitreFR(titre);
                photo.setTitre({});
            }
        } else {
            const std::optional<L> destination = destinationDuTitre({
                titre,
                titreAnglais,
                lue,
                langueDeLaLegende,
                [&] { return reconnue; },
                [&](L langue) {
                    if (!photo.captionEN().isEmpty() || !legendeAnglaise.isEmpty() || !photo.captionFR().isEmpty())
                        return true;
                    return std::any_of(languesSupplementaires.cbegin(), languesSupplementaires.cend(),
                        [&](L autre) { return autre != langue && !photo.fiche(autre).legende.isEmpty(); });
                },
            });
            if (destination && photo.fiche(*destination).titre.isEmpty()) {
                photo.changerChampDeFiche(*destination, &FicheDeLangue::titre, titre);
                photo.setTitre({});
            }
        }
    }

    // Keywords.
    if (const QStringList motsCles = photo.tagsEN(); !motsCles.isEmpty()) {
        // One answer serves the whole list. Keywords recognised as German or Spanish stay in the
        // English field, as only French and Chinese are handled below.
        const std::optional<L> langue = LangueDuTexte::reconnaitre(motsCles.join(u", "_s).trimmed());
        if (langue == L::francais) {
            photo.setTagsFR(ajouterSansDoublon(motsCles, photo.tagsFR()));
            photo.setTagsEN({});
        } else if (langue == L::chinois && sontDesMotsClesChinois(motsCles)) {
            photo.setMotsClesChinois(ajouterSansDoublon(motsCles, photo.motsClesChinois()));
            photo.setTagsEN({});
        }
    }
}

// The caption goes first because its language, once found, replaces the recognition of the title
// and keywords. If that language is neither English nor French, no branch below applies and all
// the copies stay.
bool retirerLesDoublonsDeLangue(Photo& photo)
{
    bool change = false;
    std::optional<L> langueDeLaLegende;
    if (memeMotCle(photo.captionEN(), photo.captionFR())) {
        langueDeLaLegende = LangueDuTexte::langue(photo.captionFR());
        if (langueDeLaLegende == L::anglais) {
            photo.setCaptionFR({});
            change = true;
        } else if (langueDeLaLegende == L::francais) {
            photo.setCaptionEN({});
            change = true;
        }
    }
    if (memeMotCle(photo.titre(), photo.titreFR())) {
        const std::optional<L> langue = langueDeLaLegende ? langueDeLaLegende : LangueDuTexte::langue(photo.titreFR());
        if (langue == L::anglais) {
            photo.setTitreFR({});
            change = true;
        } else if (langue == L::francais) {
            photo.setTitre({});
            change = true;
        }
    }
    if (memesMotsCles(photo.tagsEN(), photo.tagsFR())) {
        const std::optional<L> langue
            = langueDeLaLegende ? langueDeLaLegende : LangueDuTexte::langue(photo.tagsFR().join(u", "_s));
        if (langue == L::anglais) {
            photo.setTagsFR({});
            change = true;
        } else if (langue == L::francais) {
            photo.setTagsEN({});
            change = true;
        }
    }
    return change;
}

} // namespace RangementDesLangues

// Each keyword is compared with the growing result, so repeats within the second list are dropped
// as well: "Brücke" followed by "brücke", "Fluss", "fluss" gives "Brücke", "Fluss". Repeats
// already inside the first list are kept.
QStringList ajouterSansDoublon(const QStringList& premiers, const QStringList& suivants)
{
    QStringList resultat = premiers;
    for (const QString& motCle : suivants) {
        if (!contientSansCasse(resultat, motCle))
            resultat.push_back(motCle);
    }
    return resultat;
}
