// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/EvenementsDeLaFenetre.h"

#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/AccrocheFenetre.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

// Turns events of the window and the application into signals. A key press passes the
// application-wide filter, then a static test against the watched window held here; if it
// qualifies, the shared notification centre is told, and a living instance answers by emitting its
// own signal unless it is suspended. The watched window is shared by the process, like the
// monitor, so the last window hooked is the one that counts, and it reads as null once destroyed.
QPointer<QWidget> fenetreSurveillee;

namespace {

// The process-wide monitor of key presses: an application event filter, installed once.
class MoniteurToucheSupprimer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* cible, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return false;
        // A true answer stops the event here, so the target never sees the key.
        return EvenementsDeLaFenetre::surveillerToucheSupprimer(*static_cast<QKeyEvent*>(evenement), cible);
    }
};

// Non-null means installed. The application owns the monitor, and the QPointer clears itself when
// that owner destroys it.
QPointer<MoniteurToucheSupprimer> moniteurToucheSupprimer;

bool estDuTexte(const QWidget* widget)
{
    return widget != nullptr
        && (estUnChampDeTexte(widget) || qobject_cast<const QTextEdit*>(widget) != nullptr
            || qobject_cast<const QPlainTextEdit*>(widget) != nullptr);
}

} // namespace

EvenementsDeLaFenetre::EvenementsDeLaFenetre(QWidget* contenu, QObject* parent) : QObject(parent)
{
    accroche_ = new AccrocheFenetre(&EvenementsDeLaFenetre::accrocherFenetre, contenu);
    accroche_->setFixedSize(0, 0);
    connect(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoToucheSupprimer, this, [this] {
        // The closure is asked at the moment of the key press; unset, it counts as not suspended.
        // The monitor consumes the key even when the signal is held back.
        if (!toucheSuspendue || !toucheSuspendue())
            Q_EMIT toucheSupprimer();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
        if (etat == Qt::ApplicationActive)
            Q_EMIT retourDansLApp();
    });
}

void EvenementsDeLaFenetre::setToucheSupprimerSuspendue(std::function<bool()> suspendue)
{
    toucheSuspendue = std::move(suspendue);
}

void EvenementsDeLaFenetre::setFiltre(const std::optional<LibraryFilter>& nouveau)
{
    // The outer optional tells "never set" from "set to no filter": the first call stores its
    // value silently, even an absent filter, and going later from absent to `all` counts as a
    // change.
    const bool premier = !filtre.has_value();
    if (!premier && *filtre == nouveau)
        return;
    filtre = nouveau;
    if (!premier)
        Q_EMIT filtreChange();
}

void EvenementsDeLaFenetre::accrocherFenetre(QWidget* fenetre)
{
    fenetreSurveillee = fenetre;
    if (!moniteurToucheSupprimer) {
        moniteurToucheSupprimer = new MoniteurToucheSupprimer(qApp);
        qApp->installEventFilter(moniteurToucheSupprimer);
    }
    fenetrePrincipale = fenetre;
}

bool EvenementsDeLaFenetre::moniteurInstalle()
{
    return !moniteurToucheSupprimer.isNull();
}

bool EvenementsDeLaFenetre::surveillerToucheSupprimer(const QKeyEvent& evenement, QObject* cible)
{
    if (evenement.key() != Qt::Key_Backspace && evenement.key() != Qt::Key_Delete)
        return false;
    // Control is not in this mask, so Ctrl+Delete still counts as the Delete key.
    if (evenement.modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QWidget* fenetre = fenetreSurveillee.data();
    auto* widget = qobject_cast<QWidget*>(cible);
    // The filter also sees presses sent to objects that are not widgets, such as the native window
    // object; the failed cast leaves those alone.
    if (fenetre == nullptr || widget == nullptr || widget->window() != fenetre || !fenetre->isActiveWindow())
        return false;
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr)
        return false;
    // The focus widget and the target are both tested, as they can differ; in a text the key must
    // go on erasing characters.
    if (estDuTexte(QApplication::focusWidget()) || estDuTexte(widget))
        return false;
    Q_EMIT NotificationsPictavo::centre().pictavoToucheSupprimer();
    return true;
}
