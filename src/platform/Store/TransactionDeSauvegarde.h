// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/Schema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>
#include <unordered_map>
#include <utility>

class ModelRecord;
struct sqlite3;
struct sqlite3_stmt;
namespace ValeursSQLite {
class Requete;
}

// One save of a context in progress: its transaction, its prepared statements and the support
// files it writes or frees. Every failure throws ErreurDeStockage; a save that does not reach
// valider() is rolled back and leaves no new support file behind.
class TransactionDeSauvegarde {
public:
    TransactionDeSauvegarde(sqlite3* connexion, QString dossierDeSupport);
    ~TransactionDeSauvegarde();
    TransactionDeSauvegarde(const TransactionDeSauvegarde&) = delete;
    TransactionDeSauvegarde& operator=(const TransactionDeSauvegarde&) = delete;

    void commencer();
    // The statement for `sql`, prepared once per save, reset and without bindings.
    sqlite3_stmt* requete(const QString& sql);
    // Binds a value; the bytes of a large external property go to a new support file.
    void lier(sqlite3_stmt* requete, int position, const DescriptionDePropriete& propriete, const QVariant& valeur);
    // Runs a bound statement that returns no rows.
    void executer(sqlite3_stmt* requete);
    // Runs a bound UPDATE or DELETE of one row; false when it found no row to change.
    [[nodiscard]] bool changerUneLigne(sqlite3_stmt* requete);
    // The last row number the store gave to a record of `type` (numbered `entite` in Z_ENT), from
    // its counter (Z_PRIMARYKEY) or the rows themselves, whichever is higher.
    [[nodiscard]] qint64 derniereLigneDonnee(const DescriptionDeType& type, int entite);
    // Moves that counter up to `ligne`.
    void retenirLaDerniereLigne(const DescriptionDeType& type, int entite, qint64 ligne);
    // The support file that the row's current value of an external property names: removed once
    // the save has committed.
    void remplacerLeFichierDe(const DescriptionDeType& type, int index, qint64 ligne);
    void valider();
    // Rolls back, and removes the support files written so far.
    void annuler();
    // After valider(): removes the support files that the store no longer names.
    void retirerLesFichiersLiberes();

    // Records given a real row number by this save, with their temporary one.
    QList<std::pair<ModelRecord*, qint64>> lignesAttribuees;
    // Records whose row was gone when this save came to write or delete it.
    QList<ModelRecord*> disparus;

    // The UPDATE statement of the properties `proprietes` of a row of `type`, made once per save.
    struct MiseAJour {
        const DescriptionDeType* type;
        std::bitset<128> proprietes;
        QString sql;
    };
    std::vector<MiseAJour> misesAJour;

private:
    [[noreturn]] void echouer(int code) const;

    sqlite3* connexion;
    QString support;
    bool ouverte = false;
    std::unordered_map<QString, std::unique_ptr<ValeursSQLite::Requete>> requetes;
    QStringList fichiersEcrits;
    QStringList fichiersLiberes;
};
