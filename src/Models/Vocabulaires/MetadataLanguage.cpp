// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/MetadataLanguage.h"

#include "Models/Langues/LangueInterface.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

using namespace Qt::StringLiterals;

// Turns the metadata languages into stored text, codes and translated labels, and reads languages
// back from codes, settings, service configuration and language tags. The fixed texts come from
// switches over the enum, while the code lookup and the service list compare against code(), so
// those readers follow any change made there. Tag reading in depuisCode() instead has its own
// literals, which must be kept in step by hand. The functions share no state and can be called in
// any order.
QString rawValue(MetadataLanguage langue)
{
    switch (langue) {
    case MetadataLanguage::anglais: return u"anglais"_s;
    case MetadataLanguage::francais: return u"francais"_s;
    case MetadataLanguage::allemand: return u"allemand"_s;
    case MetadataLanguage::espagnol: return u"espagnol"_s;
    case MetadataLanguage::chinois: return u"chinois"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString code(MetadataLanguage langue)
{
    switch (langue) {
    case MetadataLanguage::anglais: return u"en"_s;
    case MetadataLanguage::francais: return u"fr"_s;
    case MetadataLanguage::allemand: return u"de"_s;
    case MetadataLanguage::espagnol: return u"es"_s;
    case MetadataLanguage::chinois: return u"zh"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString libelle(MetadataLanguage langue)
{
    switch (langue) {
    case MetadataLanguage::anglais: return traduire(u"Anglais"_s);
    case MetadataLanguage::francais: return traduire(u"Français"_s);
    case MetadataLanguage::allemand: return traduire(u"Allemand"_s);
    case MetadataLanguage::espagnol: return traduire(u"Espagnol"_s);
    case MetadataLanguage::chinois: return traduire(u"Chinois simplifié"_s);
    }
    Q_UNREACHABLE();
    return {};
}

QString libelleEnLangue(MetadataLanguage langue)
{
    switch (langue) {
    case MetadataLanguage::anglais: return traduire(u"en anglais"_s);
    case MetadataLanguage::francais: return traduire(u"en français"_s);
    case MetadataLanguage::allemand: return traduire(u"en allemand"_s);
    case MetadataLanguage::espagnol: return traduire(u"en espagnol"_s);
    case MetadataLanguage::chinois: return traduire(u"en chinois simplifié"_s);
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<MetadataLanguage> metadataLanguageDuCode(QStringView codeCherche)
{
    // The cases are tried through code(), so a language added to the enum and to its Vocabulaire
    // becomes searchable once code() knows it.
    for (const MetadataLanguage langue : tousLesCas<MetadataLanguage>()) {
        if (code(langue) == codeCherche)
            return langue;
    }
    return std::nullopt;
}

QList<MetadataLanguage> autres(MetadataLanguage langue)
{
    QList<MetadataLanguage> resultat;
    for (const MetadataLanguage autre : tousLesCas<MetadataLanguage>()) {
        if (autre != langue)
            resultat.append(autre);
    }
    return resultat;
}

MetadataLanguage siDisponible(MetadataLanguage langue, const QList<MetadataLanguage>& offertes)
{
    return offertes.contains(langue) ? langue : MetadataLanguage::anglais;
}

QList<MetadataLanguage> disponibles(const QJsonValue& metadataLanguages)
{
    QSet<QString> codes;
    // Anything but an array, the undefined value included, leaves the set empty, and only the two
    // base languages come out.
    if (metadataLanguages.isArray()) {
        const QJsonArray elements = metadataLanguages.toArray();
        for (const QJsonValue& element : elements) {
            if (element.isString())
                codes.insert(element.toString());
        }
    }
    QList<MetadataLanguage> resultat{MetadataLanguage::anglais, MetadataLanguage::francais};
    // Walking the fixed list rather than the received codes sets the order and drops duplicates
    // and unknown codes: ["zh", "de", "de", "it"] gives anglais, francais, allemand, chinois.
    for (const MetadataLanguage langue : languesSupplementaires) {
        if (codes.contains(code(langue)))
            resultat.append(langue);
    }
    return resultat;
}

std::optional<MetadataLanguage> depuisReglage(
    const std::optional<QString>& valeurStockee, std::optional<LangueInterface> langueInterface)
{
    if (!valeurStockee)
        return std::nullopt;
    // This value is no raw value of the enum, so it has to be caught before the general reading
    // below. An empty interface language compares unequal to anglais and so falls to francais.
    if (*valeurStockee == u"lesDeux") {
        return langueInterface == LangueInterface::anglais ? MetadataLanguage::anglais : MetadataLanguage::francais;
    }
    return depuisRawValue<MetadataLanguage>(*valeurStockee);
}

std::optional<LangueDuCode> depuisCode(const QString& tag)
{
    const QString minuscules = tag.trimmed().toLower();
    // Empty parts are dropped: "-" leaves no part and gives none, while "en-" leaves one part and
    // counts as exact.
    const QStringList sousEtiquettes = minuscules.split(u'-', Qt::SkipEmptyParts);
    if (sousEtiquettes.isEmpty())
        return std::nullopt;
    const QString& premiere = sousEtiquettes.first();
    // For the four languages other than Chinese, exact means a single part: "en" is exact, "en-GB"
    // is not.
    const bool seule = sousEtiquettes.size() == 1;
    if (premiere == u"en")
        return LangueDuCode{MetadataLanguage::anglais, seule};
    if (premiere == u"fr")
        return LangueDuCode{MetadataLanguage::francais, seule};
    if (premiere == u"de")
        return LangueDuCode{MetadataLanguage::allemand, seule};
    if (premiere == u"es")
        return LangueDuCode{MetadataLanguage::espagnol, seule};
    if (premiere == u"zh") {
        // The script or region may sit at any place after the first part, so all are checked:
        // "zh-Hant-HK" stops at "hant", "zh-TW" at "tw".
        for (qsizetype i = 1; i < sousEtiquettes.size(); ++i) {
            const QString& s = sousEtiquettes.at(i);
            if (s == u"hant" || s == u"tw" || s == u"hk" || s == u"mo")
                return std::nullopt;
        }
        // Only the full tag "zh-Hans" is exact. Plain "zh", "zh-CN" and "zh-Hans-CN" give chinois
        // with exact false.
        return LangueDuCode{MetadataLanguage::chinois, minuscules == u"zh-hans"};
    }
    return std::nullopt;
}
