// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One library the program is built on, as its Debian copyright file states it.
struct LogicielLibre {
    QString nom;
    QString version;
    QString adresse;           // the repository's address
    QString licence;           // the licence's name
    QString titulaires;        // the line naming the rights holders
    QStringList bibliotheques; // the shared objects of the program it provides (sonames)
};

// A licence text and the libraries it covers.
struct EntreeDeLicence {
    QString libelle; // the names of the libraries, joined by ", "
    QString texte;
};

namespace LogicielsLibres {
// The records, sorted by name (written by tools/logiciels-libres.py).
[[nodiscard]] const QList<LogicielLibre>& enregistres();
// The licence texts, each once, in the order of the records that first name them.
[[nodiscard]] const QList<EntreeDeLicence>& licences();

// The name shown: the last non-empty piece of the address split at "/", else the record's name.
[[nodiscard]] QString nomAffiche(const LogicielLibre& logiciel);
// "• name version — licence", then on two indented lines the rights holders and the address.
[[nodiscard]] QString ligneDeLogiciel(const LogicielLibre& logiciel);
} // namespace LogicielsLibres
