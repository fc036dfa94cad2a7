// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/Schema.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class ValeursCompactes;

// How property values are laid out in SQLite columns: UUIDs as 16-byte blobs, dates as seconds
// since 2001-01-01 UTC, text lists as a JSON array, flags and integers as integers. Bytes of a
// property kept outside the table start with a marker byte: 1 for bytes that follow inline, 2
// for the name of the file in the support folder.
namespace ValeursSQLite {

QString typeDeColonne(GenreDePropriete genre);

// Binds one value (an invalid QVariant binds NULL). `texteExterne`, when not empty, is the name
// of the support file that holds the bytes of an external property.
int lier(sqlite3_stmt* requete, int position, const DescriptionDePropriete& propriete, const QVariant& valeur);

// Binds a text, bytes or text list given in its stored form (the bytes a column of that kind holds,
// as ValeursCompactes keeps them), without decoding them; not for an external property.
int lierStockee(sqlite3_stmt* requete, int position, const DescriptionDePropriete& propriete, QByteArrayView octets);

// Reads one column; NULL reads as nothing for an optional property and as the default otherwise.
// `dossierDeSupport` resolves bytes kept outside the table.
QVariant lire(
    sqlite3_stmt* requete, int colonne, const DescriptionDePropriete& propriete, const QString& dossierDeSupport);

// Reads a column of a fixed-size kind (UUID, flag, integer, real, date) of the current row straight
// into the block of `valeurs` (property `index` of `type`), as lire() then ValeursCompactes::preparer
// would store it, without a QVariant on the way. False, with nothing stored, for NULL, a UUID that is
// not 16 bytes and every other kind: lire() reads those.
bool lireScalaire(
    sqlite3_stmt* requete, int colonne, const DescriptionDeType& type, int index, ValeursCompactes& valeurs);

// A text list from its stored JSON array.
QStringList decoderListe(const QByteArray& json);

// The bytes that a value read from an external property stands for (DonneesExternes), read from
// their file; any other value as it is. A missing file reads as nothing (empty if not optional).
QVariant resoudre(const QVariant& valeur, const DescriptionDePropriete& propriete);

// Reads a column of many rows, sharing one value between consecutive rows that hold the same
// bytes (statuses, places, extensions repeat from photo to photo), until the column proves to
// hold mostly distinct values. With `formeStockee`, a text reads as its UTF-8 bytes and a text
// list as its JSON array (QByteArray), left for the reader to decode (see ValeursCompactes).
class LecteurDeColonne {
public:
    explicit LecteurDeColonne(const DescriptionDePropriete& propriete, bool formeStockee = false);
    QVariant lire(sqlite3_stmt* requete, int colonne, const QString& dossierDeSupport);
    // Whether the column of the current row gives a value that a record keeps in its list of
    // texts, bytes and lists: at most an over-count, never an under-count.
    [[nodiscard]] bool donneUneValeurVariable(sqlite3_stmt* requete, int colonne) const;

private:
    QVariant lireUneFois(sqlite3_stmt* requete, int colonne, const QString& dossierDeSupport) const;

    const DescriptionDePropriete* propriete;
    bool formeStockee;
    bool nulDonneUneValeur; // NULL reads as a default that is not empty
    QByteArray brut;
    QVariant valeur;
    bool connu = false;
    int lus = 0;
    int differents = 0;
};

// Encodes bytes of an external property for the column: inline with marker 1, or a file name.
QByteArray enLigne(const QByteArray& octets);
QByteArray reference(const QString& nomDeFichier);
// The name of the support file of a stored column value, or an empty string when inline.
QString nomDeFichierReference(const QByteArray& colonne);

// The message of the connection's last error.
QString message(sqlite3* connexion);

// Runs a statement that returns no rows; returns the SQLite result code.
int executer(sqlite3* connexion, const char* sql);

// Owns a prepared statement.
class Requete {
public:
    Requete(sqlite3* connexion, const QString& sql);
    ~Requete();
    Requete(const Requete&) = delete;
    Requete& operator=(const Requete&) = delete;
    [[nodiscard]] bool estPrete() const { return requete != nullptr; }
    [[nodiscard]] int codePreparation() const { return code; }
    sqlite3_stmt* get() const { return requete; }
    operator sqlite3_stmt*() const { return requete; } // NOLINT(google-explicit-constructor)

private:
    sqlite3_stmt* requete = nullptr;
    int code;
};

} // namespace ValeursSQLite
