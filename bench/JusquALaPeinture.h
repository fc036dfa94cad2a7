// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

// What the user waits for after an action in a window: the time until the window has painted the
// result, the main thread's processor time over it, and its longest stretch without a return to
// the event loop (the time the window could not answer a key or a click).
struct MesureJusquALaPeinture {
    double peinteMs = -1;           // from the action to the end of the first paint that shows the result
    double filPrincipalMs = -1;     // main thread's processor time over the same span
    double plusLongueTrancheMs = 0; // longest span the main thread held its event loop (1 ms grain)
    // The most processor time the main thread used within one such span: a span much longer than
    // its processor time waited for a core (other work on the machine), not for the program.
    double plusLongueTrancheProcesseurMs = 0;
    // From the action to the end of its last stretch over one frame (16 ms), as the program's stall
    // watch sees them, the calm after the paint included; 0 without such a stretch.
    double finDesTranchesMs = 0;
    bool reussie = false;
};

namespace jusquALaPeinture {

inline double processeurDuFilMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Delivers what is pending (events, layouts, paints) until the loop has nothing left to do, and
// lets it wait for events a moment: what the program does once its loop is about to wait (the
// inspector following the selection) is done too, not left to the next measure.
inline void laisserLaFenetreAuRepos(QWidget& fenetre)
{
    for (int tour = 0; tour < 3; ++tour) {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            fenetre.repaint();
        }
        QEventLoop attente;
        QTimer::singleShot(5, &attente, &QEventLoop::quit);
        attente.exec();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Follows the paints of a window and the main thread's stretches while it is alive.
class Observateur : public QObject {
public:
    Observateur(std::function<QWidget*()> fenetre, std::function<bool()> montre, QEventLoop& boucle)
        : fenetre(std::move(fenetre)), montre(std::move(montre)), boucle(boucle)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // A beat every millisecond while the loop is free: the gap between two beats is the
        // longest the loop was held, less that millisecond.
        battement.setTimerType(Qt::PreciseTimer);
        battement.setInterval(1);
        connect(&battement, &QTimer::timeout, this, [this] { finirLaTranche(); });
        horloge.start();
        battement.start();
    }
    ~Observateur() override { QCoreApplication::instance()->removeEventFilter(this); }

    void finirLaTranche()
    {
        const qint64 maintenant = horloge.nsecsElapsed();
        const double processeur = processeurDuFilMs();
        const double tranche = double(maintenant - dernierBattement) / 1e6 - 1.0;
        plusLongue = std::max(plusLongue, tranche);
        if (tranche > 16.0)
            finDesTranchesNs = maintenant;
        // PICTAVO_BANC_TRANCHES set: each stretch that used over 3 ms of processor time is written,
        // its end after the action, its length and its processor time, to tell one from another.
        if (ecrireLesTranches && processeur - dernierProcesseur > 3.0)
            std::fprintf(stderr, "tranche fin %.1f ms, %.1f ms, processeur %.1f ms\n", double(maintenant) / 1e6,
                tranche, processeur - dernierProcesseur);
        plusLongueProcesseur = std::max(plusLongueProcesseur, processeur - dernierProcesseur);
        dernierBattement = maintenant;
        dernierProcesseur = processeur;
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint && !vue) {
            const auto* widget = qobject_cast<const QWidget*>(objet);
            if (widget != nullptr && widget->window() == fenetre() && montre() && !peinturesRetenues()) {
                vue = true;
                // The paint is over once the loop turns again.
                QTimer::singleShot(0, this, [this] {
                    peinteNs = horloge.nsecsElapsed();
                    // What the action still does after its paint (its saves, their deliveries) is
                    // watched as long as asked.
                    if (calmeApresMs > 0)
                        QTimer::singleShot(calmeApresMs, &boucle, &QEventLoop::quit);
                    else
                        boucle.quit();
                });
            }
        }
        return false;
    }

    // Whether a shown widget of the window holds its paints back for a later turn (the grid after a
    // change of many rows): the window has not painted the whole result yet.
    bool peinturesRetenues() const
    {
        const QList<QWidget*> widgets = fenetre()->findChildren<QWidget*>();
        return std::any_of(
            widgets.cbegin(), widgets.cend(), [](const QWidget* w) { return w->isVisible() && !w->updatesEnabled(); });
    }

    std::function<QWidget*()> fenetre;
    std::function<bool()> montre;
    QEventLoop& boucle;
    QElapsedTimer horloge;
    QTimer battement;
    qint64 dernierBattement = 0; // the action's own stretch starts with the measure
    double dernierProcesseur = processeurDuFilMs();
    double plusLongue = 0;
    double plusLongueProcesseur = 0;
    bool vue = false;
    qint64 peinteNs = -1;
    qint64 finDesTranchesNs = 0;
    int calmeApresMs = 0;
    const bool ecrireLesTranches = qEnvironmentVariableIsSet("PICTAVO_BANC_TRANCHES");
};

} // namespace jusquALaPeinture

// Runs `action` on the main thread now, then lets the loop turn until a paint of the window that
// `fenetre()` gives (the action may make it) happens while `montre()` holds (a minute at most).
// `montre` says the window shows the result (read it from the widgets, not from the model: what is
// painted is what counts). With `calmeApresMs`, the loop is watched that long after the paint, for
// the stretches the action still causes (finDesTranchesMs, plusLongueTrancheMs).
inline MesureJusquALaPeinture mesurerDepuisMaintenant(std::function<QWidget*()> fenetre,
    const std::function<void()>& action, std::function<bool()> montre, int limiteMs = 60000, int calmeApresMs = 0)
{
    using namespace jusquALaPeinture;
    MesureJusquALaPeinture mesure;
    QEventLoop boucle;
    Observateur observateur(std::move(fenetre), std::move(montre), boucle);
    observateur.calmeApresMs = calmeApresMs;
    const double processeur = processeurDuFilMs();
    action();
    // The action asked for its paints: the loop delivers them (a paint already due is seen too).
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
    limite.start(limiteMs);
    if (!observateur.vue || observateur.peinteNs < 0)
        boucle.exec();
    observateur.finirLaTranche();
    mesure.filPrincipalMs = processeurDuFilMs() - processeur;
    mesure.plusLongueTrancheMs = observateur.plusLongue;
    mesure.plusLongueTrancheProcesseurMs = observateur.plusLongueProcesseur;
    mesure.reussie = observateur.peinteNs >= 0;
    mesure.peinteMs = mesure.reussie ? double(observateur.peinteNs) / 1e6 : -1;
    mesure.finDesTranchesMs = double(observateur.finDesTranchesNs) / 1e6;
    return mesure;
}

// The same with the window at rest first: what it had pending is delivered before the action.
inline MesureJusquALaPeinture mesurerJusquALaPeinture(QWidget& fenetre, const std::function<void()>& action,
    std::function<bool()> montre, int limiteMs = 60000, int calmeApresMs = 0)
{
    jusquALaPeinture::laisserLaFenetreAuRepos(fenetre);
    return mesurerDepuisMaintenant(
        [f = QPointer<QWidget>(&fenetre)] { return f.data(); }, action, std::move(montre), limiteMs, calmeApresMs);
}

// The same from a delivery to the main thread: `livrer` runs with the window at rest, outside the
// measure, and posts what the main thread then takes in (another thread's save, made and joined
// there); the measure runs from the loop's first turn until the window has painted the result, and
// `calmeApresMs` longer when asked.
inline MesureJusquALaPeinture mesurerUneLivraisonJusquALaPeinture(QWidget& fenetre,
    const std::function<void()>& livrer, std::function<bool()> montre, int limiteMs = 60000, int calmeApresMs = 0)
{
    jusquALaPeinture::laisserLaFenetreAuRepos(fenetre);
    if (livrer)
        livrer();
    return mesurerDepuisMaintenant(
        [f = QPointer<QWidget>(&fenetre)] { return f.data(); }, [] {}, std::move(montre), limiteMs, calmeApresMs);
}

// The medians of a benchmark's measures as its counters: `peinte_ms` (until painted, the user's
// wait), `fil_principal_ms` (main thread's processor time), `tranche_max_ms` (the longest
// stretch of all runs, against the 16 ms of one frame) and `tranche_cpu_max_ms` (the most processor
// time within one stretch, of all runs). The iteration time is set by the caller.
inline void rapporterJusquALaPeinture(benchmark::State& state, std::vector<MesureJusquALaPeinture> mesures)
{
    const auto mediane = [&](auto champ) {
        std::vector<double> valeurs;
        for (const auto& m : mesures)
            valeurs.push_back(m.*champ);
        std::sort(valeurs.begin(), valeurs.end());
        return valeurs.empty() ? 0.0 : valeurs[valeurs.size() / 2];
    };
    double pire = 0;
    double pireProcesseur = 0;
    for (const auto& m : mesures) {
        pire = std::max(pire, m.plusLongueTrancheMs);
        pireProcesseur = std::max(pireProcesseur, m.plusLongueTrancheProcesseurMs);
    }
    state.counters["peinte_ms"] = mediane(&MesureJusquALaPeinture::peinteMs);
    state.counters["fil_principal_ms"] = mediane(&MesureJusquALaPeinture::filPrincipalMs);
    state.counters["tranche_med_ms"] = mediane(&MesureJusquALaPeinture::plusLongueTrancheMs);
    state.counters["tranche_max_ms"] = pire;
    state.counters["tranche_cpu_max_ms"] = pireProcesseur;
    state.counters["fin_des_tranches_ms"] = mediane(&MesureJusquALaPeinture::finDesTranchesMs);
}

// The measures of a benchmark's iterations: each one the iteration's time, all of them reported by
// rapporter() (rapporterJusquALaPeinture).
class MesuresDuBanc {
public:
    explicit MesuresDuBanc(benchmark::State& state) : state(state) {}

    // Keeps `mesure` as the iteration's time; false, with the benchmark ended on `echec`, when the
    // window did not paint the result.
    bool garder(const MesureJusquALaPeinture& mesure, const char* echec)
    {
        if (!mesure.reussie) {
            state.SkipWithError(echec);
            return false;
        }
        // The user waits for the paint, and then for the last stretch the action causes.
        state.SetIterationTime(std::max(mesure.peinteMs, mesure.finDesTranchesMs) / 1e3);
        mesures.push_back(mesure);
        return true;
    }
    void rapporter() const { rapporterJusquALaPeinture(state, mesures); }
    [[nodiscard]] const std::vector<MesureJusquALaPeinture>& toutes() const { return mesures; }

private:
    benchmark::State& state;
    std::vector<MesureJusquALaPeinture> mesures;
};
