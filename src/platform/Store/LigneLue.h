// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <vector>

struct DescriptionDePropriete;
struct sqlite3_stmt;
namespace ValeursSQLite {
class LecteurDeColonne;
}

// One stored row met by ModelContext::parcourirLesLignes: its row number, and the values of the
// properties asked, each decoded at its first read on this row (a value never read costs nothing).
// Valid only during the visit of its row, on the context's thread.
class LigneLue {
public:
    [[nodiscard]] qint64 ligne() const { return numero; }
    // The value of the `k`-th property asked, as a record would read it.
    [[nodiscard]] const QVariant& valeur(qsizetype k);
    // The stored bytes of the `k`-th property (a text in UTF-8, a text list as its JSON array), for
    // a reader that can answer from them without decoding; empty for no value. Valid until the
    // next row.
    [[nodiscard]] QByteArrayView octets(qsizetype k) const;

private:
    friend class ModelContext;
    LigneLue(sqlite3_stmt* requete, std::vector<ValeursSQLite::LecteurDeColonne>& lecteurs,
        std::vector<const DescriptionDePropriete*> proprietes, QString support);
    // Moves to the row the statement stands on.
    void suivante(qint64 ligne);

    sqlite3_stmt* requete;
    std::vector<ValeursSQLite::LecteurDeColonne>& lecteurs;
    std::vector<const DescriptionDePropriete*> proprietes;
    QString support;
    qint64 numero = 0;
    std::vector<QVariant> valeurs;
    std::vector<bool> lues;
};
