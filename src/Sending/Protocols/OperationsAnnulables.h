// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

// The operations of one destination under way, so that Destination::annuler can end them: each
// operation is followed for as long as it runs, with what interrupts its own work (raising its
// transfer's stop, cutting its connection); annuler() interrupts those that run and leaves later
// operations alone. Safe on any thread.
class OperationsAnnulables {
    struct Operation {
        std::function<void()> interrompre;
        std::atomic<bool> annulee = false;
    };

public:
    // Held by one operation while it runs.
    class Suivi {
    public:
        Suivi(OperationsAnnulables& operations, std::list<std::shared_ptr<Operation>>::iterator position);
        ~Suivi();
        Suivi(const Suivi&) = delete;
        Suivi& operator=(const Suivi&) = delete;

        // annuler() came while the operation ran.
        [[nodiscard]] bool annulee() const { return (*position)->annulee.load(); }

    private:
        OperationsAnnulables& operations;
        std::list<std::shared_ptr<Operation>>::iterator position;
    };

    // Follows an operation until the returned value is gone.
    [[nodiscard]] std::unique_ptr<Suivi> suivre(std::function<void()> interrompre);
    // Interrupts every operation that runs; each then ends with `annule`.
    void annuler();

private:
    std::mutex verrou;
    std::list<std::shared_ptr<Operation>> enCours;
};
