// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/LigneLue.h"

#include "platform/Store/ValeursSQLite.h"

#include <sqlite3.h>

#include <utility>

LigneLue::LigneLue(sqlite3_stmt* r, std::vector<ValeursSQLite::LecteurDeColonne>& l,
    std::vector<const DescriptionDePropriete*> p, QString s)
    : requete(r), lecteurs(l), proprietes(std::move(p)), support(std::move(s)), valeurs(proprietes.size()),
      lues(proprietes.size(), false)
{
}

void LigneLue::suivante(qint64 ligne)
{
    numero = ligne;
    std::fill(lues.begin(), lues.end(), false);
}

const QVariant& LigneLue::valeur(qsizetype k)
{
    const auto i = size_t(k);
    if (!lues.at(i)) {
        // Column 0 is the row number.
        valeurs[i] = ValeursSQLite::resoudre(lecteurs[i].lire(requete, int(k) + 1, support), *proprietes[i]);
        lues[i] = true;
    }
    return valeurs[i];
}

QByteArrayView LigneLue::octets(qsizetype k) const
{
    const int colonne = int(k) + 1;
    if (sqlite3_column_type(requete, colonne) == SQLITE_NULL)
        return {};
    const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, colonne));
    return QByteArrayView(texte, sqlite3_column_bytes(requete, colonne));
}
