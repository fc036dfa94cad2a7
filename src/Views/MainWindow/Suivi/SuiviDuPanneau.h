// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QObject>
#include <QSet>
#include <QUuid>

class RootView;
class QWidget;

// The inspector's follow-up of the grid's selection. Each selection change tells the visible list
// when kept-visible photos were deselected, then asks for the inspector (demanderLePanneau) under
// a new request number; the request is applied once the event loop has drained the burst that
// changed the selection (a one-shot hook on the dispatcher's aboutToBlock, then a queued call), or
// during a key repeat after a delay derived from the keyboard's repeat rate. A request overtaken
// by a later one does nothing. Main thread.
class SuiviDuPanneau : public QObject {
    Q_OBJECT
public:
    SuiviDuPanneau(RootView& etat, Horloge& horloge, QObject* parent = nullptr);
    ~SuiviDuPanneau() override;

    // Watches the key events reaching `grille` (and the widgets it holds) to know whether the last one
    // was a key repeat.
    void observerLesTouches(QWidget* grille);
    [[nodiscard]] bool enRepetition() const { return repetition; }
    void setEnRepetition(bool valeur) { repetition = valeur; }

    // The selection handler: the new selection of the grid.
    void apresChangementDeSelection(const QSet<QUuid>& selection);
    void demanderLePanneau();

    // The delay of a request during a key repeat, for a repeat interval in seconds:
    // 1.5 × interval kept within 0.05 s … 0.3 s.
    [[nodiscard]] static Horloge::Duree delaiDeRepetition(double intervalle);
    // The interval of the keyboard's repeat (1 / QGuiApplication::styleHints() repeat rate).
    [[nodiscard]] static double intervalleDeRepetition();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void appliquer(int numero);

    RootView& etat;
    Horloge& horloge;
    bool repetition = false;
    bool crochetPose = false;
    QList<int> enAttente;
    Alarme attente;
};
