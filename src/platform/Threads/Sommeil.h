// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <coroutine>
#include <memory>
#include <stop_token>

// The sleep of a main-thread task: `co_await dormir(duree, jeton, horloge)` resumes the task on the
// main thread once `duree` has passed on `horloge`. A stop requested on `jeton` ends the sleep
// early and the await throws TacheAnnulee (at once when the stop came before the sleep). A
// duration of 0 or less does not suspend.
class Sommeil {
public:
    Sommeil(Horloge::Duree duree, std::stop_token jeton, Horloge& horloge);
    Sommeil(Sommeil&&) noexcept;
    Sommeil& operator=(Sommeil&&) = delete;
    ~Sommeil();

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> suite);
    void await_resume() const;

    // What the alarm and the stop share with the suspended task, on the main thread.
    struct Etat {
        std::coroutine_handle<> suite;
        Alarme alarme;
        bool annule = false;
        // Resumes the task once: the first of the alarm and the stop wins.
        void reprendre(bool parAnnulation);
    };

private:
    struct Relais {
        std::weak_ptr<Etat> etat;
        void operator()() const;
    };

    Horloge::Duree duree;
    std::stop_token jeton;
    Horloge* horloge;
    std::shared_ptr<Etat> etat;
    std::unique_ptr<std::stop_callback<Relais>> arret;
};

[[nodiscard]] inline Sommeil dormir(
    Horloge::Duree duree, std::stop_token jeton = {}, Horloge& horloge = Horloge::systeme())
{
    return Sommeil(duree, std::move(jeton), horloge);
}
