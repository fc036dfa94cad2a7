// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <optional>

// A clock that only moves when the test moves it. avancer() rings, in the order of their times,
// every alarm that falls due, also those set by the wake-ups themselves, with maintenant() set
// to each alarm's time while it rings; so a retry schedule of seconds plays out at once and in
// order. Main thread only, like the alarms, except maintenant() and ecoule(), which a fake peer may
// read on its own thread.
class HorlogeFactice final : public Horloge {
public:
    Instant maintenant() const override { return instant.load(); }

    Alarme programmer(Duree duree, std::function<void()> reveil) override
    {
        auto etat = std::make_shared<Alarme::Etat>(Alarme::Etat{std::move(reveil)});
        alarmes.push_back({instant.load() + std::max(duree, Duree::zero()), numero++, etat});
        return Alarme(std::move(etat));
    }

    void avancer(Duree duree)
    {
        const Instant fin = instant.load() + duree;
        while (auto prochaine = extraireLaProchaine(fin)) {
            instant = prochaine->echeance;
            prochaine->etat->sonner();
        }
        instant = fin;
    }

    // Alarms set and neither rung nor disarmed yet.
    [[nodiscard]] qsizetype alarmesArmees()
    {
        oublierLesDesarmees();
        return alarmes.size();
    }

    // How far the clock has moved since it was made.
    [[nodiscard]] Duree ecoule() const { return std::chrono::duration_cast<Duree>(instant.load() - Instant{}); }

private:
    struct Programmee {
        Instant echeance;
        quint64 numero;
        std::weak_ptr<Alarme::Etat> faible;
    };
    struct Due {
        Instant echeance;
        std::shared_ptr<Alarme::Etat> etat;
    };

    void oublierLesDesarmees()
    {
        alarmes.removeIf([](const Programmee& p) {
            const auto etat = p.faible.lock();
            return !etat || !etat->reveil;
        });
    }

    std::optional<Due> extraireLaProchaine(Instant fin)
    {
        oublierLesDesarmees();
        const auto plusTot = [](const Programmee& a, const Programmee& b) {
            return a.echeance != b.echeance ? a.echeance < b.echeance : a.numero < b.numero;
        };
        const auto it = std::min_element(alarmes.begin(), alarmes.end(), plusTot);
        if (it == alarmes.end() || it->echeance > fin)
            return std::nullopt;
        Due due{it->echeance, it->faible.lock()};
        alarmes.erase(it);
        return due;
    }

    std::atomic<Instant> instant{Instant{}};
    quint64 numero = 0;
    QList<Programmee> alarmes;
};
