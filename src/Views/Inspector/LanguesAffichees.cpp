// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LanguesAffichees.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// Decides which metadata languages are shown and in what order, names their fields, and proposes a
// target language for a set of photos. Both choices start from the language matching the interface
// and go through sansRepetition(), which puts the preferred languages first and the rest of the
// vocabulary after them. The order of these lists matters: it is the display order in one case and
// settles ties in the other. Nothing is kept between calls.
constexpr auto& toutes = Vocabulaire<MetadataLanguage>::cas;

// The candidates in order, each kept once at its first place.
QList<MetadataLanguage> sansRepetition(std::initializer_list<MetadataLanguage> premieres)
{
    // With French then English preferred, the list is French, English, then the others in
    // vocabulary order. A language given twice, as when the interface and the default agree, keeps
    // its first place.
    QList<MetadataLanguage> liste;
    const auto ajouter = [&liste](MetadataLanguage langue) {
        if (!liste.contains(langue))
            liste.append(langue);
    };
    for (const MetadataLanguage langue : premieres)
        ajouter(langue);
    for (const MetadataLanguage langue : toutes)
        ajouter(langue);
    return liste;
}

// The French texts of one language's field titles.
struct Titres {
    const char16_t* titre;
    const char16_t* legende;
    const char16_t* motsCles;
    const char16_t* motsClesCommuns;
};

// The rows are indexed by the enumerator's value, so they must stay in the order of
// MetadataLanguage, and a new language needs its row here.
const Titres& titres(MetadataLanguage langue)
{
    static const Titres table[] = {
        {u"Titre (anglais)", u"Légende (anglais)", u"Mots-clés (anglais)", u"Mots-clés communs (anglais)"},
        {u"Titre (français)", u"Légende (français)", u"Mots-clés (français)", u"Mots-clés communs (français)"},
        {u"Titre (allemand)", u"Légende (allemand)", u"Mots-clés (allemand)", u"Mots-clés communs (allemand)"},
        {u"Titre (espagnol)", u"Légende (espagnol)", u"Mots-clés (espagnol)", u"Mots-clés communs (espagnol)"},
        {u"Titre (chinois simplifié)", u"Légende (chinois simplifié)", u"Mots-clés (chinois simplifié)",
            u"Mots-clés communs (chinois simplifié)"},
    };
    return table[static_cast<int>(langue)];
}

} // namespace

MetadataLanguage langueDeLInterface(LangueInterface interface)
{
    switch (interface) {
    case LangueInterface::francais: return MetadataLanguage::francais;
    case LangueInterface::anglais: return MetadataLanguage::anglais;
    case LangueInterface::allemand: return MetadataLanguage::allemand;
    case LangueInterface::espagnol: return MetadataLanguage::espagnol;
    case LangueInterface::chinois: return MetadataLanguage::chinois;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so the compiler
    // can point out a missing case.
    return MetadataLanguage::anglais;
}

// The interface language and the default are shown even when empty, the others only when filled.
// English has second place but no right to appear: with a French interface, a German default, and
// English and Spanish filled, the result is French, English, German, Spanish.
QList<MetadataLanguage> languesAffichees(
    LangueInterface interface, MetadataLanguage parDefaut, const QSet<MetadataLanguage>& remplies)
{
    const MetadataLanguage deLInterface = langueDeLInterface(interface);
    QList<MetadataLanguage> langues;
    for (const MetadataLanguage langue : sansRepetition({deLInterface, MetadataLanguage::anglais, parDefaut}))
        if (langue == deLInterface || langue == parDefaut || remplies.contains(langue))
            langues.append(langue);
    return langues;
}

QString libelleTitre(MetadataLanguage langue)
{
    return traduire(QString::fromUtf16(titres(langue).titre));
}

QString libelleLegende(MetadataLanguage langue)
{
    return traduire(QString::fromUtf16(titres(langue).legende));
}

QString libelleMotsCles(MetadataLanguage langue)
{
    return traduire(QString::fromUtf16(titres(langue).motsCles));
}

QString libelleMotsClesCommuns(MetadataLanguage langue)
{
    return traduire(QString::fromUtf16(titres(langue).motsClesCommuns));
}

// Finds the likely source, the candidate present in the most photos, then proposes the least
// filled of the others. With French and English offered, a French interface and an English
// default, three photos with an English title and keywords and one with a French title count 3
// photos and 6 parts against 1 and 1: English is the source, French the target.
MetadataLanguage langueCibleProposee(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage parDefaut,
    LangueInterface interface, const QList<MetadataLanguage>& offertes)
{
    // Per language: the photos with text in it, and the parts filled (title, caption, keywords).
    QHash<MetadataLanguage, int> nombre;
    QHash<MetadataLanguage, int> remplissage;
    for (const auto& photo : photos) {
        const QMap<MetadataLanguage, FicheDeLangue> fiches = photo->fiches();
        for (auto fiche = fiches.cbegin(); fiche != fiches.cend(); ++fiche) {
            const int parties
                = int(!fiche->titre.isEmpty()) + int(!fiche->legende.isEmpty()) + int(!fiche->motsCles.isEmpty());
            // An entry with all three parts empty counts as absent.
            if (parties == 0)
                continue;
            nombre[fiche.key()] += 1;
            remplissage[fiche.key()] += parties;
        }
    }
    const MetadataLanguage deLInterface = langueDeLInterface(interface);
    QList<MetadataLanguage> candidates;
    // The offer limits even the interface language and the default; any other offered language
    // needs text in at least one photo.
    for (const MetadataLanguage langue : sansRepetition({deLInterface, parDefaut}))
        if (offertes.contains(langue) && (langue == deLInterface || langue == parDefaut || nombre.value(langue) > 0))
            candidates.append(langue);

    std::optional<MetadataLanguage> source;
    for (const MetadataLanguage langue : toutes) {
        if (!candidates.contains(langue))
            continue;
        // The first candidate is taken even with no text. Equal photo counts are settled by the
        // parts filled, and a full tie keeps the earlier language in the vocabulary.
        if (!source || nombre.value(langue) > nombre.value(*source)
            || (nombre.value(langue) == nombre.value(*source)
                && remplissage.value(langue) > remplissage.value(*source)))
            source = langue;
    }
    QList<MetadataLanguage> autres = candidates;
    if (source)
        autres.removeAll(*source);
    // No second candidate to choose: English is proposed, or French when English is the source.
    // Without any candidate, source is empty and the answer is English.
    if (autres.isEmpty())
        return source == MetadataLanguage::anglais ? MetadataLanguage::francais : MetadataLanguage::anglais;
    // The first in candidate order among the least filled, then the least present.
    return *std::min_element(autres.cbegin(), autres.cend(), [&](MetadataLanguage a, MetadataLanguage b) {
        // Pairs compare parts first, then photos: at 2 parts each, a language in one photo comes
        // before one spread over two. On a full tie min_element keeps the first, so the interface
        // language wins.
        return std::pair(remplissage.value(a), nombre.value(a)) < std::pair(remplissage.value(b), nombre.value(b));
    });
}
