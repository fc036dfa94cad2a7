// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/AnalysisResult.h"

#include "Metadata/FormationDuTexte.h"
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Texte/Caracteres.h"
#include "Runs/CategoriesProposees.h"

#include <QJsonArray>
#include <QSet>

#include <unicode/uchar.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Reads one photo's answer in a single pass: `lire` pulls each member out through small typed
// readers that turn an unexpected JSON type into an empty value, then passes the strings to
// stricter filters for keywords, categories, places and the country code. Categories are looked up
// among the media topics first, and compared with the run's own category lines only when no topic
// comes out. A doubtful value is dropped on its own, so the rest of the answer is still kept.
constexpr qsizetype longueurMaximaleDUnMotCle = 60;

// A string member trimmed; empty for anything else.
QString texte(const QJsonObject& fields, QStringView cle)
{
    const QJsonValue valeur = fields.value(cle);
    return valeur.isString() ? valeur.toString().trimmed() : QString();
}

// True only for JSON true or the number 1.
bool booleen(const QJsonObject& fields, QStringView cle)
{
    const QJsonValue valeur = fields.value(cle);
    return valeur.isBool() ? valeur.toBool() : (valeur.isDouble() && valeur.toDouble() == 1.0);
}

// The string elements of an array, line feeds turned into spaces; empty for anything else.
QStringList listeDeTextes(const QJsonValue& valeur)
{
    QStringList textes;
    for (const QJsonValue& element : valeur.toArray()) {
        if (element.isString())
            textes.append(element.toString().replace(u'\n', u' '));
    }
    return textes;
}

// One letter of another script drops the whole text, not just that letter, so a mixed name never
// leaves a fragment behind.
QString sansLettresNonLatines(const QString& texte)
{
    return contientDesLettresNonLatines(texte) ? QString() : texte;
}

std::optional<MediaTopics::Sujet> sujetNomme(const QString& texte)
{
    const auto code = MediaTopics::resoudre(texte);
    if (!code)
        return std::nullopt;
    const auto trouve = MediaTopics::parCode().constFind(*code);
    return trouve == MediaTopics::parCode().cend() ? std::nullopt : std::optional(*trouve);
}

// The two texts are read as a pair because either can fill the other's gap: a second-level topic
// in `premiere` gives its parent as primary and, when `seconde` names no topic, itself as
// secondary.
void lireLesCategories(
    AnalysisResult& resultat, const QString& premiere, const QString& seconde, const QStringList& lignes)
{
    const auto t1 = sujetNomme(premiere);
    const auto t2 = sujetNomme(seconde);
    const QString principale = !t1 ? QString() : (t1->parent.isEmpty() ? t1->id() : t1->parent.toString());
    QString secondaire;
    if (t2)
        secondaire = t2->parent.isEmpty() ? QString() : t2->id();
    else if (t1 && !t1->parent.isEmpty())
        secondaire = t1->id();

    // One topic is enough to stay with topic codes; the run's lines serve only when both are
    // empty.
    if (!principale.isEmpty() || !secondaire.isEmpty()) {
        std::tie(resultat.primaryCategory, resultat.secondaryCategory)
            = MediaTopics::avecParent(principale, secondaire);
        return;
    }
    resultat.primaryCategory = categorieDansLaListe(premiere, lignes);
    resultat.secondaryCategory = categorieDansLaListe(seconde, lignes);
    // The same line proposed twice is kept once, as primary.
    if (resultat.secondaryCategory == resultat.primaryCategory)
        resultat.secondaryCategory.clear();
}

// Two letters once upper-cased; empty otherwise.
QString codeDePays(const QString& texte)
{
    // Upper-cased before counting, since that can change the length: "fr" gives "FR", while "FRA"
    // and "F1" give an empty code.
    const QString majuscules = texte.toUpper();
    const QList<QStringView> lettres = caracteres(majuscules);
    if (lettres.size() != 2)
        return {};
    for (const QStringView lettre : lettres) {
        if (!QChar::isLetter(premierPoint(lettre)))
            return {};
    }
    return majuscules;
}

// Inclusive ranges of Latin letters past U+036F; Vietnamese "ế" (U+1EBF) passes thanks to the
// first.
bool dansUnBlocLatin(char32_t point)
{
    return (point >= 0x1E00 && point <= 0x1EFF) || (point >= 0x2C60 && point <= 0x2C7F)
        || (point >= 0xA720 && point <= 0xA7FF) || (point >= 0xAB30 && point <= 0xAB6F);
}

} // namespace

QStringList nettoyerMotsCles(const QStringList& motsCles)
{
    QStringList gardes;
    QSet<QString> vus;
    for (const QString& motCle : motsCles) {
        const QString net = sansLesBouts(motCle.trimmed(), u"#,;.");
        // Measured after the ends are stripped, so a leading "#" does not count towards the limit.
        if (net.isEmpty() || longueur(net) > longueurMaximaleDUnMotCle)
            continue;
        // The lower-case key serves only the comparison: "Mer" then "mer" keeps "Mer".
        const QString cle = net.toLower();
        if (vus.contains(cle))
            continue;
        vus.insert(cle);
        gardes.append(net);
    }
    return gardes;
}

bool contientDesLettresNonLatines(const QString& texte)
{
    // Whole code points, so a character stored as a surrogate pair is tested as one letter.
    for (const char32_t point : texte.toUcs4()) {
        if (point > 0x036F && u_isUAlphabetic(UChar32(point)) && !dansUnBlocLatin(point))
            return true;
    }
    return false;
}

AnalysisResult AnalysisResult::lire(const QJsonObject& fields, MetadataLanguage langue, const QStringList& categories)
{
    AnalysisResult resultat;
    FicheDeLangue fiche;
    fiche.legende = texte(fields, u"caption");
    fiche.motsCles = nettoyerMotsCles(listeDeTextes(fields.value(u"tags")));
    // Only the title is cut to a limit; the caption keeps its full length.
    fiche.titre = couperTexte(texte(fields, u"title"), limiteDuTitreEcrit);
    resultat.fiches.insert(langue, fiche);

    lireLesCategories(resultat, texte(fields, u"category"), texte(fields, u"category2"), categories);

    resultat.peopleCount = peopleCountDepuisService(texte(fields, u"people"));
    resultat.visageIdentifiable = booleen(fields, u"identifiable_faces");
    resultat.plaqueIdentifiable = booleen(fields, u"readable_plates");
    resultat.suggestedLocation = sansLettresNonLatines(texte(fields, u"place"));
    resultat.region = sansLettresNonLatines(texte(fields, u"region"));
    resultat.country = sansLettresNonLatines(texte(fields, u"country"));
    resultat.countryCode = codeDePays(texte(fields, u"country_code"));
    return resultat;
}
