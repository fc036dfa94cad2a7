// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Referentiels/CodePaysISO.h"

#include "Models/Texte/ComparaisonDeTextes.h"

#include <QSet>

#include <unicode/uloc.h>

using namespace Qt::StringLiterals;

namespace {
// The two-letter regions of the locale data, in its order.
const QList<QByteArray>& regionsISO()
{
    static const QList<QByteArray> regions = [] {
        QList<QByteArray> liste;
        for (const char* const* code = uloc_getISOCountries(); code != nullptr && *code != nullptr; ++code) {
            const QByteArray region(*code);
            // Only codes of two letters are kept, the form codePaysISO() tests for and returns.
            if (region.size() == 2 && QChar::isLetter(uchar(region[0])) && QChar::isLetter(uchar(region[1])))
                liste.append(region);
        }
        return liste;
    }();
    return regions;
}

// Expects upper case, as in the locale data: "FR" is found, "fr" is not.
bool estRegionISO(const QString& code)
{
    static const QSet<QString> ensemble = [] {
        QSet<QString> codes;
        for (const QByteArray& region : regionsISO())
            codes.insert(QString::fromLatin1(region));
        return codes;
    }();
    return ensemble.contains(code);
}

// The region's name in a locale; none when the locale data has no name for it (ICU then hands
// back the code itself).
std::optional<QString> nomDeRegion(const QByteArray& region, const char* locale)
{
    // ICU reads the region out of a locale identifier, so the code is given an undetermined
    // language: "FR" becomes "und_FR".
    const QByteArray identifiant = "und_" + region;
    UChar tampon[256];
    UErrorCode erreur = U_ZERO_ERROR;
    const int32_t longueur = uloc_getDisplayCountry(identifiant.constData(), locale, tampon, 256, &erreur);
    // The default warning means that the requested locale had no name of its own, so the text is
    // refused as firmly as a failure.
    if (U_FAILURE(erreur) || erreur == U_USING_DEFAULT_WARNING || longueur <= 0 || longueur > 256)
        return std::nullopt;
    const QString nom = QString::fromUtf16(reinterpret_cast<const char16_t*>(tampon), longueur);
    if (nom == QString::fromLatin1(region))
        return std::nullopt;
    return nom;
}

QHash<QString, QString> construireLaTable()
{
    QHash<QString, QString> table;
    for (const QByteArray& region : regionsISO()) {
        // insert() overwrites, so when two names fold to the same key the later region or locale
        // takes it.
        for (const char* locale : {"fr_FR", "en_US", "en_GB"}) {
            if (const auto nom = nomDeRegion(region, locale))
                table.insert(normaliserNomDePays(*nom), QString::fromLatin1(region));
        }
    }
    // This second pass starts after all French and English names are in, so that a German, Spanish
    // or Chinese name can only fill a free key and never redirect one of them.
    for (const QByteArray& region : regionsISO()) {
        for (const char* locale : {"de_DE", "es_ES", "zh_CN"}) {
            if (const auto nom = nomDeRegion(region, locale)) {
                const QString cle = normaliserNomDePays(*nom);
                if (!table.contains(cle))
                    table.insert(cle, QString::fromLatin1(region));
            }
        }
    }
    static const std::pair<QStringView, QStringView> alias[] = {
        {u"turkey", u"TR"},
        {u"turquie", u"TR"},
        {u"angleterre", u"GB"},
        {u"england", u"GB"},
        {u"ecosse", u"GB"},
        {u"scotland", u"GB"},
        {u"usa", u"US"},
        {u"etats-unis", u"US"},
        {u"holland", u"NL"},
        {u"hollande", u"NL"},
        {u"coree du sud", u"KR"},
        {u"south korea", u"KR"},
    };
    // The alias keys must already be in folded form, as they are inserted without passing through
    // normaliserNomDePays().
    for (const auto& [cle, code] : alias)
        table.insert(cle.toString(), code.toString());
    return table;
}
} // namespace

QString normaliserNomDePays(const QString& nom)
{
    // Recomposing after the fold makes composed and decomposed spellings of a name give the same
    // key. Table and lookups both go through here, so a change affects them together.
    return plierCasseEtDiacritiques(nom).normalized(QString::NormalizationForm_C).trimmed();
}

const QHash<QString, QString>& codesPaysParNom()
{
    static const QHash<QString, QString> table = construireLaTable();
    return table;
}

// Tries the text as a code first, then as a name: "fr" gives "FR" directly, and "Allemagne" gives
// "DE" through the table.
std::optional<QString> codePaysISO(const QString& pays)
{
    const QString cle = normaliserNomDePays(pays);
    if (cle.isEmpty())
        return std::nullopt;
    // Two characters are not always a code: a Chinese name such as "法国" also has this length,
    // fails the region test and goes on to the table.
    if (cle.size() == 2) {
        const QString code = cle.toUpper();
        if (estRegionISO(code))
            return code;
    }
    const auto& table = codesPaysParNom();
    const auto trouve = table.constFind(cle);
    if (trouve == table.cend())
        return std::nullopt;
    return *trouve;
}
