// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/OperationsAnnulables.h"

#include <vector>

// Keeps a list of the running operations, so that one call can interrupt them. suivre adds an
// operation and returns a Suivi, whose destructor takes it out again and so must run before the
// OperationsAnnulables is gone. annuler copies the shared pointers under the lock, which keeps
// each operation alive even if its Suivi goes meanwhile.
OperationsAnnulables::Suivi::Suivi(
    OperationsAnnulables& operations, std::list<std::shared_ptr<Operation>>::iterator position)
    : operations(operations), position(position)
{
}

OperationsAnnulables::Suivi::~Suivi()
{
    const std::scoped_lock garde(operations.verrou);
    operations.enCours.erase(position);
}

std::unique_ptr<OperationsAnnulables::Suivi> OperationsAnnulables::suivre(std::function<void()> interrompre)
{
    auto operation = std::make_shared<Operation>();
    operation->interrompre = std::move(interrompre);
    const std::scoped_lock garde(verrou);
    return std::make_unique<Suivi>(*this, enCours.insert(enCours.end(), std::move(operation)));
}

void OperationsAnnulables::annuler()
{
    std::vector<std::shared_ptr<Operation>> aInterrompre;
    {
        const std::scoped_lock garde(verrou);
        for (const auto& operation : enCours) {
            // Raised before any interruption runs, so that an operation woken by one already finds
            // annulee() true.
            operation->annulee = true;
            aInterrompre.push_back(operation);
        }
    }
    // Outside the lock: an interruption may run callbacks of its own.
    for (const auto& operation : aInterrompre) {
        if (operation->interrompre)
            operation->interrompre();
    }
}
