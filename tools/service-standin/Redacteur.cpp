// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/Redacteur.h"

#include "service-standin/Redacteur_scenes.h"

#include <QCryptographicHash>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace Redacteur {

namespace {

// Produces analyses and translations from a fixed set of scenes. An analysis hashes the image to
// choose a scene and takes the texts of the requested language; a translation searches the same
// scenes for the given text and returns its counterpart. Both rely on the position of a language
// in langues() being its position in each scene's texts.
const Scene& sceneDe(const QByteArray& image)
{
    const QByteArray empreinte = QCryptographicHash::hash(image, QCryptographicHash::Sha256);
    // A digest has 32 bytes even for an empty image, so byte 0 exists. A first byte of 200 gives
    // 200 % 3 = 2, the third scene.
    return scenes()[static_cast<unsigned char>(empreinte.at(0)) % scenes().size()];
}

// The caption cut to `maximum` characters, at the last space when there is one.
QString couper(const QString& texte, qint64 maximum)
{
    // A limit of zero or less means no limit.
    if (maximum <= 0 || texte.size() <= maximum)
        return texte;
    QString coupe = texte.left(maximum);
    const qsizetype espace = coupe.lastIndexOf(u' ');
    if (espace > 0)
        coupe.truncate(espace);
    // Cutting at a space can leave punctuation behind: "dawn, with old" at 8 is first "dawn, wi",
    // then "dawn,", and ends as "dawn".
    while (!coupe.isEmpty() && u" ,;:"_s.contains(coupe.back()))
        coupe.chop(1);
    return coupe;
}

// Where a text stands in the scenes of one language: the same place in another language is its
// translation.
QString traduireUnTexte(const QString& texte, qsizetype de, qsizetype vers)
{
    // An unknown language arrives as -1; returning the text unchanged also keeps that index out of
    // the arrays below.
    if (texte.isEmpty() || de == vers || de < 0 || vers < 0)
        return texte;
    for (const Scene& scene : scenes()) {
        const TextesDeScene& source = scene.textes[static_cast<size_t>(de)];
        const TextesDeScene& cible = scene.textes[static_cast<size_t>(vers)];
        if (texte == source.titre)
            return cible.titre;
        if (texte == source.legende)
            return cible.legende;
        // Keywords are paired by position: "quai" is at index 3 in French and gives "quay", index
        // 3 in English. The lists must therefore have equal length and order.
        if (const qsizetype i = source.motsCles.indexOf(texte); i >= 0)
            return cible.motsCles.at(i);
    }
    // Matching is on the whole text, so a caption that analyse has shortened is no longer
    // recognised and ends up here.
    return u"["_s + langues().at(vers) + u"] "_s + texte;
}

} // namespace

const QStringList& langues()
{
    // A language added or moved here needs the same change in every scene's texts, whose array has
    // five places.
    static const QStringList codes{u"en"_s, u"fr"_s, u"de"_s, u"es"_s, u"zh"_s};
    return codes;
}

QJsonObject analyse(
    const QByteArray& image, const QString& langue, qint64 longueurMaxDeLegende, qint64 nombreDeMotsCles)
{
    const Scene& scene = sceneDe(image);
    // An unlisted language gives -1, raised to 0, so the answer is in English.
    const TextesDeScene& textes = scene.textes[static_cast<size_t>(std::max<qsizetype>(langues().indexOf(langue), 0))];
    // Title, caption, tags and country follow the language; the other members are the same in all
    // of them. A tag count of zero or less gives an empty list, whereas the same limit leaves the
    // caption whole.
    return QJsonObject{
        {u"title"_s, textes.titre},
        {u"caption"_s, couper(textes.legende, longueurMaxDeLegende)},
        {u"tags"_s, QJsonArray::fromStringList(textes.motsCles.mid(0, std::max<qint64>(nombreDeMotsCles, 0)))},
        {u"category"_s, scene.categorie},
        {u"category2"_s, scene.categorie2},
        {u"people"_s, scene.personnes},
        {u"identifiable_faces"_s, scene.visages},
        {u"readable_plates"_s, false},
        {u"place"_s, scene.lieu},
        {u"region"_s, scene.region},
        {u"country"_s, textes.pays},
        {u"country_code"_s, scene.codePays},
    };
}

QJsonObject traduction(const QString& de, const QString& vers, const std::optional<QString>& titre,
    const std::optional<QString>& legende, const std::optional<QStringList>& motsCles)
{
    const qsizetype source = langues().indexOf(de);
    const qsizetype cible = langues().indexOf(vers);
    QJsonObject champs;
    if (titre)
        champs.insert(u"title"_s, traduireUnTexte(*titre, source, cible));
    if (legende)
        champs.insert(u"caption"_s, traduireUnTexte(*legende, source, cible));
    // A list that is given but empty still produces an empty "keywords" array; only a missing one
    // leaves the member out.
    if (motsCles) {
        QJsonArray traduits;
        for (const QString& motCle : *motsCles)
            traduits.append(traduireUnTexte(motCle, source, cible));
        champs.insert(u"keywords"_s, traduits);
    }
    return champs;
}

} // namespace Redacteur
