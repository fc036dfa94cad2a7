// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Observation/ObservationRegistrar.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Lecture {
    // Weak, so that neither an open frame nor a waiting tracker keeps the state of a destroyed
    // object; lock() then gives null and the read is skipped.
    std::weak_ptr<ObservationRegistrar::Etat> registrar;
    const void* cle; // the registrar's address, for sorting and de-duplicating
    int propriete;
};

// The properties read inside one call of suivreLesChangements on this thread.
struct Cadre {
    std::vector<Lecture> lectures;
};

// Null while nothing is tracked on this thread: acces() then records nothing.
thread_local Cadre* cadreCourant = nullptr;

} // namespace

struct SuiviUnique {
    std::function<void()> surChangement;
    std::atomic<bool> declenche{false};
    // Filled before the tracker joins its first list and left unchanged afterwards, so desarmer()
    // can walk it from another thread without a lock.
    std::vector<Lecture> inscriptions;

    // Whoever sets `declenche` first (a change or the owner) takes the tracker off everything.
    bool desarmer();
};

struct ObservationRegistrar::Etat {
    std::mutex verrou;
    std::unordered_map<int, std::vector<std::shared_ptr<SuiviUnique>>> suivis;
    // Entries over all properties, not distinct trackers: one waiting on three properties counts
    // three. Changed under `verrou`, but read without it by apresModifications().
    std::atomic<int> nombreDeSuivis{0};

    void ajouter(int propriete, const std::shared_ptr<SuiviUnique>& suivi)
    {
        std::lock_guard garde(verrou);
        suivis[propriete].push_back(suivi);
        nombreDeSuivis.fetch_add(1, std::memory_order_release);
    }

    void retirer(int propriete, const SuiviUnique* suivi)
    {
        std::lock_guard garde(verrou);
        auto it = suivis.find(propriete);
        if (it == suivis.end())
            return;
        auto& liste = it->second;
        auto fin = std::remove_if(liste.begin(), liste.end(), [&](const auto& s) { return s.get() == suivi; });
        // Counts what is really removed: nothing when apresModifications() has already emptied
        // this property's list and subtracted its size.
        nombreDeSuivis.fetch_sub(int(liste.end() - fin), std::memory_order_release);
        liste.erase(fin, liste.end());
        if (liste.empty())
            suivis.erase(it);
    }
};

bool SuiviUnique::desarmer()
{
    // The exchange lets exactly one caller see false, so a change and a cancellation that race
    // cannot both win.
    if (declenche.exchange(true))
        return false;
    for (const auto& inscription : inscriptions)
        if (auto registrar = inscription.registrar.lock())
            registrar->retirer(inscription.propriete, this);
    return true;
}

ObservationRegistrar::ObservationRegistrar() = default;

std::shared_ptr<ObservationRegistrar::Etat> ObservationRegistrar::etatPourSuivre() const
{
    // Concurrent first reads share one state. The release store pairs with the acquire load in
    // apresModifications(), so a writer that sees the pointer also sees the finished state.
    std::call_once(cree, [this] {
        etat = std::make_shared<Etat>();
        publie.store(etat.get(), std::memory_order_release);
    });
    return etat;
}

ObservationRegistrar::~ObservationRegistrar() = default;

void ObservationRegistrar::acces(int propriete) const
{
    if (cadreCourant) {
        auto e = etatPourSuivre();
        cadreCourant->lectures.push_back({e, e.get(), propriete});
    }
}

void ObservationRegistrar::avantModification(int /*propriete*/)
{
    // Handlers run after the change, so that they see the new value.
}

void ObservationRegistrar::apresModification(int propriete)
{
    apresModifications({propriete});
}

void ObservationRegistrar::apresModifications(const std::vector<int>& proprietes)
{
    // No tracked read yet means nobody to tell.
    const Etat* e = publie.load(std::memory_order_acquire);
    // Writes to an object nobody tracks stop here, without taking the lock.
    if (!e || e->nombreDeSuivis.load(std::memory_order_acquire) == 0)
        return;
    // Trackers are gathered under the lock but called after it is released: desarmer() and any
    // handler that re-arms take this same non-recursive mutex again.
    std::vector<std::shared_ptr<SuiviUnique>> aPrevenir;
    {
        std::lock_guard garde(etat->verrou);
        for (int propriete : proprietes) {
            auto it = etat->suivis.find(propriete);
            if (it == etat->suivis.end())
                continue;
            etat->nombreDeSuivis.fetch_sub(int(it->second.size()), std::memory_order_release);
            aPrevenir.insert(aPrevenir.end(), std::make_move_iterator(it->second.begin()),
                std::make_move_iterator(it->second.end()));
            etat->suivis.erase(it);
        }
    }
    // A tracker waiting on properties 1 and 2 is gathered twice when {1, 2} change together; its
    // second desarmer() returns false, so its handler runs once.
    for (const auto& suivi : aPrevenir) {
        // A tracker fires once: take it off every other property it was waiting on.
        if (!suivi->desarmer())
            continue;
        // Moved out so that what the handler captured is freed after the call, even while an
        // Abonnement still holds the tracker.
        auto surChangement = std::move(suivi->surChangement);
        if (surChangement)
            surChangement();
    }
}

namespace {

std::shared_ptr<SuiviUnique> armer(const std::function<void()>& lecture, std::function<void()> surChangement)
{
    Cadre cadre;
    // The frame lives on this stack, so the previous one must be put back on both ways out, or
    // later reads would write to a dead frame.
    Cadre* precedent = std::exchange(cadreCourant, &cadre);
    try {
        lecture();
    } catch (...) {
        cadreCourant = precedent;
        throw;
    }
    cadreCourant = precedent;
    // Reads inside a nested frame also count for the enclosing one.
    if (precedent)
        precedent->lectures.insert(precedent->lectures.end(), cadre.lectures.begin(), cadre.lectures.end());

    auto& lectures = cadre.lectures;
    // std::unique drops only neighbours, hence the sort: reads (A,2), (B,1), (A,2) become (A,2),
    // (B,1), two registrations. std::less gives unrelated addresses a total order, which `<` does
    // not promise.
    std::sort(lectures.begin(), lectures.end(), [](const Lecture& a, const Lecture& b) {
        return a.cle != b.cle ? std::less<const void*>()(a.cle, b.cle) : a.propriete < b.propriete;
    });
    lectures.erase(std::unique(lectures.begin(), lectures.end(),
                       [](const Lecture& a, const Lecture& b) { return a.cle == b.cle && a.propriete == b.propriete; }),
        lectures.end());

    auto suivi = std::make_shared<SuiviUnique>();
    suivi->surChangement = std::move(surChangement);
    suivi->inscriptions = std::move(lectures);
    // Registration comes after the reading, so a property that `lecture` itself writes does not
    // fire this tracker. A reading that touched no property registers nowhere and never fires.
    for (const auto& l : suivi->inscriptions)
        if (auto registrar = l.registrar.lock())
            registrar->ajouter(l.propriete, suivi);
    return suivi;
}

} // namespace

LecturesNonSuivies::LecturesNonSuivies() : precedent(std::exchange(cadreCourant, nullptr)) {}

LecturesNonSuivies::~LecturesNonSuivies()
{
    // Guards must end on the thread that made them, in reverse order, for the right frame to come
    // back.
    cadreCourant = static_cast<Cadre*>(precedent);
}

// The returned pointer is dropped: the registrars' lists own the tracker until it fires or they
// are destroyed.
void suivreLesChangements(const std::function<void()>& lecture, std::function<void()> surChangement)
{
    (void)armer(lecture, std::move(surChangement));
}

void lireSansSuivre(const std::function<void()>& lecture)
{
    // A guard object, so that the enclosing frame comes back even if `lecture` throws.
    const LecturesNonSuivies horsSuivi;
    lecture();
}

Abonnement armerUnSuivi(const std::function<void()>& lecture, std::function<void()> surChangement)
{
    return Abonnement(armer(lecture, std::move(surChangement)));
}

void Abonnement::annuler()
{
    // Emptied first, so a second call does nothing.
    if (suivi)
        (void)std::exchange(suivi, nullptr)->desarmer();
}

