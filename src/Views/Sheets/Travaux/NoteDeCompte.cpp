// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/NoteDeCompte.h"

#include "Views/Sheets/Travaux/NoteASymbole.h"

// Hides the note for a count of zero or less, keeping its old text; otherwise shows it with the
// new message.
void montrerLeCompte(NoteASymbole* note, qint64 nombre, const QString& singulier, const QString& pluriel,
    const QList<ArgumentDeFormat>& arguments)
{
    note->setVisible(nombre >= 1);
    if (nombre >= 1)
        note->setTexte(formaterTraduit(selonLeNombre(nombre, singulier, pluriel), arguments));
}
