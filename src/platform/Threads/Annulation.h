// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <optional>
#include <stop_token>

// Cancellation of work rests on std::stop_source and std::stop_token: whoever may cancel keeps
// the source, the work receives a token and looks at it where it may stop (at each await of a
// main-thread task, between two steps of a worker). Requesting a stop is safe from any thread.

// Thrown where a task notices that it was cancelled: an await that ends because of the stop, or
// an explicit check. It unwinds the task; the group or handle that ran the task drops it.
class TacheAnnulee : public std::exception {
public:
    const char* what() const noexcept override;
};

// Throws TacheAnnulee when a stop was requested on `jeton`.
void verifierLAnnulation(const std::stop_token& jeton);

// A stop source that also stops when a parent token does (a group inside a run, a run inside the
// window's task). Stopping it never stops the parent. Neither copied nor moved: the link refers
// to the source by address.
class AnnulationLiee {
public:
    explicit AnnulationLiee(const std::stop_token& parent = {});
    AnnulationLiee(const AnnulationLiee&) = delete;
    AnnulationLiee& operator=(const AnnulationLiee&) = delete;

    void annuler() { source.request_stop(); }
    [[nodiscard]] bool estAnnulee() const { return source.stop_requested(); }
    [[nodiscard]] std::stop_token jeton() const { return source.get_token(); }

private:
    struct Relais {
        std::stop_source* source;
        void operator()() const noexcept { source->request_stop(); }
    };
    std::stop_source source;
    std::optional<std::stop_callback<Relais>> lien;
};
