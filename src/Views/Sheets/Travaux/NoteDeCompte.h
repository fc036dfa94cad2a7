// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"

#include <QList>

class NoteASymbole;

// Shows `note` while `nombre` is at least one, saying the counted message for it: `singulier` or
// `pluriel` (French keys, chosen by selonLeNombre), translated and filled with `arguments`.
void montrerLeCompte(NoteASymbole* note, qint64 nombre, const QString& singulier, const QString& pluriel,
    const QList<ArgumentDeFormat>& arguments);
