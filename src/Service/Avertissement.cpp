// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Avertissement.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/LectureDeReponse.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Builds a notice from JSON and later picks which of its translations to show. The code and the
// two text maps decide whether there is a notice at all; the link and the last build are optional.
std::optional<Avertissement> Avertissement::depuisJSON(const QJsonObject& objet)
{
    using namespace LectureDeReponse;
    const auto code = LectureDeReponse::texte(objet, u"code");
    const auto titre = textesParCle(objet, u"titre");
    const auto detail = textesParCle(objet, u"detail");
    if (!code || code->isEmpty() || !titre || titre->isEmpty() || !detail)
        return std::nullopt;
    std::optional<QUrl> url;
    if (const auto texteDeLURL = LectureDeReponse::texte(objet, u"url")) {
        // A malformed or empty link is dropped and the notice is kept without it.
        const QUrl lue(*texteDeLURL, QUrl::StrictMode);
        if (lue.isValid() && !lue.isEmpty())
            url = lue;
    }
    return Avertissement{*code, entier(objet, u"jusquAuBuild"), *titre, *detail, url};
}

QString Avertissement::texte(const QMap<QString, QString>& textes)
{
    // "fr_FR", "en_GB"... begin with the language's code.
    const QString codeDeLInterface = Langues::nomDeLocale(langueCourante()).left(2);
    // For a "de_DE" interface the order tried is de, fr, en.
    for (const QString& code : {codeDeLInterface, u"fr"_s, u"en"_s}) {
        const auto trouve = textes.constFind(code);
        if (trouve != textes.constEnd())
            return *trouve;
    }
    if (textes.isEmpty())
        return {};
    // Compares the texts, not their language codes: {es: "B", it: "A"} gives "A".
    return *std::min_element(textes.cbegin(), textes.cend());
}
