// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DemandeDAnalyse.h"

#include "Library/Photos/CompletudeDesChamps.h"
#include "Models/Records/Photo.h"

#include <algorithm>

DemandeDAnalyse::DemandeDAnalyse(EtatDesCommandes e, DrapeauxDAnalyse d) : etat(std::move(e)), drapeaux(std::move(d)) {}

DemandeDAnalyse::~DemandeDAnalyse() = default;

void DemandeDAnalyse::demanderAnalyse(const QList<std::shared_ptr<Photo>>& cibles, MetadataLanguage parDefaut)
{
    std::erase_if(verifications, [](const TachePrincipale<>& tache) { return tache.estFinie(); });
    drapeaux.setRemplacerAuDepart(false);
    if (etat.analyseEnCours() || cibles.isEmpty()) {
        drapeaux.setShowAnalysisSheet(true);
        return;
    }
    const QList<MetadataLanguage> offertes = etat.languesAnnoncees().value_or(
        QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais});
    if (offertes.contains(parDefaut)) {
        verifierACompleter(cibles, parDefaut);
        return;
    }
    verifications.emplace_back([this, cibles, parDefaut](std::stop_token jeton) -> QCoro::Task<void> {
        auto attente = etat.langueUtilisable(parDefaut, jeton);
        const Resultat<MetadataLanguage, PVError> langue = co_await attente;
        // Gone with its owner: nothing of it may be touched.
        if (jeton.stop_requested())
            co_return;
        verifierACompleter(cibles, langue.valeurOu(parDefaut));
    });
}

void DemandeDAnalyse::verifierACompleter(const QList<std::shared_ptr<Photo>>& cibles, MetadataLanguage langue)
{
    for (const auto& photo : cibles) {
        if (!estComplete(*photo, langue)) {
            drapeaux.setShowAnalysisSheet(true);
            return;
        }
    }
    drapeaux.setAvertirRienACompleter(true);
}

bool DemandeDAnalyse::attendUneLangue() const
{
    return std::any_of(
        verifications.begin(), verifications.end(), [](const TachePrincipale<>& tache) { return !tache.estFinie(); });
}
