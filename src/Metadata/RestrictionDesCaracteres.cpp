// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/RestrictionDesCaracteres.h"

#include "Models/Texte/Caracteres.h"
#include "Models/Texte/ComparaisonDeTextes.h"

#include <QSet>

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Fits texts and keywords to rules on characters: ASCII only, forbidden characters and, for
// keywords to be written, upper case. restreindreCaracteres() does the central work: the text is
// cut once into characters, converted to ASCII through this table and the filter when asked,
// stripped of forbidden characters, then tidied of spare spaces. The callers differ in what they
// do when nothing is left: restreindreTexte() falls back to the trimmed original, while
// restreindreMotsClesAEcrire() lets the keyword drop out. The functions share no changing state,
// so calls do not depend on one another.
constexpr std::array<std::pair<char16_t, QLatin1StringView>, 19> remplacements{{
    {u'\u2019', "'"_L1},
    {u'\u2018', "'"_L1},
    {u'\u201C', "\""_L1},
    {u'\u201D', "\""_L1},
    {u'\u2013', "-"_L1},
    {u'\u2014', "-"_L1},
    {u'\u2026', "..."_L1},
    {u'\u00A0', " "_L1},
    {u'\u0152', "OE"_L1},
    {u'\u0153', "oe"_L1},
    {u'\u00C6', "AE"_L1},
    {u'\u00E6', "ae"_L1},
    {u'\u00DF', "ss"_L1},
    {u'\u20AC', "EUR"_L1},
    {u'\u00B0', " deg"_L1},
    {u'\u00D7', "x"_L1},
    {u'\u2022', "-"_L1},
    {u'\u00AB', "\""_L1},
    {u'\u00BB', "\""_L1},
}};

// The code points that stand with ideographs in Chinese text: CJK punctuation, radicals and
// symbols, bopomofo, compatibility and full-width forms, and the middle dot.
bool accompagneLesIdeogrammes(char32_t point)
{
    constexpr std::array<std::pair<char32_t, char32_t>, 9> plages{{
        {0x00B7, 0x00B7},
        {0x2E80, 0x2FDF},
        {0x3000, 0x303F},
        {0x3100, 0x312F},
        {0x31A0, 0x31EF},
        {0x3200, 0x33FF},
        {0xFE10, 0xFE1F},
        {0xFE30, 0xFE6F},
        {0xFF00, 0xFFEF},
    }};
    // Both ends of a range belong to it, which is what lets the single point 0x00B7 stand as a
    // range.
    return std::any_of(plages.begin(), plages.end(),
        [point](const auto& plage) { return point >= plage.first && point <= plage.second; });
}

// A character as compared with another: canonically equivalent forms are the same character.
QString forme(QStringView caractere)
{
    return caractere.toString().normalized(QString::NormalizationForm_C);
}

// The characters of a text of `taille` code units, without those of `interdits`.
QString sansLesInterdits(const QList<QStringView>& caracteresDuTexte, qsizetype taille, const QString& interdits)
{
    // Forbidding U+00E9 also removes an "e" followed by U+0301, since both sides are compared in
    // their composed form.
    QSet<QString> exclus;
    for (const QStringView caractere : caracteres(interdits))
        exclus.insert(forme(caractere));
    QString resultat;
    resultat.reserve(taille);
    for (const QStringView caractere : caracteresDuTexte) {
        if (!exclus.contains(forme(caractere)))
            resultat += caractere;
    }
    return resultat;
}

// A text cut once into its characters, with what the rules ask of them.
struct TexteDecoupe {
    // These are views into the text given to the constructor, which must outlive this object and
    // stay unmodified.
    QList<QStringView> caracteres;
    bool ideogrammes = false;     // one of its code points is an ideograph
    bool lettreOuChiffre = false; // one of its characters is a letter or a number

    // Ideographs are looked for only when `chercherLesIdeogrammes`.
    TexteDecoupe(const QString& texte, bool chercherLesIdeogrammes) : caracteres(::caracteres(texte))
    {
        for (const QStringView caractere : caracteres) {
            // Only the first code point of each character is tested, so combining marks after it
            // do not count.
            lettreOuChiffre = lettreOuChiffre || QChar::isLetterOrNumber(premierPoint(caractere));
            for (qsizetype i = 0; chercherLesIdeogrammes && !ideogrammes && i < caractere.size(); ++i) {
                char32_t point = caractere.at(i).unicode();
                // A surrogate pair is joined before the test and both units are skipped: D840 DC00
                // is tested once, as U+20000. An unpaired surrogate is tested as it stands.
                if (QChar::isHighSurrogate(point) && i + 1 < caractere.size() && caractere.at(i + 1).isLowSurrogate()) {
                    point = QChar::surrogateToUcs4(caractere.at(i), caractere.at(i + 1));
                    ++i;
                }
                ideogrammes = u_hasBinaryProperty(UChar32(point), UCHAR_IDEOGRAPHIC) != 0;
            }
        }
    }
};

// The table comes first, so that U+00DF becomes "ss" before anything can drop it. Diacritics go
// before the filter, which would otherwise remove an accented letter such as U+00E9 whole.
QString versASCII(const QString& texte, const TexteDecoupe& decoupe, bool garderIdeogrammes)
{
    // Permission is not enough: the text must hold an ideograph. Otherwise the filter drops
    // companion characters too, and the middle dot of a purely Latin text does not survive.
    const bool garder = garderIdeogrammes && decoupe.ideogrammes;
    QString remplace;
    remplace.reserve(texte.size());
    for (const QStringView caractere : decoupe.caracteres) {
        if (const auto remplacement = remplacementASCII(caractere))
            remplace += *remplacement;
        else if (garder)
            remplace += caractere;
        else if (const auto demiChasse = versDemiChasse(caractere))
            remplace += *demiChasse;
        else
            remplace += caractere;
    }
    return filtrerVersASCII(sansDiacritiques(remplace), garder);
}

bool sansRegle(bool ascii, const QString& interdits)
{
    return !ascii && interdits.isEmpty();
}

// Drops the empty texts and every text whose lower-case form an earlier one had.
QStringList sansRepetitionsSansCasse(const QStringList& textes)
{
    QStringList gardes;
    QSet<QString> vus;
    for (const QString& texte : textes) {
        if (texte.isEmpty())
            continue;
        // The lower-case form serves only for comparison; the first spelling and the order are
        // kept, so "Mer", "mer", "Ciel" gives "Mer", "Ciel".
        QString minuscule = texte.toLower();
        if (vus.contains(minuscule))
            continue;
        vus.insert(std::move(minuscule));
        gardes.append(texte);
    }
    return gardes;
}

} // namespace

std::optional<QLatin1StringView> remplacementASCII(QStringView caractere)
{
    // The table's keys are single code units, so a surrogate pair or a letter with a combining
    // mark can have no entry.
    if (caractere.size() != 1)
        return std::nullopt;
    const char16_t unite = caractere.at(0).unicode();
    const auto trouve = std::find_if(remplacements.begin(), remplacements.end(),
        [unite](const auto& remplacement) { return remplacement.first == unite; });
    if (trouve == remplacements.end())
        return std::nullopt;
    return trouve->second;
}

std::optional<QChar> versDemiChasse(QStringView caractere)
{
    const char32_t point = premierPoint(caractere);
    // The character must be exactly one code point; converting a base followed by a combining mark
    // would lose the mark.
    if (caractere.isEmpty() || caractere.size() != (QChar::requiresSurrogates(point) ? 2 : 1))
        return std::nullopt;
    const auto ordinaire = formeSansLargeur(point);
    // The narrowing to one unit below relies on this limit, and the result needs no further
    // conversion to be ASCII.
    if (!ordinaire || *ordinaire >= 0x80)
        return std::nullopt;
    return QChar(char16_t(*ordinaire));
}

QString filtrerVersASCII(const QString& texte, bool garderIdeogrammes)
{
    QString resultat;
    resultat.reserve(texte.size());
    // Working on code points rather than code units keeps an ideograph outside the basic plane
    // from being tested as two surrogates.
    for (const char32_t point : texte.toUcs4()) {
        // The newline is the only character below 0x20 that passes; a tab is dropped, not turned
        // into a space.
        const bool garde = point == U'\n' || (point >= 0x20 && point <= 0x7F)
            || (garderIdeogrammes
                && (accompagneLesIdeogrammes(point) || u_hasBinaryProperty(UChar32(point), UCHAR_IDEOGRAPHIC)));
        if (garde)
            resultat += QString::fromUcs4(&point, 1);
    }
    return resultat;
}

bool contientUneLettreOuUnChiffre(const QString& texte)
{
    const QList<QStringView> liste = caracteres(texte);
    return std::any_of(liste.begin(), liste.end(),
        [](QStringView caractere) { return QChar::isLetterOrNumber(premierPoint(caractere)); });
}

QString restreindreCaracteres(const QString& texte, bool ascii, const QString& interdits, bool garderIdeogrammes)
{
    const TexteDecoupe decoupe(texte, ascii && garderIdeogrammes);
    QString resultat = ascii ? versASCII(texte, decoupe, garderIdeogrammes) : texte;
    // After the ASCII conversion the first cut no longer matches the text, so it is cut again;
    // otherwise the first one is reused.
    if (!interdits.isEmpty())
        resultat = sansLesInterdits(ascii ? caracteres(resultat) : decoupe.caracteres, resultat.size(), interdits);
    // Comes after the removals, which can bring spaces together: "a & b" without "&" has two. The
    // loop repeats because one pass only halves a run, four spaces giving two and then one.
    while (resultat.contains("  "_L1))
        resultat.replace("  "_L1, " "_L1);
    resultat = resultat.trimmed();
    // A text that had a letter or number and lost them all is given up: "7!" with "7" forbidden
    // gives an empty text, not "!". A text that was only "!" from the start stays.
    if (decoupe.lettreOuChiffre && !contientUneLettreOuUnChiffre(resultat))
        return {};
    return resultat;
}

// Without rules the text comes back untouched, outer spaces included. With rules, the result is
// empty only for a blank text, and the fallback may still hold characters the rules exclude.
QString restreindreTexte(const QString& texte, bool ascii, const QString& interdits)
{
    if (sansRegle(ascii, interdits))
        return texte;
    const QString restreint = restreindreCaracteres(texte, ascii, interdits, true);
    return restreint.isEmpty() ? texte.trimmed() : restreint;
}

QStringList restreindreMotsCles(const QStringList& motsCles, bool ascii, const QString& interdits)
{
    QStringList restreints;
    restreints.reserve(motsCles.size());
    for (const QString& motCle : motsCles)
        restreints.append(restreindreTexte(motCle, ascii, interdits));
    // Repetitions are sought after the restriction, which can create them: with "-" forbidden,
    // "a-b" and "ab" become the same keyword.
    return sansRepetitionsSansCasse(restreints);
}

QStringList restreindreMotsClesAEcrire(
    const QStringList& motsCles, bool ascii, const QString& interdits, bool garderIdeogrammes)
{
    // Without rules the list is returned as it is, repetitions and empty keywords included, unlike
    // in restreindreMotsCles().
    if (sansRegle(ascii, interdits))
        return motsCles;
    QStringList restreints;
    restreints.reserve(motsCles.size());
    for (const QString& motCle : motsCles)
        restreints.append(restreindreCaracteres(motCle, ascii, interdits, garderIdeogrammes));
    return sansRepetitionsSansCasse(restreints);
}

QStringList motsClesAEcrire(const QStringList& motsCles, const ReglesDeTexte& regles)
{
    // A control character never reaches the file, whatever the rules; a keyword of nothing else
    // is dropped.
    QStringList propres;
    propres.reserve(motsCles.size());
    for (const QString& motCle : motsCles) {
        // A keyword without control characters passes unchanged; only one that had to be cleaned
        // is trimmed.
        if (!contientDesCaracteresDeControle(motCle, Lignes::une))
            propres.append(motCle);
        else if (QString propre = sansCaracteresDeControle(motCle, Lignes::une).trimmed(); !propre.isEmpty())
            propres.append(std::move(propre));
    }
    // Ideographs are not kept here, so under the ASCII rule a keyword made only of them
    // disappears.
    const QStringList restreints
        = restreindreMotsClesAEcrire(propres, regles.asciiOnly, regles.forbiddenCharacters, false);
    if (!regles.uppercaseMetadata)
        return restreints;
    QStringList majuscules;
    // A second search for repetitions is needed: when no character rule applies, the list above
    // was not reduced, and "mer" and "Mer" both arrive here to become "MER".
    QSet<QString> vus;
    for (const QString& motCle : restreints) {
        QString enMajuscules = motCle.toUpper();
        if (vus.contains(enMajuscules))
            continue;
        vus.insert(enMajuscules);
        majuscules.append(std::move(enMajuscules));
    }
    return majuscules;
}
