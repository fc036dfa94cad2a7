// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAction;
class QUndoStack;
class QWidget;

// The "Annuler" and "Rétablir" commands of one window over its undo stack. Their items name the
// step they would undo or redo ("Annuler Modification du titre"), or show the plain title, greyed,
// when there is none; their keys are the platform's (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y).
//
// A text field of the window that has the focus comes first: while it has typing of its own to
// undo or redo, the commands do that ("Annuler Saisie"). Past it, the field's edit ends (an inline
// field then registers its step, when its value changed), the window's step is undone or redone,
// and the field takes the focus back. The keys reach the commands of the window that has the
// focus only: another window (the settings, a sheet) keeps its own keys. Main thread only.
class CommandesDAnnulation : public QObject {
    Q_OBJECT
public:
    // `ancre`: a widget of the window whose keys and fields the commands follow.
    CommandesDAnnulation(QWidget& ancre, QObject* parent = nullptr);
    ~CommandesDAnnulation() override;

    // The window's stack; none: only the fields' own typing can be undone.
    void setPile(QUndoStack* pile);

    [[nodiscard]] QAction* annuler() const { return annuler_; }
    [[nodiscard]] QAction* retablir() const { return retablir_; }

    // The items' titles and states, now (also after a change of interface language).
    void actualiser();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    enum class Sens { arriere, avant };

    void executer(Sens sens);
    [[nodiscard]] QWidget* champFocalise() const;
    void suivreLeChamp(QWidget* champ);

    QWidget& ancre;
    QPointer<QUndoStack> pile;
    QAction* annuler_;
    QAction* retablir_;
    QPointer<QWidget> champSuivi;
    QList<QMetaObject::Connection> connexionsDuChamp;
    QList<QMetaObject::Connection> connexionsDeLaPile;
};
