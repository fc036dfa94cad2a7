// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/ComparaisonDeTextes.h"

#include "Models/Texte/MotifCompose.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>

namespace {
const UChar* utf16(const QString& texte)
{
    return reinterpret_cast<const UChar*>(texte.utf16());
}

// ICU's comparison with canonical equivalence; `options` adds case folding. A failure of ICU
// (which only an allocation failure can cause) falls back to Qt on normalised texts.
bool egauxSelonICU(const QString& a, const QString& b, uint32_t options)
{
    UErrorCode erreur = U_ZERO_ERROR;
    const int32_t resultat = unorm_compare(utf16(a), int32_t(a.size()), utf16(b), int32_t(b.size()), options, &erreur);
    if (U_SUCCESS(erreur))
        return resultat == 0;
    const QString na = a.normalized(QString::NormalizationForm_D);
    const QString nb = b.normalized(QString::NormalizationForm_D);
    return (options & U_COMPARE_IGNORE_CASE) != 0 ? na.toCaseFolded() == nb.toCaseFolded() : na == nb;
}

// The C locale has no collation rules (Qt then compares code units and ignores the numeric
// mode): names are then ordered by the root rules, which English uses unchanged.
QLocale localeDeTri()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

struct CollateurDuFil {
    QString nomDeLocale;
    std::unique_ptr<QCollator> collateur;
};
// The text with every non-spacing mark dropped.
QString sansMarques(const QString& texte)
{
    QString resultat;
    resultat.reserve(texte.size());
    for (const char32_t point : texte.toUcs4()) {
        if (QChar::category(point) != QChar::Mark_NonSpacing)
            resultat += QString::fromUcs4(&point, 1);
    }
    return resultat;
}
} // namespace

QString plierLaCasse(const QString& texte)
{
    if (texte.isEmpty())
        return texte;
    const auto longueur = int32_t(texte.size());
    UErrorCode erreur = U_ZERO_ERROR;
    const int32_t requis = u_strFoldCase(nullptr, 0, utf16(texte), longueur, U_FOLD_CASE_DEFAULT, &erreur);
    if (erreur != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(erreur))
        return texte.toCaseFolded();
    QString plie(requis, Qt::Uninitialized);
    erreur = U_ZERO_ERROR;
    u_strFoldCase(reinterpret_cast<UChar*>(plie.data()), requis, utf16(texte), longueur, U_FOLD_CASE_DEFAULT, &erreur);
    if (U_FAILURE(erreur))
        return texte.toCaseFolded();
    return plie;
}

QString sansDiacritiques(const QString& texte)
{
    return sansMarques(texte.normalized(QString::NormalizationForm_D)).normalized(QString::NormalizationForm_C);
}

QString plierCasseEtDiacritiques(const QString& texte)
{
    return sansMarques(
        plierLaCasse(texte.normalized(QString::NormalizationForm_D)).normalized(QString::NormalizationForm_D));
}

std::optional<char32_t> formeSansLargeur(char32_t point)
{
    const QChar::Decomposition etiquette = QChar::decompositionTag(point);
    if (etiquette != QChar::Wide && etiquette != QChar::Narrow)
        return std::nullopt;
    // Every width form of Unicode decomposes to exactly one code point.
    const QString decomposition = QChar::decomposition(point);
    if (decomposition.isEmpty())
        return std::nullopt;
    return decomposition.toUcs4().constFirst();
}

QString sansLargeur(const QString& texte)
{
    QString resultat;
    resultat.reserve(texte.size());
    for (char32_t point : texte.toUcs4()) {
        if (const auto ordinaire = formeSansLargeur(point))
            point = *ordinaire;
        resultat += QString::fromUcs4(&point, 1);
    }
    return resultat;
}

namespace {

const QCollator& collateurDeNoms()
{
    thread_local CollateurDuFil fil;
    const QLocale locale = localeDeTri();
    if (!fil.collateur || fil.nomDeLocale != locale.name()) {
        fil.collateur = std::make_unique<QCollator>(locale);
        fil.collateur->setNumericMode(true);
        fil.collateur->setCaseSensitivity(Qt::CaseInsensitive);
        fil.nomDeLocale = locale.name();
    }
    return *fil.collateur;
}

} // namespace

int comparerCommeDesNomsDeFichiers(const QString& a, const QString& b)
{
    return collateurDeNoms().compare(a, b);
}

QCollatorSortKey cleDeNomDeFichier(const QString& nom)
{
    return collateurDeNoms().sortKey(nom);
}

bool memeTexte(const QString& a, const QString& b)
{
    return a == b || egauxSelonICU(a, b, 0);
}

bool memeListe(const QStringList& a, const QStringList& b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), memeTexte);
}

namespace {

bool enAscii(const QString& texte)
{
    return std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool memeTexteSansCasse(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // Between two ASCII texts the folding only lowers A to Z, and no text is equivalent to another;
    // a text with one other character may still fold to an ASCII one (the Kelvin sign, "ß", "ﬀ").
    if (enAscii(a) && enAscii(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return egauxSelonICU(a, b, U_COMPARE_IGNORE_CASE | U_FOLD_CASE_DEFAULT);
}

bool contientSansCasse(const QStringList& liste, const QString& texte)
{
    // The same spelling is the usual case, and needs no folding.
    return liste.contains(texte)
        || std::any_of(
            liste.cbegin(), liste.cend(), [&](const QString& autre) { return memeTexteSansCasse(autre, texte); });
}

QStringList absentsDe(
    const QStringList& liste, const QStringList& autre, bool (*contient)(const QStringList&, const QString&))
{
    QStringList resultat;
    for (const QString& element : liste) {
        if (!contient(autre, element))
            resultat.append(element);
    }
    return resultat;
}

namespace {

// The text in Unicode's composed form; a text below U+0300 is its own composed form.
QString enFormeC(const QString& texte)
{
    for (const QChar c : texte)
        if (c.unicode() >= 0x300)
            return texte.normalized(QString::NormalizationForm_C);
    return texte;
}

} // namespace

bool contientTexte(const QString& texte, const QString& motif)
{
    return contientTexteCompose(enFormeC(texte), enFormeC(motif));
}

QString enFormeComposee(const QString& texte)
{
    return enFormeC(texte);
}

namespace {

// A boundary of characters lies at `position` whatever the rest of `texte`: at either end, or
// between two code points below U+0300 other than CR LF (none of them joins the next one: marks,
// joiners, Hangul jamo and regional indicators all come later).
bool limiteCertaine(QStringView texte, qsizetype position)
{
    if (position <= 0 || position >= texte.size())
        return true;
    const char16_t avant = texte[position - 1].unicode();
    const char16_t apres = texte[position].unicode();
    return avant < 0x300 && apres < 0x300 && !(avant == u'\r' && apres == u'\n');
}

} // namespace

namespace {

// Whether the motif of `longueur` characters that `trouver(depuis)` finds in `t` (its next place
// from `depuis`, -1 when none) occurs there with whole characters at both ends.
template <class Trouver>
bool trouveAuxLimites(const QString& t, qsizetype longueur, Trouver&& trouver)
{
    if (longueur == 0)
        return true;
    qsizetype debut = trouver(0);
    if (debut < 0)
        return false;
    std::optional<QTextBoundaryFinder> limites;
    const auto limite = [&](qsizetype position) {
        if (limiteCertaine(t, position))
            return true;
        if (!limites)
            limites.emplace(QTextBoundaryFinder::Grapheme, t);
        limites->setPosition(position);
        return limites->isAtBoundary();
    };
    for (; debut >= 0; debut = trouver(debut + 1))
        if (limite(debut) && limite(debut + longueur))
            return true;
    return false;
}

} // namespace

bool contientTexteCompose(const QString& t, const QString& m)
{
    return trouveAuxLimites(t, m.size(), [&](qsizetype depuis) { return t.indexOf(m, depuis); });
}

bool contientTexteCompose(const QString& t, const MotifCompose& m)
{
    return trouveAuxLimites(t, m.texte().size(), [&](qsizetype depuis) { return m.dans(t, depuis); });
}

bool prolonge(const QString& nouveau, const QString& ancien)
{
    // An occurrence of `nouveau` starts at a boundary of the text searched; the boundaries inside
    // it are then those of `nouveau` alone, so `ancien` ends at one too.
    if (ancien.isEmpty() || nouveau.size() <= ancien.size() || !nouveau.startsWith(ancien))
        return false;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, nouveau);
    limites.setPosition(ancien.size());
    return limites.isAtBoundary();
}
