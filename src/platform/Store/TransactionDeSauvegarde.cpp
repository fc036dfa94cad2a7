// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/TransactionDeSauvegarde.h"

#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/IdentifiantEnMajuscules.h"
#include "platform/Store/ValeursSQLite.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include <sqlite3.h>

namespace {

// Bytes of an external property above this size go to a file of the support folder.
constexpr qsizetype seuilExterne = 16 * 1024;

} // namespace

TransactionDeSauvegarde::TransactionDeSauvegarde(sqlite3* connexion, QString dossierDeSupport)
    : connexion(connexion), support(std::move(dossierDeSupport))
{
}

TransactionDeSauvegarde::~TransactionDeSauvegarde()
{
    annuler();
}

void TransactionDeSauvegarde::echouer(int code) const
{
    const int etendu = sqlite3_extended_errcode(connexion);
    throw ErreurDeStockage(
        ErreurDeStockage::Genre::enregistrement, etendu ? etendu : code, ValeursSQLite::message(connexion));
}

void TransactionDeSauvegarde::commencer()
{
    if (ValeursSQLite::executer(connexion, "BEGIN IMMEDIATE") != SQLITE_OK)
        echouer(sqlite3_errcode(connexion));
    ouverte = true;
}

sqlite3_stmt* TransactionDeSauvegarde::requete(const QString& sql)
{
    auto& preparee = requetes[sql];
    if (!preparee) {
        preparee = std::make_unique<ValeursSQLite::Requete>(connexion, sql);
        if (!preparee->estPrete())
            echouer(preparee->codePreparation());
    }
    sqlite3_reset(*preparee);
    sqlite3_clear_bindings(*preparee);
    return *preparee;
}

void TransactionDeSauvegarde::lier(
    sqlite3_stmt* requete, int position, const DescriptionDePropriete& propriete, const QVariant& valeur)
{
    if (!propriete.stockageExterne || propriete.genre != GenreDePropriete::donnees || !valeur.isValid()) {
        ValeursSQLite::lier(requete, position, propriete, valeur);
        return;
    }
    const QByteArray octets = valeur.toByteArray();
    QByteArray colonne;
    if (support.isEmpty() || octets.size() <= seuilExterne) {
        colonne = ValeursSQLite::enLigne(octets);
    } else {
        const QString dossier = support + QStringLiteral("/_EXTERNAL_DATA");
        QDir().mkpath(dossier);
        const QString nom = identifiantEnMajuscules(QUuid::createUuid());
        QSaveFile fichier(dossier + QLatin1Char('/') + nom);
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
            throw ErreurDeStockage(ErreurDeStockage::Genre::enregistrement, SQLITE_IOERR, fichier.errorString());
        fichiersEcrits.push_back(fichier.fileName());
        colonne = ValeursSQLite::reference(nom);
    }
    sqlite3_bind_blob(requete, position, colonne.constData(), int(colonne.size()), SQLITE_TRANSIENT);
}

void TransactionDeSauvegarde::executer(sqlite3_stmt* requete)
{
    if (sqlite3_step(requete) != SQLITE_DONE)
        echouer(sqlite3_errcode(connexion));
}

bool TransactionDeSauvegarde::changerUneLigne(sqlite3_stmt* requete)
{
    executer(requete);
    return sqlite3_changes(connexion) > 0;
}

qint64 TransactionDeSauvegarde::derniereLigneDonnee(const DescriptionDeType& type, int entite)
{
    sqlite3_stmt* lecture
        = requete(QStringLiteral("SELECT MAX(COALESCE((SELECT Z_MAX FROM Z_PRIMARYKEY WHERE Z_ENT = ?), 0),"
                                 " COALESCE((SELECT MAX(Z_PK) FROM %1), 0))")
                      .arg(type.table()));
    sqlite3_bind_int(lecture, 1, entite);
    if (sqlite3_step(lecture) != SQLITE_ROW)
        echouer(sqlite3_errcode(connexion));
    return sqlite3_column_int64(lecture, 0);
}

void TransactionDeSauvegarde::retenirLaDerniereLigne(const DescriptionDeType& type, int entite, qint64 ligne)
{
    sqlite3_stmt* ecriture
        = requete(QStringLiteral("INSERT INTO Z_PRIMARYKEY (Z_ENT, Z_NAME, Z_SUPER, Z_MAX) VALUES (?, ?, 0, ?)"
                                 " ON CONFLICT (Z_ENT) DO UPDATE SET Z_MAX = MAX(Z_MAX, excluded.Z_MAX)"));
    sqlite3_bind_int(ecriture, 1, entite);
    const QByteArray nom = type.nom.toUtf8();
    sqlite3_bind_text(ecriture, 2, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(ecriture, 3, ligne);
    executer(ecriture);
}

void TransactionDeSauvegarde::remplacerLeFichierDe(const DescriptionDeType& type, int index, qint64 ligne)
{
    sqlite3_stmt* lecture = requete(
        QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK = ?").arg(type.proprietes[index].colonne(), type.table()));
    sqlite3_bind_int64(lecture, 1, ligne);
    const int pas = sqlite3_step(lecture);
    if (pas != SQLITE_ROW && pas != SQLITE_DONE)
        echouer(pas);
    if (pas == SQLITE_DONE)
        return;
    const auto* octets = static_cast<const char*>(sqlite3_column_blob(lecture, 0));
    const QString nom = ValeursSQLite::nomDeFichierReference(QByteArray(octets, sqlite3_column_bytes(lecture, 0)));
    if (!nom.isEmpty())
        fichiersLiberes.push_back(support + QStringLiteral("/_EXTERNAL_DATA/") + nom);
}

void TransactionDeSauvegarde::valider()
{
    if (ValeursSQLite::executer(connexion, "COMMIT") != SQLITE_OK)
        echouer(sqlite3_errcode(connexion));
    ouverte = false;
    fichiersEcrits.clear();
}

void TransactionDeSauvegarde::annuler()
{
    // Statements first: a rollback with statements still stepping would keep their locks.
    requetes.clear();
    if (ouverte)
        ValeursSQLite::executer(connexion, "ROLLBACK");
    ouverte = false;
    for (const auto& chemin : std::as_const(fichiersEcrits))
        QFile::remove(chemin);
    fichiersEcrits.clear();
}

void TransactionDeSauvegarde::retirerLesFichiersLiberes()
{
    for (const auto& chemin : std::as_const(fichiersLiberes))
        QFile::remove(chemin);
    fichiersLiberes.clear();
}
