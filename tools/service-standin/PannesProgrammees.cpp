// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/PannesProgrammees.h"

#include "service-standin/ErreursDuService.h"
#include "service-standin/LectureJson.h"
#include "service-standin/OutilsDuService.h"

using namespace Qt::StringLiterals;

namespace {
// Reads failures from JSON, holds them in a list and hands one out when a request matches it.
// depuisJson checks and normalises the members so that attrape can compare methods and paths
// directly. A caller takes a failure with prendre, asks remplaceLaReponse whether it answers by
// itself, and only then builds that answer with reponse. This bound keeps a requested delay to ten
// minutes.
constexpr qint64 attenteMaximale = 600'000; // ms
}

std::optional<Panne> Panne::depuisJson(const QJsonObject& objet, QString& erreur)
{
    Panne panne;
    const auto chemin = LectureJson::texte(objet.value(u"path"));
    if (!chemin || chemin->isEmpty()) {
        erreur = u"\"path\" doit être un texte non vide"_s;
        return std::nullopt;
    }
    // Request paths carry no leading slash, so "/v1/packs" is kept as "v1/packs"; otherwise its
    // empty first segment would prevent a match.
    panne.chemin = chemin->startsWith(u'/') ? chemin->mid(1) : *chemin;
    // An absent or non-text method becomes empty, which catches any method. Upper case is needed
    // because attrape compares exactly.
    panne.methode = LectureJson::texte(objet.value(u"method")).value_or(QString()).toUpper();
    panne.code = LectureJson::texte(objet.value(u"error")).value_or(QString());
    panne.message = LectureJson::texte(objet.value(u"message")).value_or(QString());
    panne.autres = objet.value(u"extra").toObject();
    if (const auto corps = LectureJson::texte(objet.value(u"body")))
        panne.corps = corps->toUtf8();
    panne.couper = objet.value(u"drop").toBool(false);
    panne.couperApres = objet.value(u"dropAfterHandling").toBool(false);

    const auto statut = LectureJson::entier(objet.value(u"status"));
    const auto attente = LectureJson::entier(objet.value(u"delayMs"));
    const auto fois = LectureJson::entier(objet.value(u"times"));
    // Testing contains() tells an absent member, which takes its default, from an unusable one,
    // which is an error. A status given as the text "503" is refused, and so is an explicit 0,
    // although 0 is what an absent status is stored as.
    if ((objet.contains(u"status") && (!statut || *statut < 100 || *statut > 599))
        || (objet.contains(u"delayMs") && (!attente || *attente < 0 || *attente > attenteMaximale))
        || (objet.contains(u"times") && (!fois || *fois < 0 || *fois > 1'000'000))) {
        erreur = u"\"status\", \"delayMs\" ou \"times\" hors des bornes"_s;
        return std::nullopt;
    }
    panne.statut = static_cast<int>(statut.value_or(0));
    panne.attente = std::chrono::milliseconds(attente.value_or(0));
    panne.fois = static_cast<int>(fois.value_or(1));
    return panne;
}

bool Panne::remplaceLaReponse() const
{
    // A delay or couperApres alone gives false, as do a message or extra members without a code or
    // status.
    return couper || corps || !code.isEmpty() || statut != 0;
}

ReponseHttp Panne::reponse() const
{
    ReponseHttp reponse;
    // The branches rank the choices: a cut beats a raw body, which beats a code, which beats a
    // bare status.
    if (couper) {
        reponse.couper = true;
    } else if (corps) {
        reponse.statut = statut != 0 ? statut : 200;
        reponse.corps = *corps;
    } else if (!code.isEmpty()) {
        reponse = ErreursDuService::refus(code, message, autres);
        // A status given with a code replaces the code's own: "surcharge" with 500 answers 500
        // instead of 503.
        if (statut != 0)
            reponse.statut = statut;
    } else {
        reponse = ReponseHttp::json(statut, autres);
    }
    // Set last because two of the branches assign a whole new answer, which would discard an
    // earlier delay.
    reponse.attente = attente;
    return reponse;
}

bool Panne::attrape(const QString& methodeDemandee, const QString& cheminDemande) const
{
    if (!methode.isEmpty() && methode != methodeDemandee)
        return false;
    return OutilsDuService::correspondance(chemin, cheminDemande).has_value();
}

void PannesProgrammees::ajouter(const Panne& panne)
{
    pannes.append(panne);
}

void PannesProgrammees::vider()
{
    pannes.clear();
}

std::optional<Panne> PannesProgrammees::prendre(const QString& methode, const QString& chemin)
{
    for (qsizetype i = 0; i < pannes.size(); ++i) {
        if (!pannes[i].attrape(methode, chemin))
            continue;
        // Copied before the list changes, since removeAt would leave a reference invalid. The copy
        // shows the count before this use: a failure set for 3 is returned with 3 and stays in the
        // list with 2.
        const Panne prise = pannes[i];
        // A count of 1 is the last use. A count of 0 matches neither branch, so that failure stays
        // and hides later ones for the same requests until vider is called.
        if (prise.fois == 1)
            pannes.removeAt(i);
        else if (prise.fois > 1)
            --pannes[i].fois;
        return prise;
    }
    return std::nullopt;
}
