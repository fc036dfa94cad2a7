// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Keys held with Alt, Ctrl or Meta are commands, never text: Alt and a letter open the menu whose
// title underlines the letter, or do nothing, and put no letter into the field that has the focus.
// AltGr still types (@, €, {): the desktop reports it as Qt::GroupSwitchModifier, or on some layouts
// as Ctrl and Alt held together. The key still reaches the field, its text left out, so that the
// field's own keys with those modifiers (moves by word, Select All) act as before. Main thread only.
class TouchesDeCommande : public QObject {
    Q_OBJECT
public:
    // Once per program, before its windows: from then on, for every text field of the program.
    static void installer();

    // Whether a key pressed with these modifiers is a command whose text no field takes: printable
    // text with Alt, Ctrl or Meta held, unless AltGr made it.
    [[nodiscard]] static bool sansTexte(Qt::KeyboardModifiers modificateurs, const QString& texte);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    using QObject::QObject;
};
