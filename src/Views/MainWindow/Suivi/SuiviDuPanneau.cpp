// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/SuiviDuPanneau.h"

#include "Views/Browsing/MemoListes.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Threads/FilPrincipal.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>
#include <cmath>

SuiviDuPanneau::SuiviDuPanneau(RootView& etat, Horloge& horloge, QObject* parent)
    : QObject(parent), etat(etat), horloge(horloge)
{
}

SuiviDuPanneau::~SuiviDuPanneau() = default;

void SuiviDuPanneau::observerLesTouches(QWidget* grille)
{
    // Only the widgets present at this call are watched, so the grid must already have built its
    // children.
    grille->installEventFilter(this);
    // The key events reach the widget that holds the focus: the grid's own surface.
    for (auto* enfant : grille->findChildren<QWidget*>())
        enfant->installEventFilter(this);
}

bool SuiviDuPanneau::eventFilter(QObject* objet, QEvent* evenement)
{
    // Some platforms send a release between two repeats, marked as auto-repeat; it is ignored so
    // the flag holds until the key is really let go. The event is only observed, never consumed.
    if (evenement->type() == QEvent::KeyPress)
        repetition = static_cast<QKeyEvent*>(evenement)->isAutoRepeat();
    else if (evenement->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(evenement)->isAutoRepeat())
        repetition = false;
    return QObject::eventFilter(objet, evenement);
}

Horloge::Duree SuiviDuPanneau::delaiDeRepetition(double intervalle)
{
    // An interval of 0.04 s gives 60 ms; 0 is raised to 50 ms and 0.5 s is cut to 300 ms.
    const double secondes = std::clamp(intervalle * 1.5, 0.05, 0.3);
    return Horloge::Duree(std::lround(secondes * 1000));
}

double SuiviDuPanneau::intervalleDeRepetition()
{
    // A rate of 0 would divide by zero; the 0.0 returned instead leads to the shortest delay.
    const int frequence = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return frequence > 0 ? 1.0 / frequence : 0.0;
}

void SuiviDuPanneau::apresChangementDeSelection(const QSet<QUuid>& selection)
{
    (void)etat.memo().apresChangementDeSelection(selection);
    demanderLePanneau();
}

void SuiviDuPanneau::demanderLePanneau()
{
    const int numero = etat.memo().nouvelleDemandeDuPanneau();
    if (repetition) {
        attente
            = horloge.programmer(delaiDeRepetition(intervalleDeRepetition()), [this, numero] { appliquer(numero); });
        return;
    }
    enAttente.push_back(numero);
    // One hook serves the whole burst; later requests only join the list.
    if (crochetPose)
        return;
    auto* repartiteur = QAbstractEventDispatcher::instance(thread());
    if (!repartiteur)
        return;
    crochetPose = true;
    connect(
        repartiteur, &QAbstractEventDispatcher::aboutToBlock, this,
        [this] {
            // Cleared before the numbers are handed over, so a request made from now on sets a new
            // hook.
            crochetPose = false;
            const auto numeros = std::exchange(enAttente, {});
            // The object may be gone when this call runs, or go while a number is applied, hence
            // the test at each turn. Of 7, 8 and 9, only 9 still matches the latest request.
            FilPrincipal::plusTard([suivi = QPointer(this), numeros] {
                for (const int n : numeros)
                    if (suivi)
                        suivi->appliquer(n);
            });
        },
        Qt::SingleShotConnection);
}

void SuiviDuPanneau::appliquer(int numero)
{
    if (etat.memo().demandeDuPanneau() != numero)
        return;
    // The selection is read now, not when the request was made, and an equal one is not set again.
    if (etat.selectionDuPanneau() != etat.selection())
        etat.setSelectionDuPanneau(etat.selection());
}
