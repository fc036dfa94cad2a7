// SPDX-License-Identifier: GPL-3.0-or-later
// The items of the settings synchronisation: which keys exist here, what each one carries, and
// what a received value does to the settings and to the server list.
#include "Service/SynchronisationDesReglages.h"

#include "Models/Reglages/AppSettings.h"
#include "Models/Texte/Caracteres.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Sending/ServeurDEnvoi.h"
#include "Sending/ServeursDEnvoi.h"

#include <QJsonValue>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Turns the settings and the server list into keyed JSON values, and writes received values back
// into them. Two fixed keys cover the text defaults and the analysis settings; each server adds a
// key made of a prefix and its UUID. clesLocales lists the keys, valeur builds the object for one
// of them, and appliquerLaValeur sends a received item to the function that stores it. Member
// names must match in both directions, because a member not found under its name leaves its
// setting as it was.
const QString cleDefauts = u"defauts"_s;
const QString cleAnalyse = u"analyse"_s;
const QString prefixeServeur = u"serveur:"_s;

// These bounds apply to received values only; valeur sends the settings as they stand.
constexpr qint64 motsClesMin = 5;
constexpr qint64 motsClesMax = 40;
constexpr qint64 legendeMin = 60;
constexpr qint64 legendeMax = 500;
constexpr qsizetype consignesMax = 2000;

// The identifier of a server key: "serveur:" (exact) and a UUID in its 36-character form, in
// upper or lower case.
std::optional<QUuid> identifiantDuServeur(const QString& cle)
{
    if (!cle.startsWith(prefixeServeur))
        return std::nullopt;
    const QStringView reste = QStringView(cle).mid(prefixeServeur.size());
    // QUuid::fromString also reads the form in braces, so the length check is what keeps to the
    // bare 36 characters.
    if (reste.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(reste);
    // A failed parse also gives the null UUID, so the text is compared to tell a key that spells
    // it from one that can't be read.
    if (id.isNull() && reste != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return id;
}

// A received whole number brought within its bounds; none for another JSON type or a fraction.
std::optional<qint64> entierBorne(const QJsonValue& valeur, qint64 min, qint64 max)
{
    if (!valeur.isDouble())
        return std::nullopt;
    const double nombre = valeur.toDouble();
    // 12.0 passes as a whole number, 12.5 doesn't.
    if (!std::isfinite(nombre) || std::trunc(nombre) != nombre)
        return std::nullopt;
    // Clamped while still a double: a number too large for qint64 becomes max instead of
    // overflowing in the cast.
    return qint64(std::clamp(nombre, double(min), double(max)));
}

} // namespace

QStringList SynchronisationDesReglages::clesLocales() const
{
    QStringList cles{cleDefauts, cleAnalyse};
    for (const ServeurDEnvoi& serveur : serveurs.liste())
        cles.append(serveur.cleDeSynchronisation());
    return cles;
}

std::optional<ObjetJsonOrdonne> SynchronisationDesReglages::valeur(const QString& cle) const
{
    if (cle == cleDefauts) {
        return ObjetJsonOrdonne{{u"auteur"_s, settings.defaultPseudonym()}, {u"credit"_s, settings.defaultCredit()},
            {u"source"_s, settings.defaultSource()}, {u"copyright"_s, settings.defaultCopyright()}};
    }
    if (cle == cleAnalyse) {
        return ObjetJsonOrdonne{{u"langue"_s, rawValue(settings.metadataLanguage())},
            {u"motsCles"_s, settings.targetTagCount()}, {u"legende"_s, settings.captionMaxChars()},
            {u"consignes"_s, settings.extraInstructions()}, {u"ascii"_s, settings.asciiOnly()},
            {u"interdits"_s, settings.forbiddenCharacters()}, {u"majuscules"_s, settings.uppercaseMetadata()}};
    }
    // An unknown key, a malformed server key and a server no longer in the list all give the same
    // answer: none.
    const auto id = identifiantDuServeur(cle);
    if (!id)
        return std::nullopt;
    const auto serveur = serveurs.serveur(*id);
    if (!serveur)
        return std::nullopt;
    return membresJson(*serveur, FormeDeDate::iso8601);
}

// True means that the item was recognised and handled, not that a setting changed: an object
// without one usable member still gives true.
bool SynchronisationDesReglages::appliquerLaValeur(const ReglageRecu& item)
{
    if (item.cle == cleDefauts || item.cle == cleAnalyse) {
        // A missing value stands for a removal, which only a server can undergo; the two fixed
        // groups refuse it and stay as they are.
        if (!item.valeur)
            return false;
        if (item.cle == cleDefauts)
            appliquerDefauts(*item.valeur);
        else
            appliquerAnalyse(*item.valeur);
        return true;
    }
    return appliquerServeur(item.cle, item.valeur);
}

void SynchronisationDesReglages::appliquerDefauts(const QJsonObject& valeur)
{
    const struct {
        QString membre;
        void (AppSettings::*setter)(const QString&);
    } champs[] = {
        {u"auteur"_s, &AppSettings::setDefaultPseudonym},
        {u"credit"_s, &AppSettings::setDefaultCredit},
        {u"source"_s, &AppSettings::setDefaultSource},
        {u"copyright"_s, &AppSettings::setDefaultCopyright},
    };
    for (const auto& [membre, setter] : champs) {
        // A missing member reads as undefined, fails isString and leaves its setting alone. An
        // empty string is still a string and does reach the setter.
        const QJsonValue texte = valeur.value(membre);
        if (texte.isString())
            (settings.*setter)(texte.toString());
    }
}

void SynchronisationDesReglages::appliquerAnalyse(const QJsonObject& valeur)
{
    if (const QJsonValue langue = valeur.value(u"langue"); langue.isString()) {
        // A language this program doesn't know keeps the current one.
        if (const auto lue = depuisRawValue<MetadataLanguage>(langue.toString()))
            settings.setMetadataLanguage(*lue);
    }
    // Out-of-range numbers are adjusted, not refused: 3 keywords become 5 and 60 become 40.
    if (const auto motsCles = entierBorne(valeur.value(u"motsCles"), motsClesMin, motsClesMax))
        settings.setTargetTagCount(*motsCles);
    if (const auto legende = entierBorne(valeur.value(u"legende"), legendeMin, legendeMax))
        settings.setCaptionMaxChars(*legende);
    if (const QJsonValue consignes = valeur.value(u"consignes"); consignes.isString())
        settings.setExtraInstructions(premiersCaracteres(consignes.toString(), consignesMax));
    if (const QJsonValue ascii = valeur.value(u"ascii"); ascii.isBool())
        settings.setAsciiOnly(ascii.toBool());
    if (const QJsonValue interdits = valeur.value(u"interdits"); interdits.isString())
        settings.setForbiddenCharacters(interdits.toString());
    if (const QJsonValue majuscules = valeur.value(u"majuscules"); majuscules.isBool())
        settings.setUppercaseMetadata(majuscules.toBool());
}

bool SynchronisationDesReglages::appliquerServeur(const QString& cle, const std::optional<QJsonObject>& valeur)
{
    const auto id = identifiantDuServeur(cle);
    if (!id)
        return false;
    // No value removes the server; the result is true without checking that it was in the list.
    if (!valeur) {
        serveurs.retirer(*id);
        return true;
    }
    // The record is read in full before the list is touched, so an unreadable one changes nothing.
    auto serveur = serveurDepuisJson(*valeur, FormeDeDate::iso8601);
    if (!serveur)
        return false;
    // The key decides the identity, whatever identifier the record was read with.
    serveur->id = *id;
    // Never the secrets: they stay in this computer's vault, held back by the list when the
    // record now points elsewhere.
    serveurs.appliquer(*serveur);
    return true;
}
