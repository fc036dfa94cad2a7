// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/SaisiesRetenues.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

// Holds back keyboard, input method and mouse button events meant for one widget and its
// descendants, then replays or drops them. retenir() puts a filter on the whole application,
// eventFilter() stores copies in order of arrival, and relacher() or abandonner() removes the
// filter before dealing with the list.
bool estUneSaisie(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
    }
}

} // namespace

SaisiesRetenues::SaisiesRetenues(QWidget& zone, QObject* parent) : QObject(parent), zone(&zone) {}

SaisiesRetenues::~SaisiesRetenues()
{
    arreter();
}

void SaisiesRetenues::retenir()
{
    if (enCours_)
        return;
    enCours_ = true;
    // The application's filter sees the events before the widget they go to, whichever it is.
    QCoreApplication::instance()->installEventFilter(this);
}

void SaisiesRetenues::arreter()
{
    if (!enCours_)
        return;
    enCours_ = false;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

void SaisiesRetenues::relacher()
{
    // The filter goes first, or it would catch the events sent again below.
    arreter();
    // Delivered as typed; a widget gone meanwhile loses its own.
    auto liste = std::exchange(evenements, {});
    for (Retenu& retenu : liste)
        if (retenu.cible)
            QCoreApplication::sendEvent(retenu.cible, retenu.evenement.get());
}

void SaisiesRetenues::abandonner()
{
    arreter();
    evenements.clear();
}

bool SaisiesRetenues::eventFilter(QObject* objet, QEvent* evenement)
{
    if (enCours_ && zone && estUneSaisie(evenement->type()) && objet->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(objet);
        // isAncestorOf() is false for the widget itself, hence the first test, and for widgets in
        // another window.
        if (widget == zone || zone->isAncestorOf(widget)) {
            // A copy, since the sender keeps the original; returning true stops its delivery.
            evenements.push_back(Retenu{objet, std::unique_ptr<QEvent>(evenement->clone())});
            return true;
        }
    }
    return QObject::eventFilter(objet, evenement);
}
