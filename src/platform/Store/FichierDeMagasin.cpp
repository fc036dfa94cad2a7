// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/FichierDeMagasin.h"

#include "platform/Store/ValeursSQLite.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <utility>

namespace {

Echec echecDe(sqlite3* base, int code)
{
    return Echec{
        code, base != nullptr ? QString::fromUtf8(sqlite3_errmsg(base)) : QString::fromUtf8(sqlite3_errstr(code))};
}

} // namespace

Resultat<FichierDeMagasin> FichierDeMagasin::ouvrir(const QString& chemin, Options options)
{
    sqlite3* base = nullptr;
    const int drapeaux = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (options.creer ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(QFile::encodeName(chemin).constData(), &base, drapeaux, nullptr);
    if (code != SQLITE_OK) {
        Echec echec = echecDe(base, base != nullptr ? sqlite3_extended_errcode(base) : code);
        sqlite3_close_v2(base);
        return echec;
    }
    sqlite3_extended_result_codes(base, 1);
    sqlite3_busy_timeout(base, options.attenteMs);
    return FichierDeMagasin(base);
}

FichierDeMagasin::~FichierDeMagasin()
{
    sqlite3_close_v2(base);
}

FichierDeMagasin::FichierDeMagasin(FichierDeMagasin&& autre) noexcept : base(std::exchange(autre.base, nullptr)) {}

FichierDeMagasin& FichierDeMagasin::operator=(FichierDeMagasin&& autre) noexcept
{
    if (this != &autre) {
        sqlite3_close_v2(base);
        base = std::exchange(autre.base, nullptr);
    }
    return *this;
}

Echec FichierDeMagasin::derniereErreur() const
{
    return echecDe(base, sqlite3_extended_errcode(base));
}

Resultat<QSet<QString>> FichierDeMagasin::tables() const
{
    ValeursSQLite::Requete requete(base, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    if (!requete.estPrete())
        return echecDe(base, requete.codePreparation());
    QSet<QString> noms;
    int pas;
    while ((pas = sqlite3_step(requete)) == SQLITE_ROW)
        noms.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0))));
    if (pas != SQLITE_DONE)
        return derniereErreur();
    return noms;
}

Resultat<QSet<QString>> FichierDeMagasin::colonnes(const QString& table) const
{
    ValeursSQLite::Requete requete(base, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    if (!requete.estPrete())
        return echecDe(base, requete.codePreparation());
    const QByteArray nom = table.toUtf8();
    sqlite3_bind_text(requete, 1, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
    QSet<QString> noms;
    int pas;
    while ((pas = sqlite3_step(requete)) == SQLITE_ROW)
        noms.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0))).toUpper());
    if (pas != SQLITE_DONE)
        return derniereErreur();
    return noms;
}

Resultat<void> FichierDeMagasin::executer(const QString& sql) const
{
    if (ValeursSQLite::executer(base, sql.toUtf8().constData()) != SQLITE_OK)
        return derniereErreur();
    return {};
}

Resultat<QString> FichierDeMagasin::reglage(const QString& nom) const
{
    static const QRegularExpression nomSimple(QStringLiteral("^[a-z_]+$"));
    if (!nomSimple.match(nom).hasMatch())
        return Echec{SQLITE_MISUSE, QStringLiteral("réglage inconnu : ") + nom};
    ValeursSQLite::Requete requete(base, QStringLiteral("PRAGMA ") + nom);
    if (!requete.estPrete())
        return echecDe(base, requete.codePreparation());
    if (sqlite3_step(requete) != SQLITE_ROW)
        return derniereErreur();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0)));
}

Resultat<void> FichierDeMagasin::pointDeControle() const
{
    if (sqlite3_wal_checkpoint_v2(base, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        return derniereErreur();
    return {};
}

Resultat<void> FichierDeMagasin::copierVers(const QString& chemin) const
{
    auto copie = ouvrir(chemin, Options{true, 0});
    if (!copie)
        return copie.echec();
    sqlite3* destination = copie->connexion();
    sqlite3_backup* sauvegarde = sqlite3_backup_init(destination, "main", base, "main");
    if (sauvegarde == nullptr)
        return copie->derniereErreur();
    const int pas = sqlite3_backup_step(sauvegarde, -1);
    sqlite3_backup_finish(sauvegarde);
    if (pas != SQLITE_DONE)
        return echecDe(nullptr, pas);
    // The copy takes the source's write-ahead mode along: make it a file that stands alone.
    if (auto journal = copie->executer(QStringLiteral("PRAGMA journal_mode = DELETE")); !journal)
        return journal;
    copie = Resultat<FichierDeMagasin>(Echec{}); // closed
    QFile::remove(chemin + QStringLiteral("-shm"));
    QFile::remove(chemin + QStringLiteral("-wal"));
    return {};
}

bool FichierDeMagasin::estPasUneBase(int code)
{
    return (code & 0xff) == SQLITE_NOTADB;
}

bool FichierDeMagasin::estOccupe(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

bool FichierDeMagasin::estPlein(int code)
{
    return (code & 0xff) == SQLITE_FULL;
}
