// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Formats/Formats.h"

#include "Models/Langues/LangueInterface.h"

#include <unicode/currunit.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
icu::Locale localeIcu(LangueInterface langue)
{
    return icu::Locale(Langues::nomDeLocale(langue).toLatin1().constData());
}

QString depuisIcu(const icu::UnicodeString& texte)
{
    return QString(reinterpret_cast<const QChar*>(texte.getBuffer()), texte.length());
}

// The formatted text, or the empty text when ICU fails.
QString formater(const icu::number::LocalizedNumberFormatter& formateur, double valeur)
{
    UErrorCode statut = U_ZERO_ERROR;
    const icu::number::FormattedNumber resultat = formateur.formatDouble(valeur, statut);
    const icu::UnicodeString texte = resultat.toString(statut);
    if (U_FAILURE(statut))
        return {};
    return depuisIcu(texte);
}

QString montant(double euros, bool troisDecimales)
{
    UErrorCode statut = U_ZERO_ERROR;
    const icu::CurrencyUnit euro(u"EUR", statut);
    if (U_FAILURE(statut))
        return {};
    auto formateur = icu::number::NumberFormatter::withLocale(localeIcu(langueCourante())).unit(euro);
    if (troisDecimales)
        formateur = formateur.precision(icu::number::Precision::fixedFraction(3));
    return formater(formateur, euros);
}
} // namespace

QString compteFormate(qint64 nombre, const QString& singulier, const QString& pluriel)
{
    return formaterTraduit(selonLeNombre(nombre, singulier, pluriel), {nombreFormate(nombre)});
}

QString nombreFormate(qint64 nombre)
{
    // ICU rather than QLocale: Qt 6.4 misplaces the separators of locales that group only from
    // five digits on (es_ES gives 1234.567 for a million and more).
    // The formatter of each language is kept, one per thread, from its first number on: making it
    // costs far more than a number (the left column formats a count per row at each paint), and a
    // change of language back and forth would make it again each time.
    thread_local std::array<std::optional<icu::number::LocalizedNumberFormatter>,
        Vocabulaire<LangueInterface>::cas.size()>
        formateurs;
    const LangueInterface langue = langueCourante();
    std::optional<icu::number::LocalizedNumberFormatter>& formateur = formateurs.at(std::size_t(langue));
    if (!formateur)
        formateur.emplace(icu::number::NumberFormatter::withLocale(localeIcu(langue)));
    UErrorCode statut = U_ZERO_ERROR;
    const icu::number::FormattedNumber resultat = formateur->formatInt(nombre, statut);
    const icu::UnicodeString texte = resultat.toString(statut);
    if (U_FAILURE(statut) || texte.isEmpty())
        return QString::number(nombre);
    return depuisIcu(texte);
}

QString tailleEnOctets(qint64 octets)
{
    if (octets < 1000)
        return formaterTraduit(u"%d octets"_s, {octets});

    struct Unite {
        double octets;
        icu::MeasureUnit (*unite)();
    };
    static constexpr Unite unites[] = {
        {1e15, &icu::MeasureUnit::getPetabyte},
        {1e12, &icu::MeasureUnit::getTerabyte},
        {1e9, &icu::MeasureUnit::getGigabyte},
        {1e6, &icu::MeasureUnit::getMegabyte},
        {1e3, &icu::MeasureUnit::getKilobyte},
    };
    const auto valeur = static_cast<double>(octets);
    for (const Unite& unite : unites) {
        if (valeur < unite.octets)
            continue;
        const auto formateur = icu::number::NumberFormatter::withLocale(localeIcu(langueCourante()))
                                   .unit(unite.unite())
                                   .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                                   .precision(icu::number::Precision::maxFraction(1));
        const QString texte = formater(formateur, valeur / unite.octets);
        if (!texte.isEmpty())
            return texte;
        break;
    }
    return formaterTraduit(u"%d octets"_s, {octets});
}

QString montantEnEuros(qint64 centimes)
{
    return montant(static_cast<double>(centimes) / 100.0, false);
}

QString montantEnEurosPrecis(double centimes)
{
    if (!std::isfinite(centimes))
        return {};
    return montant(centimes / 100.0, true);
}
