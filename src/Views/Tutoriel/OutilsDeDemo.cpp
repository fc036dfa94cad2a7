// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/OutilsDeDemo.h"

#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"

OutilsDeDemo& OutilsDeDemo::shared()
{
    static OutilsDeDemo* const instance = new OutilsDeDemo; // kept for the life of the process
    return *instance;
}

OutilsDeDemo::OutilsDeDemo()
    : analyse(std::make_shared<AnalysisCoordinator>()), traduction(std::make_shared<TraductionCoordinator>())
{
}

OutilsDeDemo::~OutilsDeDemo() = default;
