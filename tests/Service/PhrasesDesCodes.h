// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

// The error codes of the service that come with a message, each with the HTTP status the service
// sends it with, the sentence the user reads in French and in English, and whether it ends a whole
// analysis or translation run.
struct PhraseDUnCode {
    // Plain ASCII, since the tests read it as Latin-1 and paste it into a JSON string without
    // escaping.
    const char* code;
    // The status alone does not settle the sentence. With 409, lot_ferme asks to start again,
    // while analyse_en_cours says the photo is already being processed.
    int statut;
    // Compared character for character with errorDescription, so accents, punctuation and spaces
    // all count. It holds no placeholder: a code whose sentence carries numbers, such as
    // solde_insuffisant, is tested apart.
    QString francais;
    // Expected from the same error once the interface is in English, so both texts must be changed
    // together.
    QString anglais;
    // True for the session codes, the suspended account and the unknown language, which would stop
    // every photo alike. It is false for requete_invalide, although that code does end a run when
    // its message speaks of an unknown language; PVErrorTest.cpp covers that case.
    bool fatale;
};

// Gives access to one table, shared by every file that includes this header because the function
// is inline. The client test goes through all the rows, so a code added here is checked in both
// languages without further work. A row must have a fixed sentence that does not depend on the
// service's message, since the test sends the same message for each code.
inline const std::vector<PhraseDUnCode>& phrasesDesCodes()
{
    // The lambda is called on the spot, so the table is built once, on the first call, and is
    // const from then on. The language initialises such a static safely even if two threads arrive
    // together.
    static const std::vector<PhraseDUnCode> phrases = [] {
        // Shared by jeton_invalide and non_authentifie, both 401. The client test expects the same
        // sentence for a 401 with an unknown code, so a new wording has to be carried over there
        // and to PVErrorTest.cpp.
        const QString session = QStringLiteral("Votre session a expiré. Reconnectez-vous depuis les réglages.");
        const QString sessionEn = QStringLiteral("Your session has expired. Sign in again in Settings.");
        // Shared by lot_introuvable (404), lot_ferme and reservation_epuisee (both 409): three
        // causes, but the user has the same thing to do, start the analysis again.
        const QString lot = QStringLiteral("Ce lot n'est plus ouvert sur le service. Relancez l'analyse.");
        const QString lotEn = QStringLiteral("This batch is no longer open on the service. Start the analysis again.");
        // For service_indisponible and surcharge, both 503. A 503 with an unknown code gets the
        // more general sentence held in incorrect, so these two rows also show that the code is
        // looked at before the status.
        const QString indisponible
            = QStringLiteral("Le service d'analyse est momentanément indisponible. Réessayez dans un moment.");
        const QString indisponibleEn
            = QStringLiteral("The analysis service is temporarily unavailable. Try again in a moment.");
        // Shared by reseau and reponse_illisible (502) and erreur_interne (500).
        const QString incorrect = QStringLiteral("Le service n'a pas répondu correctement. Réessayez dans un moment.");
        const QString incorrectEn = QStringLiteral("The service did not respond correctly. Try again in a moment.");
        // Covers google_expire and google_requete, where starting again can help. The code
        // google_non_configure has its own sentence, as trying again would not: it points to the
        // code by email.
        const QString google = QStringLiteral("La connexion avec Google a expiré. Recommencez.");
        const QString googleEn = QStringLiteral("Sign-in with Google has expired. Try again.");
        // Same split as for Google: the two 400 codes share this sentence, and apple_non_configure
        // has its own.
        const QString apple = QStringLiteral("La connexion avec Apple a expiré. Recommencez.");
        const QString appleEn = QStringLiteral("Sign-in with Apple has expired. Try again.");

        // Each row follows the order of the fields: code, status, French, English, fatal. Long
        // sentences are cut into adjacent literals that the compiler joins with nothing between
        // them, so the space at a cut must stay inside the quotes: "2 " and "500 caractères" give
        // "2 500 caractères".
        return std::vector<PhraseDUnCode>{
            {"code_invalide", 400, QStringLiteral("Code incorrect ou expiré. Demandez-en un nouveau."),
                QStringLiteral("Incorrect or expired code. Ask for a new one."), false},
            {"email_invalide", 400, QStringLiteral("Adresse électronique invalide."),
                QStringLiteral("Invalid email address."), false},
            {"google_expire", 400, google, googleEn, false},
            {"google_requete", 400, google, googleEn, false},
            {"google_non_configure", 503,
                QStringLiteral(
                    "La connexion avec Google n'est pas disponible pour le moment. Utilisez le code par courriel."),
                QStringLiteral("Sign-in with Google is not available at the moment. Use the code by email."), false},
            {"apple_expire", 400, apple, appleEn, false},
            {"apple_requete", 400, apple, appleEn, false},
            {"apple_non_configure", 503,
                QStringLiteral(
                    "La connexion avec Apple n'est pas disponible pour le moment. Utilisez le code par courriel."),
                QStringLiteral("Sign-in with Apple is not available at the moment. Use the code by email."), false},
            {"message_trop_court", 400, QStringLiteral("Décrivez le problème en quelques mots."),
                QStringLiteral("Describe the problem in a few words."), false},
            {"jeton_invalide", 401, session, sessionEn, true},
            {"non_authentifie", 401, session, sessionEn, true},
            {"compte_suspendu", 403,
                QStringLiteral(
                    "Ce compte est suspendu. Pour demander son déblocage, écrivez-nous depuis « Besoin d'aide ? », "
                    "en bas de la colonne de gauche."),
                QStringLiteral(
                    "This account is suspended. To ask for it to be unblocked, write to us from \"Need help?\" at "
                    "the bottom of the left column."),
                true},
            {"trop_de_demandes", 429, QStringLiteral("Trop de demandes. Réessayez dans quelques minutes."),
                QStringLiteral("Too many requests. Try again in a few minutes."), false},
            {"envoi_impossible", 502, QStringLiteral("L'envoi du courriel a échoué. Réessayez dans un moment."),
                QStringLiteral("The email could not be sent. Try again in a moment."), false},
            {"envoi_non_configure", 503,
                QStringLiteral(
                    "Les codes de connexion ne peuvent pas être envoyés pour le moment. Écrivez-nous depuis « "
                    "Besoin d'aide ? », en bas de la fenêtre."),
                QStringLiteral(
                    "Sign-in codes cannot be sent at the moment. Write to us from \"Need help?\" at the bottom of "
                    "the window."),
                false},
            {"aide_indisponible", 503,
                QStringLiteral("Le service d'aide n'est pas encore configuré. Écrivez-nous directement."),
                QStringLiteral("The help service is not set up yet. Write to us directly."), false},
            {"piece_trop_lourde", 413,
                QStringLiteral("La pièce jointe dépasse 4 Mo. Envoyez une capture plutôt qu'un original."),
                QStringLiteral("The attachment is larger than 4 MB. Send a screenshot rather than an original."),
                false},
            {"lot_introuvable", 404, lot, lotEn, false},
            {"lot_ferme", 409, lot, lotEn, false},
            {"reservation_epuisee", 409, lot, lotEn, false},
            {"refus", 422,
                QStringLiteral(
                    "Le modèle a refusé de décrire cette image. Réessayer n'y changera rien : complétez-la à la main."),
                QStringLiteral(
                    "The model refused to describe this image. Trying again will not help: fill it in by hand."),
                false},
            {"langue_inconnue", 400,
                QStringLiteral("Le service ne sait pas encore rédiger dans cette langue : choisissez-en une autre."),
                QStringLiteral("The service cannot write in this language yet: choose another one."), true},
            {"requete_invalide", 400,
                QStringLiteral(
                    "Le service a refusé cette photo : un de ses champs dépasse ce qu'il accepte (80 mots-clés, 2 "
                    "500 caractères de légende, 300 de titre)."),
                QStringLiteral(
                    "The service refused this photo: one of its fields exceeds what it accepts (80 keywords, "
                    "2,500 caption characters, 300 title characters)."),
                false},
            {"analyse_en_cours", 409, QStringLiteral("Cette photo est déjà en cours d'analyse."),
                QStringLiteral("This photo is already being analysed."), false},
            {"code_inconnu", 400,
                QStringLiteral(
                    "Ce code de parrainage n'existe pas : il n'a pas été pris en compte. Vérifiez-le auprès de "
                    "votre parrain."),
                QStringLiteral("This referral code does not exist: it was not applied. Check it with the person who "
                               "referred you."),
                false},
            {"compte_ancien", 400,
                QStringLiteral(
                    "Le parrainage ne fonctionne qu'à la création du compte : ce code n'a pas été pris en compte."),
                QStringLiteral("Referral only works when the account is created: this code was not applied."), false},
            {"service_indisponible", 503, indisponible, indisponibleEn, false},
            {"surcharge", 503, indisponible, indisponibleEn, false},
            {"reseau", 502, incorrect, incorrectEn, false},
            {"reponse_illisible", 502, incorrect, incorrectEn, false},
            {"erreur_interne", 500, incorrect, incorrectEn, false},
        };
    }();
    // The reference stays valid until the program exits, so a caller can loop over it without
    // copying the table.
    return phrases;
}
