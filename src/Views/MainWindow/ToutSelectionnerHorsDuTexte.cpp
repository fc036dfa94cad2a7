// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/ToutSelectionnerHorsDuTexte.h"

#include "Views/Kit/Champs/ChampDeSaisie.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool estDuTexte(const QWidget* widget)
{
    // Null is accepted because the application may have no focus widget.
    return widget != nullptr
        && (estUnChampDeTexte(widget) || qobject_cast<const QTextEdit*>(widget) != nullptr
            || qobject_cast<const QPlainTextEdit*>(widget) != nullptr
            || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr);
}

} // namespace

ToutSelectionnerHorsDuTexte::ToutSelectionnerHorsDuTexte(
    QWidget& fenetre, const QWidget& grille, std::function<void()> toutSelectionner)
    : QObject(&fenetre), fenetre(&fenetre), grille(&grille), toutSelectionner(std::move(toutSelectionner))
{
    // On the application, the filter sees the events of every object, which is why prendre narrows
    // them down so strictly.
    qApp->installEventFilter(this);
}

ToutSelectionnerHorsDuTexte::~ToutSelectionnerHorsDuTexte()
{
    qApp->removeEventFilter(this);
}

bool ToutSelectionnerHorsDuTexte::prendre(const QKeyEvent& evenement, QObject* cible) const
{
    if (!evenement.matches(QKeySequence::SelectAll) || !fenetre)
        return false;
    // Key events also pass through objects that are not widgets, such as the native window's; the
    // cast turns those away.
    auto* widget = qobject_cast<QWidget*>(cible);
    if (widget == nullptr || widget->window() != fenetre->window() || !widget->isActiveWindow())
        return false;
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr)
        return false;
    if (widget == grille)
        return false;
    // Both are tested because a key that a text field ignores is offered to its parent: the target
    // is then no text, but the focus still is.
    return !estDuTexte(widget) && !estDuTexte(QApplication::focusWidget());
}

bool ToutSelectionnerHorsDuTexte::eventFilter(QObject* cible, QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress || !prendre(*static_cast<QKeyEvent*>(evenement), cible))
        return false;
    toutSelectionner();
    // Consuming the key keeps the target from acting on it as well.
    return true;
}
