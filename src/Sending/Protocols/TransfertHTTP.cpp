// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/TransfertHTTP.h"

#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Sending/DepuisErreur.h"
#include "platform/Network/SessionURL.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <stop_token>

// Runs one HTTP request of a send on another thread and turns its outcome into a reply or an
// ErreurDEnvoi. transfererHTTP checks the login fields, links the cancellation of the operations
// to a stop token, waits for the job and sorts the result. A reply with an error status is still
// returned, and serveurARepondu can turn that status into an error. The default limits and the
// integer parser stand apart from this path.
LimitesDeTemps limitesHTTPDEnvoi()
{
    return DelaisHTTP{}.pourUnTransfert();
}

namespace {
// A login field that the session refuses to send, as the error that names it.
std::optional<ErreurDEnvoi> champDeConnexionRefuse(const RequeteURL& requete)
{
    const auto controle = [](const QString& texte) {
        // Accented letters pass, and so does an empty field; a tab (0x09) or a line feed (0x0a)
        // does not.
        return std::ranges::any_of(texte, [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    };
    if (controle(requete.utilisateur))
        return ErreurDEnvoi::autre(
            traduire(QStringLiteral("Le nom d'utilisateur contient un caractère de contrôle (retour à "
                                    "la ligne, tabulation…) qui ne peut pas être envoyé au serveur.")));
    if (controle(requete.motDePasse))
        return ErreurDEnvoi::autre(
            traduire(QStringLiteral("Le mot de passe contient un caractère de contrôle (retour à la "
                                    "ligne, tabulation…) qui ne peut pas être envoyé au serveur.")));
    return std::nullopt;
}
} // namespace

QCoro::Task<ResultatDeTransfert> transfererHTTP(RequeteURL requete, OperationsAnnulables& operations)
{
    if (std::optional<ErreurDEnvoi> refus = champDeConnexionRefuse(requete))
        throw *refus;
    // Shared with the cancel callback, which thus never refers to a local of this coroutine.
    auto arret = std::make_shared<std::stop_source>();
    const auto suivi = operations.suivre([arret] { arret->request_stop(); });
    // The job owns the request and its token, so it borrows nothing from this frame while it runs;
    // `requete` is moved from after this line.
    auto travail = [requete = std::move(requete), jeton = arret->get_token()] {
        return SessionURL::partagee().executer(requete, jeton);
    };
    QFuture<ResultatDeTransfert> futur = surUnFil(std::move(travail));
    ResultatDeTransfert resultat = co_await futur;
    switch (resultat.issue) {
    case ResultatDeTransfert::Issue::reponse: break;
    case ResultatDeTransfert::Issue::annule: throw ErreurDEnvoi::annule();
    case ResultatDeTransfert::Issue::echec:
        // Tested before the general conversion, which would otherwise take the timeout as one more
        // curl failure.
        if (resultat.codeCurl == CURLE_OPERATION_TIMEDOUT)
            throw ErreurDEnvoi::sansReponse();
        throw depuisErreur(ErreurSysteme::depuisCurl(resultat.codeCurl, resultat.description, resultat.codeSysteme));
    }
    co_return resultat;
}

std::optional<qint64> entierDecimal(QByteArrayView texte)
{
    // The sign is dropped for the check only; the conversion below reads the whole text. "-12"
    // passes, while "+", "1-2" and " 12" give none, though toLongLong alone would accept the
    // space.
    const QByteArrayView chiffres = (texte.startsWith('+') || texte.startsWith('-')) ? texte.sliced(1) : texte;
    if (chiffres.isEmpty() || !std::ranges::all_of(chiffres, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool valide = false;
    const qint64 valeur = texte.toLongLong(&valide);
    // Digits alone can still overflow: 9223372036854775808 is one too many, yet fits with a minus
    // sign.
    if (!valide)
        return std::nullopt;
    return valeur;
}

ErreurDEnvoi serveurARepondu(long statut)
{
    // Comes before the 5xx range, which would also catch these three: 503 is an unavailable
    // server, 500 a network error, 404 `autre`.
    if (statut == 502 || statut == 503 || statut == 504)
        return ErreurDEnvoi::serveurIndisponible(statut);
    const QString repondu = formaterTraduit(QStringLiteral("Le serveur a répondu %d."), {int(statut)});
    if (statut >= 500 && statut <= 599)
        return ErreurDEnvoi::reseau(repondu);
    return ErreurDEnvoi::autre(repondu);
}
