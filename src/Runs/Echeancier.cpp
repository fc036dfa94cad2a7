// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/Echeancier.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

Echeancier::~Echeancier() = default;

namespace {

// Callers on any thread put work into a map sorted by moment, and one thread takes it out and runs
// it. The mutex guards the map; the condition variable wakes the thread for new work, for the
// moment of the first entry, or for the stop that the jthread's destructor requests.
class EcheancierSurUnFil final : public Echeancier {
public:
    EcheancierSurUnFil()
        : m_fil([this](std::stop_token arret) { boucle(arret); })
    {
    }

    Instant maintenant() const override { return std::chrono::steady_clock::now(); }

    void programmer(Instant moment, std::function<void()> travail) override
    {
        {
            std::lock_guard verrou(m_verrou);
            // A multimap keeps entries of equal moment in the order of their insertion, which
            // gives the order of arrival the interface promises.
            m_travaux.emplace(moment, std::move(travail));
        }
        m_reveil.notify_one();
    }

private:
    void boucle(std::stop_token arret)
    {
        std::unique_lock verrou(m_verrou);
        while (!arret.stop_requested()) {
            if (m_travaux.empty()) {
                // The stop token also ends this wait, so the loop goes back to its condition
                // instead of assuming that there is work.
                m_reveil.wait(verrou, arret, [this] { return !m_travaux.empty(); });
                continue;
            }
            // The moment is copied because the wait releases the lock, and an earlier entry may
            // then become the first. The predicate can read begin() without a test for empty,
            // since this thread alone removes entries.
            const Instant moment = m_travaux.begin()->first;
            if (std::chrono::steady_clock::now() < moment) {
                // Wake at the moment, or earlier when work due sooner arrives.
                m_reveil.wait_until(verrou, arret, moment, [this, moment] { return m_travaux.begin()->first < moment; });
                continue;
            }
            auto travail = std::move(m_travaux.begin()->second);
            m_travaux.erase(m_travaux.begin());
            // The work runs without the lock, so it can itself call programmer, which takes the
            // same mutex and would otherwise deadlock.
            verrou.unlock();
            travail();
            verrou.lock();
        }
    }

    std::mutex m_verrou;
    std::condition_variable_any m_reveil;
    std::multimap<Instant, std::function<void()>> m_travaux;
    std::jthread m_fil; // last: stopped and joined before the fields it reads go
};

} // namespace

std::unique_ptr<Echeancier> Echeancier::surUnFilDedie()
{
    return std::make_unique<EcheancierSurUnFil>();
}
