// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to every reader of the service's replies, as a success and as a refusal.
#include "Service/LectureDeReponse.h"
#include "Service/PVClient.h"
#include "platform/Network/ResultatDeTransfert.h"

#include <cstddef>
#include <cstdint>

namespace {
void lireLesReglages(const QJsonObject& objet)
{
    for (const ReglageRecu& reglage : reglagesRecus(objet.value(u"items"))) {
        std::optional<ObjetJsonOrdonne> valeur;
        if (reglage.valeur) {
            valeur.emplace();
            for (auto membre = reglage.valeur->begin(); membre != reglage.valeur->end(); ++membre)
                valeur->ajouter(membre.key(), membre.value());
        }
        (void)ReglageEnvoye{reglage.cle, valeur, reglage.modifieLe}.versJSON().octets();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    // The first byte picks the status: a success, or a refusal of the service.
    ResultatDeTransfert transfert;
    transfert.issue = ResultatDeTransfert::Issue::reponse;
    transfert.statut = donnees[0] % 2 ? 200 : 399 + donnees[0];
    transfert.corps = QByteArray(reinterpret_cast<const char*>(donnees + 1), qsizetype(taille - 1));

    const auto resultat = PVClient::lireLeTransfert(transfert);
    if (!resultat.aUneValeur()) {
        (void)resultat.echec().errorDescription();
        (void)resultat.echec().fatalMessage();
        return 0;
    }
    const QJsonObject objet = *resultat;
    (void)Offre::depuisJSON(objet);
    (void)IssueDeConnexion::depuisJSON(objet, QString());
    (void)BatchHandle::depuisJSON(objet, 1);
    (void)TravailDuService::depuisJSON(objet);
    (void)Parrainage::depuisJSON(objet);
    (void)PurchaseRecord::depuisJSON(objet);
    for (const QJsonObject& achat : LectureDeReponse::objets(objet, u"purchases").value_or(QList<QJsonObject>{}))
        (void)PurchaseRecord::depuisJSON(achat);
    lireLesReglages(objet);
    return 0;
}
