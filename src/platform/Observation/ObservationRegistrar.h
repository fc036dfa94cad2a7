// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Uses Store: the change feeds name records by their persistent identifier.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Observation of properties: every observable object owns one registrar. A read reports the
// property to the tracking frame open on the current thread (if any); a write is announced before
// and after the change. A one-shot tracker (suivreLesChangements) runs a closure, collects what it
// read, and calls its handler once, at the first later change of any of it, on the thread that
// made the change.
class ObservationRegistrar {
public:
    ObservationRegistrar();
    ~ObservationRegistrar();
    ObservationRegistrar(const ObservationRegistrar&) = delete;
    ObservationRegistrar& operator=(const ObservationRegistrar&) = delete;

    // A property is named by a small integer of the object's own choosing.
    void acces(int propriete) const;
    void avantModification(int propriete);
    void apresModification(int propriete);
    // After several properties changed together: each tracker waiting on any of them is called
    // once, when every new value is in place.
    void apresModifications(const std::vector<int>& proprietes);

    // Runs `ecrire` between the two announcements.
    template <class F>
    void modifier(int propriete, F&& ecrire)
    {
        avantModification(propriete);
        std::forward<F>(ecrire)();
        apresModification(propriete);
    }

    struct Etat;

private:
    // Made at the first tracked read: most objects are never tracked.
    std::shared_ptr<Etat> etatPourSuivre() const;
    mutable std::shared_ptr<Etat> etat;
    mutable std::once_flag cree;
    mutable std::atomic<Etat*> publie{nullptr};
};

// Runs `lecture` now, on this thread; `surChangement` is then called once, at the first later
// change of a property that `lecture` read (through any registrar), and never again.
void suivreLesChangements(const std::function<void()>& lecture, std::function<void()> surChangement);

struct SuiviUnique;

// A one-shot tracker that its owner can take off before it fires: once annuler() returns (or the
// subscription is destroyed), the tracker waits on nothing and its handler does not start. A
// handler already started on another thread runs to its end.
class Abonnement {
public:
    Abonnement() = default;
    ~Abonnement() { annuler(); }
    Abonnement(Abonnement&& autre) noexcept = default;
    Abonnement& operator=(Abonnement&& autre) noexcept
    {
        if (this != &autre) {
            annuler();
            suivi = std::move(autre.suivi);
        }
        return *this;
    }
    void annuler();

private:
    friend Abonnement armerUnSuivi(const std::function<void()>& lecture, std::function<void()> surChangement);
    explicit Abonnement(std::shared_ptr<SuiviUnique> s) : suivi(std::move(s)) {}
    std::shared_ptr<SuiviUnique> suivi;
};

// suivreLesChangements, for an owner that may go before anything changes.
[[nodiscard]] Abonnement armerUnSuivi(const std::function<void()>& lecture, std::function<void()> surChangement);

// Runs `lecture` now, on this thread, outside any tracking: its reads count for no enclosing
// tracker (a value derived from many records and kept current by other means).
void sansSuivre(const std::function<void()>& lecture);

template <class R>
R suivreLesChangements(const std::function<R()>& lecture, std::function<void()> surChangement)
{
    R resultat{};
    suivreLesChangements([&] { resultat = lecture(); }, std::move(surChangement));
    return resultat;
}
