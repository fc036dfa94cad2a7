// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/EssaisDAnalyse.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/PVError.h"
#include "platform/Threads/Annulation.h"
#include "platform/Threads/Sommeil.h"

using namespace Qt::StringLiterals;

namespace {
// Attempts are numbered from 0, so 3 allows three retries after the first request.
constexpr int dernierEssai = 3; // the fourth request of a job
}

EssaisDAnalyse::EssaisDAnalyse(QString perteDeConnexion)
    : perteDeConnexion(std::move(perteDeConnexion)), dernierMessage(traduire(u"échec inconnu"_s))
{
}

QString EssaisDAnalyse::connexionPerdue()
{
    return traduire(u"La connexion au service Pictavo est perdue. L'analyse s'est arrêtée. Les photos qui "
                    u"n'étaient pas parties n'ont rien coûté ; celles qui étaient en route récupéreront leur "
                    u"résultat sans frais dès que la connexion reviendra."_s);
}

QString EssaisDAnalyse::connexionPerduePourLaTraduction()
{
    return traduire(u"La connexion au service Pictavo est perdue. La traduction s'est arrêtée. Les photos qui "
                    u"n'étaient pas parties n'ont rien coûté ; celles qui étaient en route récupéreront leur "
                    u"traduction sans frais dès que la connexion reviendra."_s);
}

EssaisDAnalyse::Decision EssaisDAnalyse::fin(Kind kind, const QString& message, std::optional<QString> fatal) const
{
    return Decision{false, std::chrono::seconds(0), kind, message, std::move(fatal)};
}

// Sorts an error in order of precedence: a cancelled task, a run-stopping error, then errors that
// may pass with time. The marks of the previous attempt are cleared first, so that an early return
// leaves none behind. Apart from them only the current message is changed; the attempt number
// moves on in apresLAttente.
EssaisDAnalyse::Decision EssaisDAnalyse::apresLEchec(const PVError& erreur)
{
    marqueCourante = false;
    transportCourant = false;
    // The request was cut while under way, so its fate is unknown and the photo counts as lost. A
    // cancellation says nothing useful to the user, so the message is that of the attempt before,
    // or "échec inconnu" on the first one.
    if (erreur.cas() == PVError::Cas::cancelled)
        return fin(Kind::perdue, dernierMessage);
    if (const auto fatal = erreur.fatalMessage())
        return fin(Kind::fatal, *fatal);

    const QString description = erreur.errorDescription();
    messageCourant = description.isEmpty() ? u"erreur"_s : description;
    bool peutPasser = false;
    switch (erreur.cas()) {
    case PVError::Cas::transport:
        marqueCourante = true;
        transportCourant = true;
        peutPasser = true;
        break;
    case PVError::Cas::http: {
        // The mark is set before the tests below because it decides between lost and failed. An
        // "analyse_en_cours" with status 409 is not retried, but ends as lost, so its result can
        // still be fetched.
        marqueCourante = erreur.code() == u"analyse_en_cours";
        if (erreur.code() == u"refus")
            return fin(Kind::failure, messageCourant);
        // Too many requests, a server error or an overload may pass with time; other HTTP answers
        // would come back the same.
        peutPasser = erreur.status() == 429 || erreur.status() >= 500 || erreur.code() == u"surcharge";
        if (!peutPasser)
            return fin(marqueCourante ? Kind::perdue : Kind::failure, messageCourant);
        break;
    }
    default: return fin(Kind::failure, messageCourant);
    }

    // Out of attempts. If the third request fails in transport and the fourth gets a 503, the mark
    // of the third makes the outcome lost rather than failed. A transport failure on the fourth
    // also stops the run.
    if (numero == dernierEssai) {
        if (transportCourant)
            return fin(Kind::perdue, messageCourant, perteDeConnexion);
        // A photo that one of its last two attempts may have had charged stays in flight.
        return fin(peutEtreDebitee() ? Kind::perdue : Kind::failure, messageCourant);
    }
    Decision decision;
    decision.reessayer = true;
    // The wait doubles each time: 2 s after attempt 0, 4 s after attempt 1 and 8 s after attempt
    // 2.
    decision.attente = std::chrono::seconds(1LL << (numero + 1));
    decision.message = messageCourant;
    return decision;
}

std::optional<EssaisDAnalyse::Decision> EssaisDAnalyse::apresLAttente(bool annule, bool arrete)
{
    // A cancelled task is settled before the state moves on, by the mark of the attempt that has
    // just failed.
    if (annule)
        return fin(marqueCourante ? Kind::perdue : Kind::cancelled, messageCourant);
    // The current mark becomes the previous one before apresLEchec clears it for the next attempt;
    // this is what lets peutEtreDebitee see two attempts back to back.
    marquePrecedente = marqueCourante;
    ++numero;
    dernierMessage = messageCourant;
    if (arrete)
        return fin(marquePrecedente ? Kind::perdue : Kind::cancelled, messageCourant);
    return std::nullopt;
}

bool EssaisDAnalyse::sansReprise(const PVError& erreur)
{
    static const QStringList codes{
        u"lot_ferme"_s, u"lot_introuvable"_s, u"reservation_epuisee"_s, u"requete_invalide"_s, u"langue_inconnue"_s};
    return erreur.cas() == PVError::Cas::http && codes.contains(erreur.code());
}

// The decision and the token are taken by value because the coroutine outlives the call; the clock
// is a reference and must last until the wait ends.
QCoro::Task<std::optional<EssaisDAnalyse::Decision>> EssaisDAnalyse::attendre(
    Decision decision, std::stop_token jeton, Horloge& horloge, std::function<bool()> arrete)
{
    try {
        co_await dormir(decision.attente, jeton, horloge);
    } catch (const TacheAnnulee&) {
        // A cut wait counts as a finished one.
    }
    co_return apresLAttente(jeton.stop_requested(), arrete());
}

QString EssaisDAnalyse::messageDOuverture(const PVError& erreur, const QString& repli)
{
    if (const auto fatal = erreur.fatalMessage())
        return *fatal;
    const QString description = erreur.errorDescription();
    return description.isEmpty() ? repli : description;
}
