// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class AnalysisCoordinator;
class TraductionCoordinator;

// The coordinators of the tutorial's analysis and translation previews, made by their plain
// constructors: nothing ever starts a job on them, so the sheets that show them stay idle. One
// shared instance, made on first use and kept for the life of the process. Main thread.
class OutilsDeDemo {
public:
    static OutilsDeDemo& shared();

    OutilsDeDemo();
    ~OutilsDeDemo();

    std::shared_ptr<AnalysisCoordinator> analyse;
    std::shared_ptr<TraductionCoordinator> traduction;
};
