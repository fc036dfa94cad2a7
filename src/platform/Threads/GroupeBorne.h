// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Annulation.h"

#include <QCoro/QCoroTask>
#include <QtGlobal>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

// A group of child tasks of a main-thread task that keeps at most `largeur` children running:
// children added beyond the width wait their turn, and each child that ends lets the next one
// start. `co_await groupe.suivant()` gives the children's results in the order they finish.
//
// A child is a callable taking the group's std::stop_token and returning a QCoro::Task<R>.
// Cancelling the group (annuler, a stop of the parent token, or destroying the group) starts no
// further child; running children see the stop at their next await. A child that ends with
// TacheAnnulee gives no result; another exception is thrown again by the suivant() that would
// have given its result. Children keep what they need alive until they end, also after the group
// is gone; to wait for them, cancel and call suivant() until it gives nothing. Main thread only,
// one waiting suivant() at a time.
template <class R>
class GroupeBorne {
public:
    using Enfant = std::function<QCoro::Task<R>(std::stop_token)>;

    explicit GroupeBorne(int largeur, const std::stop_token& parent = {})
        : etat(std::make_shared<Etat>(std::max(largeur, 1), parent))
    {
    }
    ~GroupeBorne()
    {
        etat->annulation.annuler();
        etat->enAttente.clear();
    }
    GroupeBorne(const GroupeBorne&) = delete;
    GroupeBorne& operator=(const GroupeBorne&) = delete;

    // Starts `enfant` now (it runs up to its first suspension) when fewer than `largeur` run,
    // else queues it. Added after a cancellation, it never runs.
    void ajouter(Enfant enfant)
    {
        etat->enAttente.push_back(std::move(enfant));
        etat->remplir();
    }

    void annuler()
    {
        etat->annulation.annuler();
        etat->remplir();
    }
    [[nodiscard]] std::stop_token jeton() const { return etat->annulation.jeton(); }
    [[nodiscard]] bool estAnnule() const { return etat->annulation.estAnnulee(); }
    // Children started and not ended yet.
    [[nodiscard]] int enCours() const { return etat->actifs; }
    // Children added and not started yet.
    [[nodiscard]] int enAttente() const { return int(etat->enAttente.size()); }

    // The next result in order of finishing; nothing once no child runs or waits.
    [[nodiscard]] auto suivant()
    {
        struct Attente {
            std::shared_ptr<typename GroupeBorne::Etat> etat;
            bool await_ready() const noexcept { return etat->pret(); }
            void await_suspend(std::coroutine_handle<> suite)
            {
                Q_ASSERT(!etat->consommateur);
                etat->consommateur = suite;
            }
            std::optional<R> await_resume() const
            {
                if (etat->issues.empty())
                    return std::nullopt;
                Issue issue = std::move(etat->issues.front());
                etat->issues.pop_front();
                if (issue.erreur)
                    std::rethrow_exception(issue.erreur);
                return std::move(issue.valeur);
            }
        };
        etat->remplir(); // drops the waiting children of a group its parent stopped
        return Attente{etat};
    }

private:
    struct Issue {
        std::optional<R> valeur;
        std::exception_ptr erreur;
    };

    struct Etat : std::enable_shared_from_this<Etat> {
        Etat(int largeur, const std::stop_token& parent) : largeur(largeur), annulation(parent) {}

        const int largeur;
        AnnulationLiee annulation;
        std::deque<Enfant> enAttente;
        int actifs = 0;
        std::deque<Issue> issues;
        std::coroutine_handle<> consommateur;
        bool enRemplissage = false;

        bool pret() const { return !issues.empty() || (actifs == 0 && enAttente.empty()); }

        // Starts waiting children up to the width, then wakes the consumer when it has
        // something to take. A child that ends at once comes back here: the outer call goes on.
        void remplir()
        {
            if (enRemplissage)
                return;
            enRemplissage = true;
            while (!enAttente.empty() && (annulation.estAnnulee() || actifs < largeur)) {
                Enfant enfant = std::move(enAttente.front());
                enAttente.pop_front();
                if (annulation.estAnnulee())
                    continue;
                ++actifs;
                conduire(this->shared_from_this(), std::move(enfant));
            }
            enRemplissage = false;
            if (consommateur && pret())
                std::exchange(consommateur, nullptr).resume();
        }

        // The frame holds the child callable and the state until the child has ended.
        static QCoro::Task<void> conduire(std::shared_ptr<Etat> etat, Enfant enfant)
        {
            Issue issue;
            bool annule = false;
            try {
                // Named: GCC 12 mishandles temporaries with destructors inside a co_await.
                std::stop_token jeton = etat->annulation.jeton();
                QCoro::Task<R> tache = enfant(std::move(jeton));
                issue.valeur.emplace(co_await tache);
            } catch (const TacheAnnulee&) {
                annule = true;
            } catch (...) {
                issue.erreur = std::current_exception();
            }
            --etat->actifs;
            if (!annule)
                etat->issues.push_back(std::move(issue));
            etat->remplir();
        }
    };

    std::shared_ptr<Etat> etat;
};
