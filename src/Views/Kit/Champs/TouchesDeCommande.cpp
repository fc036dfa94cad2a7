// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/TouchesDeCommande.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

void TouchesDeCommande::installer()
{
    static QPointer<TouchesDeCommande> installe;
    if (installe || qApp == nullptr)
        return;
    installe = new TouchesDeCommande(qApp);
    qApp->installEventFilter(installe);
}

bool TouchesDeCommande::sansTexte(Qt::KeyboardModifiers modificateurs, const QString& texte)
{
    // Ctrl with a letter brings a control character, which no field types anyway.
    if (texte.isEmpty() || texte.front().category() == QChar::Other_Control)
        return false;
    // AltGr, as the desktop reports it.
    if (modificateurs.testFlag(Qt::GroupSwitchModifier)
        || modificateurs.testFlags(Qt::ControlModifier | Qt::AltModifier))
        return false;
    return (modificateurs & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::NoModifier;
}

bool TouchesDeCommande::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress || !objet->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(objet);
    const auto* touche = static_cast<const QKeyEvent*>(evenement);
    // The widgets that take text are those that take it from input methods too. A menu is none: it
    // reads the letter of Alt and a letter to choose its item.
    if (!widget->testAttribute(Qt::WA_InputMethodEnabled) || !sansTexte(touche->modifiers(), touche->text()))
        return false;
    QKeyEvent sansLeTexte(QEvent::KeyPress, touche->key(), touche->modifiers(), touche->nativeScanCode(),
        touche->nativeVirtualKey(), touche->nativeModifiers(), QString(), touche->isAutoRepeat(), touche->count(),
        touche->device());
    QCoreApplication::sendEvent(widget, &sansLeTexte);
    evenement->setAccepted(sansLeTexte.isAccepted());
    return true;
}
