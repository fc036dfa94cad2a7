// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Service/PVError.h"
#include "platform/Result/Resultat.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class AnalysisCoordinator;
class PVAccount;
class TraductionCoordinator;

// What the work commands read of the signed-in account and of the two coordinators, as calls
// (main thread): the main window binds its own, a test its stand-ins.
struct EtatDesCommandes {
    std::function<bool()> compteConnecte;
    std::function<bool()> analyseEnCours;
    std::function<bool()> traductionEnCours;
    // The languages the service announced; none when it announced no list.
    std::function<std::optional<QList<MetadataLanguage>>()> languesAnnoncees;
    // PVAccount::langueUtilisable.
    std::function<QCoro::Task<Resultat<MetadataLanguage, PVError>>(MetadataLanguage, std::stop_token)> langueUtilisable;

    // Bound to the application's account and coordinators, which outlive the result's use.
    [[nodiscard]] static EtatDesCommandes de(
        PVAccount& compte, const AnalysisCoordinator& analyse, const TraductionCoordinator& traduction);
};
