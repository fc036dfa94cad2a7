// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MisesEnPageEnAttente.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

class CompteDesDemandes final : public QObject {
public:
    int nombre = 0;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::LayoutRequest)
            ++nombre;
        return QObject::eventFilter(objet, evenement);
    }
};

} // namespace

void appliquerLesMisesEnPageEnAttente()
{
    CompteDesDemandes compte;
    QCoreApplication::instance()->installEventFilter(&compte);
    // A pass delivers the requests posted before it; those its layouts post go to the next one.
    // The nesting of widgets is finite: the passes end.
    int avant = -1;
    while (compte.nombre != avant) {
        avant = compte.nombre;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QCoreApplication::instance()->removeEventFilter(&compte);
}
