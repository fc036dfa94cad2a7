// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QWidget>

#include <functional>

class CroixDeFermeture;

// Wraps a strip's content: once its run is over (`enCours` false) the strip gets a close button
// and hides itself (`masquer`) after 20 seconds without the pointer over it. Each change of the
// state (the run ending, the pointer arriving or leaving) starts the delay again from zero; while
// the run goes on or the pointer is over the strip nothing hides it but its close button. The
// delay is counted on `horloge`.
class FermetureDeBarre : public QWidget {
    Q_OBJECT
public:
    static constexpr Horloge::Duree delai{20'000};

    struct Etat {
        bool enCours = false;
        bool survolee = false;
        friend bool operator==(const Etat&, const Etat&) = default;
    };

    FermetureDeBarre(QWidget* contenu, std::function<void()> masquer, Horloge& horloge = Horloge::systeme(),
        QWidget* parent = nullptr);

    // Called by the strip at every update; only a change restarts the delay.
    void setEnCours(bool enCours);
    [[nodiscard]] const Etat& etat() const { return etat_; }
    [[nodiscard]] CroixDeFermeture* boutonDeFermeture() const { return fermeture; }

protected:
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    void changer(Etat nouvel);

    std::function<void()> masquer;
    Horloge& horloge;
    Etat etat_;
    bool commence = false;
    CroixDeFermeture* fermeture;
    Alarme alarme;
};
