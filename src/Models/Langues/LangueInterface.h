// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/Vocabulaire.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>

// The languages the interface is shown in. The case order is the order of the language picker
// and of every loop over the languages.
enum class LangueInterface : std::uint8_t { francais, anglais, allemand, espagnol, chinois };

template <>
struct Vocabulaire<LangueInterface> {
    static constexpr std::array cas{LangueInterface::francais, LangueInterface::anglais, LangueInterface::allemand,
        LangueInterface::espagnol, LangueInterface::chinois};
};

// "francais", "anglais"... (the stored form).
[[nodiscard]] QString rawValue(LangueInterface langue);

namespace Langues {
// A system language identifier ("en_GB", "zh-Hant-TW"...) mapped onto an interface language:
// fr, en, de, es as such; Chinese only when simplified (Hans, or a CN, SG or MY region, or no
// region at all), English for traditional Chinese; none for any other language.
std::optional<LangueInterface> depuisIdentifiant(const QString& identifiant);
// The language's own name, never translated ("Français", "English"...).
QString nomPropre(LangueInterface langue);
// The locale of formats, numbers and dates: fr_FR, en_GB, de_DE, es_ES, zh_CN.
QString nomDeLocale(LangueInterface langue);
} // namespace Langues

// The process-wide interface language: francais until the settings are read. Written on the main
// thread only, read from any thread.
LangueInterface langueCourante();
void definirLangueCourante(LangueInterface langue);

// A French interface text in the current interface language (the French text when no
// translation exists or the translation is empty). Costs nothing while the interface is French.
QString traduire(const QString& francais);
// The same lookup in a given language, whatever the current one.
QString traduireEn(LangueInterface langue, const QString& francais);

// One argument of formaterTraduit: an integer for %d, a text for %@.
struct ArgumentDeFormat {
    template <std::integral Entier>
    requires(!std::same_as<Entier, bool>) ArgumentDeFormat(Entier n)
        : estTexte(false), nombre(static_cast<qint64>(n)) // NOLINT(google-explicit-constructor)
    {
    }
    ArgumentDeFormat(const QString& t) : estTexte(true), texte(t) {} // NOLINT(google-explicit-constructor)
    bool estTexte;
    qint64 nombre = 0;
    QString texte;
};

// Translates the French format and fills %d, %@ and %% with the arguments, in the interface
// language's locale. With no arguments the translated format comes back untouched.
QString formaterTraduit(const QString& formatFrancais, const QList<ArgumentDeFormat>& arguments = {});

// Fills an already chosen format (translated or not) with the locale of the given language:
// %d prints the integer in plain digits (no grouping), %@ the text, %% one percent sign. Arguments
// are taken in order; a placeholder left without an argument stays as written, arguments left
// over are ignored, a text given for %d or an integer given for %@ is printed as it is, and a
// percent sign followed by anything else stays a percent sign. With no arguments the format
// comes back untouched.
QString remplirFormat(const QString& format, const QList<ArgumentDeFormat>& arguments, LangueInterface langue);

// An integer as the interface language writes it in a sentence, its digits grouped as that
// language groups them ("1 000 001" in French, "1,000,001" in English, "1.000.001" in German),
// to be given to formaterTraduit as a text.
QString nombreGroupe(qint64 nombre);

// Picks the singular or the plural French key for a count, by the rule of the interface language:
// French takes the plural above 1 (0 and 1 are singular), the other languages whenever the count
// is not 1.
const QString& selonLeNombre(qint64 nombre, const QString& singulier, const QString& pluriel);
// The counted message for a count: the key chosen by selonLeNombre, translated and filled with
// the count ("Retrait de %d photos" with 3; "Retrait d'une photo" needs no filling).
QString formaterSelonLeNombre(qint64 nombre, const QString& singulier, const QString& pluriel);

// " (texte)", or "（texte）" in Chinese.
QString entreParentheses(const QString& texte);
// The texts joined with ", " and closed by ".", or with "，" and "。" in Chinese.
QString phraseDeListe(const QStringList& textes);
// The texts joined by the translated "%@ — %@" (an en dash in German, a double dash in Chinese).
QString joindreParTirets(const QStringList& textes);

// The French text and its translation in each of the four tables.
QSet<QString> toutesLesTraductions(const QString& francais);
