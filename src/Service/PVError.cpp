// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/PVError.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/LectureDeReponse.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {
// Builds the errors of an exchange with the service and words them for the user. Each factory
// fills only the fields its case uses; depuisRefus reads a refusal reply and chooses between
// insufficientCredits and http. errorDescription and fatalMessage then switch on the case, and for
// http both rely on messageForCode, which looks at the code first, then the status, then falls
// back on the message received. The sentences are kept in French and go through traduire when the
// text is asked for.
constexpr char16_t sessionExpiree[] = u"Votre session a expiré. Reconnectez-vous depuis les réglages.";
// Shared by the "compte_suspendu" row and the 403 fallback of messageForCode, so both paths read
// the same.
constexpr char16_t compteSuspendu[]
    = u"Ce compte est suspendu. Pour demander son déblocage, écrivez-nous depuis « Besoin d'aide ? », en bas de la "
      u"colonne de gauche.";
constexpr char16_t reponseIncorrecte[] = u"Le service n'a pas répondu correctement. Réessayez dans un moment.";
// Used by the table, by messageForCode for a "requete_invalide" about a language, and by
// fatalMessage.
constexpr char16_t langueInconnue[]
    = u"Le service ne sait pas encore rédiger dans cette langue : choisissez-en une autre.";

// The service's codes and their French sentences; "requete_invalide" depends on the message and
// is worded apart.
constexpr struct {
    // Compared whole and with case, so a row matches only the exact code.
    const char16_t* code;
    const char16_t* phrase;
} phrasesDesCodes[] = {
    {u"code_invalide", u"Code incorrect ou expiré. Demandez-en un nouveau."},
    {u"email_invalide", u"Adresse électronique invalide."},
    {u"google_expire", u"La connexion avec Google a expiré. Recommencez."},
    {u"google_requete", u"La connexion avec Google a expiré. Recommencez."},
    {u"google_non_configure",
        u"La connexion avec Google n'est pas disponible pour le moment. Utilisez le code par courriel."},
    {u"apple_expire", u"La connexion avec Apple a expiré. Recommencez."},
    {u"apple_requete", u"La connexion avec Apple a expiré. Recommencez."},
    {u"apple_non_configure",
        u"La connexion avec Apple n'est pas disponible pour le moment. Utilisez le code par courriel."},
    {u"message_trop_court", u"Décrivez le problème en quelques mots."},
    {u"jeton_invalide", sessionExpiree},
    {u"non_authentifie", sessionExpiree},
    {u"compte_suspendu", compteSuspendu},
    {u"trop_de_demandes", u"Trop de demandes. Réessayez dans quelques minutes."},
    {u"envoi_impossible", u"L'envoi du courriel a échoué. Réessayez dans un moment."},
    {u"envoi_non_configure",
        u"Les codes de connexion ne peuvent pas être envoyés pour le moment. Écrivez-nous depuis « Besoin "
        u"d'aide ? », en bas de la fenêtre."},
    {u"aide_indisponible", u"Le service d'aide n'est pas encore configuré. Écrivez-nous directement."},
    {u"piece_trop_lourde", u"La pièce jointe dépasse 4 Mo. Envoyez une capture plutôt qu'un original."},
    {u"solde_insuffisant", u"Crédits épuisés. Rechargez votre compte depuis les réglages."},
    {u"lot_introuvable", u"Ce lot n'est plus ouvert sur le service. Relancez l'analyse."},
    {u"lot_ferme", u"Ce lot n'est plus ouvert sur le service. Relancez l'analyse."},
    {u"reservation_epuisee", u"Ce lot n'est plus ouvert sur le service. Relancez l'analyse."},
    {u"refus", u"Le modèle a refusé de décrire cette image. Réessayer n'y changera rien : complétez-la à la main."},
    {u"langue_inconnue", langueInconnue},
    {u"analyse_en_cours", u"Cette photo est déjà en cours d'analyse."},
    {u"code_inconnu",
        u"Ce code de parrainage n'existe pas : il n'a pas été pris en compte. Vérifiez-le auprès de votre parrain."},
    {u"compte_ancien", u"Le parrainage ne fonctionne qu'à la création du compte : ce code n'a pas été pris en compte."},
    {u"service_indisponible", u"Le service d'analyse est momentanément indisponible. Réessayez dans un moment."},
    {u"surcharge", u"Le service d'analyse est momentanément indisponible. Réessayez dans un moment."},
    {u"reseau", reponseIncorrecte},
    {u"reponse_illisible", reponseIncorrecte},
    {u"erreur_interne", reponseIncorrecte},
};

// The length is not passed, so the text must end with a null character, as the literals above do.
QString francais(const char16_t* texte)
{
    return QString::fromUtf16(texte);
}

// A refusal of "requete_invalide" names a language it cannot write when its message says so.
bool refusDeLangue(const QString& code, const QString& message)
{
    // "requete_invalide" with "langue xx" is a language refusal; with "Langue xx" it is not,
    // because startsWith minds the case here.
    return code == u"langue_inconnue"_s || (code == u"requete_invalide"_s && message.startsWith(u"langue "_s));
}
} // namespace

PVError PVError::insufficientCredits(qint64 required, qint64 available)
{
    PVError e(Cas::insufficientCredits);
    e.requis = required;
    e.disponibles = available;
    return e;
}

PVError PVError::http(int status, const QString& code, const QString& message)
{
    PVError e(Cas::http);
    e.statut = status;
    e.codeDuService = code;
    // For http this is the service's own message, which messageForCode shows only when neither
    // code nor status gives a sentence.
    e.phrase = message;
    return e;
}

PVError PVError::transport(const QString& phrase)
{
    PVError e(Cas::transport);
    e.phrase = phrase;
    return e;
}

PVError PVError::message(const QString& phrase)
{
    PVError e(Cas::message);
    e.phrase = phrase;
    return e;
}

PVError PVError::notSignedIn()
{
    return PVError(Cas::notSignedIn);
}

PVError PVError::cancelled()
{
    return PVError(Cas::cancelled);
}

PVError PVError::badResponse()
{
    return PVError(Cas::badResponse);
}

PVError PVError::depuisRefus(int status, const QJsonObject& reponse)
{
    // No row of the table has the code "erreur", so a reply without a code is worded by its status
    // or its message.
    const QString code = LectureDeReponse::texte(reponse, u"error").value_or(u"erreur"_s);
    // This code leaves http for a case of its own that carries amounts; status and message are
    // dropped, and an amount that does not read counts as 0.
    if (code == u"solde_insuffisant"_s) {
        return insufficientCredits(LectureDeReponse::entier(reponse, u"required").value_or(0),
            LectureDeReponse::entier(reponse, u"available").value_or(0));
    }
    const auto message = LectureDeReponse::texte(reponse, u"message");
    // The default is translated when the error is made, so it keeps the language of that moment;
    // messageForCode returns it as it is.
    return http(status, code, message ? *message : traduire(u"le service a refusé la demande"_s));
}

QString PVError::messageForCode(int status, const QString& code, const QString& message)
{
    // Handled before the table, which has no row for this code: the message decides between the
    // language sentence and the one about field limits.
    if (code == u"requete_invalide"_s) {
        return traduire(refusDeLangue(code, message)
                ? francais(langueInconnue)
                : u"Le service a refusé cette photo : un de ses champs dépasse ce qu'il accepte (80 "
                  u"mots-clés, 2 500 caractères de légende, 300 de titre)."_s);
    }
    // The code wins over the status: a 403 with "trop_de_demandes" asks the user to wait and does
    // not speak of a suspended account.
    for (const auto& ligne : phrasesDesCodes) {
        if (code == QStringView(ligne.code))
            return traduire(francais(ligne.phrase));
    }
    // Reached only with a code the table lacks: "erreur" with 503 gives the general failure
    // sentence, while with 404 it goes through to the message.
    if (status == 403)
        return traduire(francais(compteSuspendu));
    if (status == 401)
        return traduire(francais(sessionExpiree));
    if (status >= 500)
        return traduire(francais(reponseIncorrecte));
    return message;
}

QString PVError::errorDescription() const
{
    switch (casDeLErreur) {
    case Cas::insufficientCredits:
        // The required amount, not the remaining one, chooses between singular and plural; both
        // forms take the two numbers in the same order, required first.
        return formaterTraduit(
            selonLeNombre(requis, u"Il faut %d crédit, il en reste %d."_s, u"Il faut %d crédits, il en reste %d."_s),
            {requis, disponibles});
    case Cas::http: return messageForCode(statut, codeDuService, phrase);
    case Cas::transport: return formaterTraduit(u"Connexion impossible : %@"_s, {phrase});
    case Cas::message: return phrase;
    case Cas::notSignedIn: return traduire(u"Aucun compte connecté."_s);
    case Cas::cancelled: return traduire(u"Analyse interrompue."_s);
    case Cas::badResponse: return traduire(u"Réponse inattendue du service."_s);
    }
    return {};
}

std::optional<QString> PVError::fatalMessage() const
{
    switch (casDeLErreur) {
    case Cas::insufficientCredits: {
        // Chinese puts no space between two sentences, so the separator is empty in that language.
        const QString separateur = langueCourante() == LangueInterface::chinois ? QString() : u" "_s;
        return formaterTraduit(u"Crédits insuffisants : il en faut %d, il en reste %d."_s, {requis, disponibles})
            + separateur + traduire(u"Rechargez votre compte depuis les réglages."_s);
    }
    case Cas::http:
        // Status or code is enough: "jeton_invalide" stops the run even with status 400. The
        // wording still follows messageForCode, so a 402 with an unknown code shows the service's
        // message.
        if (statut == 401 || statut == 402 || statut == 403 || codeDuService == u"jeton_invalide"_s
            || codeDuService == u"non_authentifie"_s || codeDuService == u"solde_insuffisant"_s)
            return messageForCode(statut, codeDuService, phrase);
        // A language refusal stops the run, while a "requete_invalide" about a field that is too
        // long gives no fatal message.
        if (refusDeLangue(codeDuService, phrase))
            return traduire(francais(langueInconnue));
        return std::nullopt;
    case Cas::notSignedIn: return traduire(u"Connectez-vous à votre compte Pictavo pour lancer une analyse."_s);
    case Cas::transport:
    case Cas::message:
    case Cas::cancelled:
    case Cas::badResponse: return std::nullopt;
    }
    return std::nullopt;
}
