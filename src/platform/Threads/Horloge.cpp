// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/Horloge.h"

#include "platform/Threads/FilPrincipal.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <utility>

Alarme& Alarme::operator=(Alarme&& autre) noexcept
{
    if (this != &autre) {
        desarmer();
        etat = std::move(autre.etat);
    }
    return *this;
}

void Alarme::desarmer()
{
    if (etat)
        etat->reveil = nullptr;
    etat.reset();
}

bool Alarme::estArmee() const
{
    return etat && etat->reveil;
}

void Alarme::Etat::sonner()
{
    // Taken out first: the wake-up may disarm or drop its own alarm.
    if (auto reveil = std::exchange(this->reveil, nullptr))
        reveil();
}

namespace {

class HorlogeSysteme final : public Horloge {
public:
    Instant maintenant() const override { return std::chrono::steady_clock::now(); }

    Alarme programmer(Duree duree, std::function<void()> reveil) override
    {
        Q_ASSERT(FilPrincipal::estCourant());
        auto etat = std::make_shared<Alarme::Etat>(Alarme::Etat{std::move(reveil)});
        QTimer::singleShot(std::max(duree, Duree::zero()), Qt::PreciseTimer, QCoreApplication::instance(),
            [faible = std::weak_ptr<Alarme::Etat>(etat)] {
                if (const auto etat = faible.lock())
                    etat->sonner();
            });
        return Alarme(std::move(etat));
    }
};

} // namespace

Horloge& Horloge::systeme()
{
    static HorlogeSysteme horloge;
    return horloge;
}
