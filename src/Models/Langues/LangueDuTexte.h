// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class ReconnaisseurDeLangue;

// In which of the five metadata languages a short metadata text (a title, a caption, a keyword)
// is written, and the narrower questions asked about such texts.
//
// Every answer prefers nothing to a doubt: German and Spanish need function words of their own to
// be trusted, Chinese needs ideographs and nothing that points to Traditional Chinese, Japanese or
// Korean. The statistical part is the recogniser's (ReconnaisseurDeLangue); the rest is here.
//
// The words of a text are its maximal runs of letters (a character whose first code point is
// Alphabetic, ideographs included); everything else separates words. Lengths count characters
// (grapheme clusters), lower case is Unicode's full mapping in no locale, and words are compared
// up to canonical equivalence. Every function may be called from any thread; the tables are
// built once, on first use.
namespace LangueDuTexte {

// A text recognised during a pass over many photos, kept by the pass under its trimmed text.
struct Reconnaissance {
    QString texte;                          // trimmed of white space and line ends
    std::optional<MetadataLanguage> langue; // what reconnaitre() answered
    friend bool operator==(const Reconnaissance&, const Reconnaissance&) = default;
};

// Distinct function words found, and whether a lower-case English function word stopped the count.
struct MotsMarqueurs {
    int nombre = 0;
    bool anglaisRencontre = false;
    friend bool operator==(const MotsMarqueurs&, const MotsMarqueurs&) = default;
};

// The recogniser's languages and the metadata languages they stand for, in this order: "en",
// "fr", "de", "es", "zh-Hans". The recogniser is constrained to exactly these.
[[nodiscard]] const QList<std::pair<QString, MetadataLanguage>>& languesReconnues();
// Lower-case function words of espagnol (34) and allemand (40); no other language has an entry.
[[nodiscard]] const QMap<MetadataLanguage, QSet<QString>>& motsMarqueurs();
// The 11 articles that may open a German or Spanish text with a capital letter.
[[nodiscard]] const QSet<QString>& articlesAmbigus();
// The 36 English function words.
[[nodiscard]] const QSet<QString>& motsOutilsAnglais();
// The 18 code points removed before the Traditional-Chinese comparison: alone they never make a
// text Traditional.
[[nodiscard]] const QSet<char32_t>& exemptionsDuTestTraditionnel();

// The raw recognition: no answer for a text too short (two characters or fewer, one with an
// ideograph), without a hypothesis of at least 0.65 that beats every other one, or recognised as
// Chinese without being plain Simplified Chinese. Does not confirm German or Spanish.
[[nodiscard]] std::optional<MetadataLanguage> reconnaitre(const QString& texte);
// reconnaitre() of the trimmed text, allemand and espagnol kept only when their function words
// confirm them.
[[nodiscard]] std::optional<MetadataLanguage> langue(const QString& texte);
// As above, except that allemand or espagnol needs no confirmation when `attendues` (a set)
// holds it.
[[nodiscard]] std::optional<MetadataLanguage> langue(const QString& texte, const QList<MetadataLanguage>& attendues);

// The trimmed text is not empty and holds an ideograph, or German function words, or Spanish ones.
[[nodiscard]] bool sembleEtranger(const QString& texte);
// The function words of `langue` in the text, each counted once; a capitalised word counts only
// as the first word, only when it is an ambiguous article with nothing but its first letter in
// upper case. A lower-case English function word ends the count with (0, true).
[[nodiscard]] MotsMarqueurs compterMotsMarqueurs(const QString& texte, MetadataLanguage langue);
// At least two function words of `langue`, no English one, and a lower-case content word of more
// than two characters.
[[nodiscard]] bool aDesMotsMarqueurs(const QString& texte, MetadataLanguage langue);
// A word of two characters or more, not a function word of `langue`, that is an English function
// word or in the English vocabulary.
[[nodiscard]] bool contientDeLAnglais(const QString& texte, MetadataLanguage langue);
// The text is surely in `langue`: not empty, recognised as `langue`, which is allemand or
// espagnol confirmed by function words, or chinois; and without an English word. Always false for
// anglais and francais.
[[nodiscard]] bool estSurementEn(
    const QString& texte, MetadataLanguage langue, std::optional<MetadataLanguage> reconnue);

[[nodiscard]] bool contientDesIdeogrammes(const QString& texte);
// A code point of kana (U+3041–30FA, U+30FD–30FF, U+31F0–31FF, U+FF66–FF9D) or hangul
// (U+1100–11FF, U+3130–318F, U+AC00–D7AF).
[[nodiscard]] bool contientKanaOuHangul(const QString& texte);
// The text must not be taken as Simplified Chinese: it holds kana or hangul, or converting it
// from Traditional to Simplified changes it (the exemptions aside), or that conversion failed.
[[nodiscard]] bool nEstPasDuChinoisSimplifie(const QString& texte);
// The word, then its American spellings: "colours" gives "colours", "colors".
[[nodiscard]] QStringList variantesOrthographiques(const QString& mot);

// The words of a text, in order (see above).
[[nodiscard]] QStringList mots(const QString& texte);

// Makes `reconnaisseur` the recogniser of the whole process (tests script it); nullptr gives back
// the system's. The recogniser must outlive its use.
void utiliserLeReconnaisseur(const ReconnaisseurDeLangue* reconnaisseur);

} // namespace LangueDuTexte
