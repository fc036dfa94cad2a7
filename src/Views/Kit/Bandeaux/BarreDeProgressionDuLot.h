// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class FermetureDeBarre;
class QLabel;
class QProgressBar;
class QPushButton;
class VueDeSymbole;

// What a run strip shows of its run, read from the run's coordinator.
struct EtatDUnLot {
    bool enCours = false;
    double progression = 0; // 0 to 1
    QString titre;
    std::optional<QString> secondeLigne;
    qint64 creditsUtilises = 0;
};

// How a strip reaches its run: `lire` reads the coordinator's observed fields (the strip follows
// them through the change feeds and shows the result again after each change), `arreter` raises
// the run's stop flag, `masquer` asks the window to hide the strip.
struct AccesAuLot {
    std::function<EtatDUnLot()> lire;
    std::function<void()> arreter;
    std::function<void()> masquer;
};

// The access of a run coordinator's strip: `lire` reads it with `etat`, the stop button raises its
// `arret` (when the run has one), hiding sets its `barreDesEchecsMasquee`.
template <class Coordinateur, class Lecture>
[[nodiscard]] AccesAuLot accesAuLot(std::shared_ptr<Coordinateur> coordinateur, Lecture etat)
{
    return {[coordinateur, etat] { return etat(*coordinateur); },
        [coordinateur] {
            if (const auto& arret = coordinateur->arret())
                arret->lever();
        },
        [coordinateur] { coordinateur->setBarreDesEchecsMasquee(true); }};
}

// "%d crédit" for one credit, else "%d crédits", translated and filled.
[[nodiscard]] QString texteDesCredits(qint64 credits);

// The strip of a run, shared by the analysis and the translation strips: while the run goes on a
// progress bar, the counter, the second line, the credits used, "Détails" (`onOpen`) and
// "Arrêter"; once it is over the warning symbol, the failure count, the hint to retry, the credits,
// "Détails" and a close button, and it hides itself 20 seconds after the pointer left it
// (FermetureDeBarre, counted on `horloge`).
class BarreDeProgressionDuLot : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurDeLaProgression = 180;

    BarreDeProgressionDuLot(AccesAuLot acces, std::function<void()> onOpen, Horloge& horloge = Horloge::systeme(),
        QWidget* parent = nullptr);

    [[nodiscard]] QProgressBar* progression() const { return progression_; }
    [[nodiscard]] VueDeSymbole* avertissement() const { return avertissement_; }
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* secondeLigne() const { return secondeLigne_; }
    [[nodiscard]] QLabel* credits() const { return credits_; }
    [[nodiscard]] QPushButton* details() const { return details_; }
    [[nodiscard]] QPushButton* arreter() const { return arreter_; }
    [[nodiscard]] FermetureDeBarre* fermeture() const { return fermeture_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    // A change of the interface language shows the strip's texts in the new language.
    void changeEvent(QEvent* evenement) override;

private:
    void montrer(const EtatDUnLot& etat);

    AccesAuLot acces;
    QProgressBar* progression_;
    VueDeSymbole* avertissement_;
    QLabel* titre_;
    QLabel* secondeLigne_;
    QLabel* credits_;
    QPushButton* details_;
    QPushButton* arreter_;
    FermetureDeBarre* fermeture_;
};
