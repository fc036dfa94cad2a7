// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

// Select All in the main window wherever the keyboard is outside a text: the key, or the Édition
// menu's item that hands it to the focus widget, selects the photos (`toutSelectionner`) where the
// left column's list would take it for its own rows or a button would drop it. A text field keeps
// it for its text, the grid's view handles it itself, and other windows, menus and dialogs are left
// alone. An application event filter, installed for the life of this object. Main thread.
class ToutSelectionnerHorsDuTexte final : public QObject {
    Q_OBJECT
public:
    ToutSelectionnerHorsDuTexte(QWidget& fenetre, const QWidget& grille, std::function<void()> toutSelectionner);
    // `grille`: the grid's view, which takes the key itself.
    ~ToutSelectionnerHorsDuTexte() override;

    // Whether `evenement`, aimed at `cible`, is Select All of the window outside a text and off the
    // grid's view.
    [[nodiscard]] bool prendre(const QKeyEvent& evenement, QObject* cible) const;

protected:
    bool eventFilter(QObject* cible, QEvent* evenement) override;

private:
    QPointer<QWidget> fenetre;
    QPointer<const QWidget> grille;
    std::function<void()> toutSelectionner;
};
