// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/ErreursDuService.h"

#include <QHash>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Keeps the refusal codes in one list and builds the error answers from it. The codes listing and
// the lookup index are both derived from that list on first use, then kept for the life of the
// program. statut and refus go through the same lookup and share the same fallback of 400, so the
// status a code announces is the one its answer carries. The 404 for an unknown path is built
// apart and does not touch the list.
struct Erreur {
    QString code;
    int statut;
    QString message;
};

const QList<Erreur>& table()
{
    // Each row is code, status, default message, and codes() lists them in this order. Codes must
    // stay unique: with two rows of the same code, the index would keep the later one while
    // codes() would list both.
    static const QList<Erreur> erreurs{
        {u"code_invalide"_s, 400, u"Code incorrect ou expiré."_s},
        {u"email_invalide"_s, 400, u"Adresse électronique invalide."_s},
        {u"google_expire"_s, 400, u"La connexion Google a expiré."_s},
        {u"google_requete"_s, 400, u"Demande de connexion Google invalide."_s},
        {u"google_non_configure"_s, 503, u"La connexion Google n'est pas configurée."_s},
        {u"apple_expire"_s, 400, u"La connexion Apple a expiré."_s},
        {u"apple_requete"_s, 400, u"Demande de connexion Apple invalide."_s},
        {u"apple_non_configure"_s, 503, u"La connexion Apple n'est pas configurée."_s},
        {u"message_trop_court"_s, 400, u"Message trop court."_s},
        {u"jeton_invalide"_s, 401, u"Jeton de session invalide."_s},
        {u"non_authentifie"_s, 401, u"Authentification requise."_s},
        {u"compte_suspendu"_s, 403, u"Compte suspendu."_s},
        {u"trop_de_demandes"_s, 429, u"Trop de demandes."_s},
        {u"envoi_impossible"_s, 502, u"L'envoi du courriel a échoué."_s},
        {u"envoi_non_configure"_s, 503, u"L'envoi de courriels n'est pas configuré."_s},
        {u"aide_indisponible"_s, 503, u"Le service d'aide n'est pas configuré."_s},
        {u"piece_trop_lourde"_s, 413, u"Pièce jointe trop lourde."_s},
        {u"solde_insuffisant"_s, 402, u"Solde insuffisant."_s},
        {u"lot_introuvable"_s, 404, u"Lot introuvable."_s},
        {u"lot_ferme"_s, 409, u"Lot fermé."_s},
        {u"reservation_epuisee"_s, 409, u"Réservation du lot épuisée."_s},
        {u"refus"_s, 422, u"Le modèle a refusé de décrire l'image."_s},
        {u"langue_inconnue"_s, 400, u"Langue inconnue."_s},
        {u"requete_invalide"_s, 400, u"Requête invalide."_s},
        {u"analyse_en_cours"_s, 409, u"Analyse déjà en cours pour cette clé."_s},
        {u"code_inconnu"_s, 400, u"Code de parrainage inconnu."_s},
        {u"compte_ancien"_s, 400, u"Le parrainage ne vaut qu'à la création du compte."_s},
        {u"service_indisponible"_s, 503, u"Service momentanément indisponible."_s},
        {u"surcharge"_s, 503, u"Service surchargé."_s},
        {u"reseau"_s, 502, u"Erreur de réseau en amont."_s},
        {u"reponse_illisible"_s, 502, u"Réponse illisible en amont."_s},
        {u"erreur_interne"_s, 500, u"Erreur interne."_s},
    };
    return erreurs;
}

const Erreur* trouver(const QString& code)
{
    // The index holds pointers into the list rather than copies. They stay valid because the list
    // is a constant static that is not changed once built.
    static const QHash<QString, const Erreur*> index = [] {
        QHash<QString, const Erreur*> parCode;
        // The loop variable has to be a reference: the address of a copy would dangle as soon as
        // the iteration ended.
        for (const Erreur& erreur : table())
            parCode.insert(erreur.code, &erreur);
        return parCode;
    }();
    // An unknown code gives a null pointer, so callers test the result before reading it.
    return index.value(code, nullptr);
}

} // namespace

namespace ErreursDuService {

const QStringList& codes()
{
    static const QStringList liste = [] {
        QStringList tous;
        for (const Erreur& erreur : table())
            tous.append(erreur.code);
        return tous;
    }();
    return liste;
}

int statut(const QString& code)
{
    const Erreur* erreur = trouver(code);
    return erreur ? erreur->statut : 400;
}

ReponseHttp refus(const QString& code, const QString& message, const QJsonObject& autres)
{
    const Erreur* erreur = trouver(code);
    // The extra members go in first, so an "error" or "message" among them is overwritten by the
    // two inserts below.
    QJsonObject corps = autres;
    corps.insert(u"error"_s, code);
    // The caller's message wins, then the listed one, then a general sentence for an unlisted
    // code. With no message given, "lot_ferme" answers 409 with "Lot fermé.", and a code outside
    // the list answers 400 with "Requête refusée.".
    corps.insert(u"message"_s, !message.isEmpty() ? message : erreur ? erreur->message : u"Requête refusée."_s);
    return ReponseHttp::json(erreur ? erreur->statut : 400, corps);
}

ReponseHttp introuvable()
{
    // "introuvable" has no row in the list, so codes() does not name it and statut("introuvable")
    // would give 400, not this 404.
    return ReponseHttp::json(404, QJsonObject{{u"error"_s, u"introuvable"_s}, {u"message"_s, u"Chemin inconnu."_s}});
}

} // namespace ErreursDuService
