// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A wake-up set on a clock. It rings once, on the main thread, unless it is disarmed first;
// destroying it disarms it, so that a debounce only has to replace its alarm. Set, disarm and
// drop alarms on the main thread.
class Alarme {
public:
    Alarme() = default;
    ~Alarme() { desarmer(); }
    Alarme(Alarme&&) noexcept = default;
    Alarme& operator=(Alarme&& autre) noexcept;
    Alarme(const Alarme&) = delete;
    Alarme& operator=(const Alarme&) = delete;

    void desarmer();
    [[nodiscard]] bool estArmee() const;

    // Shared between the alarm and the clock that rings it; the clock keeps it weakly.
    struct Etat {
        std::function<void()> reveil;
        // Runs the wake-up once, if still armed. Main thread.
        void sonner();
    };
    explicit Alarme(std::shared_ptr<Etat> etat) : etat(std::move(etat)) {}

private:
    std::shared_ptr<Etat> etat;
};

// The time source of every delay, sleep and retry: the system's monotonic clock in the program,
// a clock that tests move by hand (HorlogeFactice), so that a schedule of seconds runs at once.
// Code that waits takes a Horloge& with Horloge::systeme() as the default.
class Horloge {
public:
    using Duree = std::chrono::milliseconds;
    using Instant = std::chrono::steady_clock::time_point;

    virtual ~Horloge() = default;

    [[nodiscard]] virtual Instant maintenant() const = 0;
    // Calls `reveil` on the main thread once `duree` has passed (for a duration of 0 or less, on
    // a later turn of the main loop). Main thread.
    [[nodiscard]] virtual Alarme programmer(Duree duree, std::function<void()> reveil) = 0;

    // The system's monotonic clock, over the main thread's timers.
    static Horloge& systeme();
};
