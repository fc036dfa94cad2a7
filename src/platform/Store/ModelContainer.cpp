// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ModelContainer.h"

#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/FichierDeMagasin.h"
#include "platform/Store/IdentifiantEnMajuscules.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/PointsDeControleDeFond.h"
#include "platform/Store/ValeursSQLite.h"
#include "platform/Store/VerificationDesPages.h"
#include "platform/Threads/FileDAppels.h"
#include "platform/Threads/PassageEntreFils.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <sqlite3.h>

#include <atomic>

namespace {

quint64 prochaineOuverture()
{
    static std::atomic<quint64> compteur{0};
    return ++compteur;
}

[[noreturn]] void echouer(const Echec& echec, const QString& etape)
{
    const auto genre = FichierDeMagasin::estPasUneBase(echec.code) ? ErreurDeStockage::Genre::pasUneBase
                                                                   : ErreurDeStockage::Genre::ouverture;
    throw ErreurDeStockage(genre, echec.code, etape + QStringLiteral(" : ") + echec.message);
}

template <class T>
T exiger(Resultat<T>&& resultat, const QString& etape)
{
    if (!resultat)
        echouer(resultat.echec(), etape);
    return *std::move(resultat);
}

void exigerReussite(const Resultat<void>& resultat, const QString& etape)
{
    if (!resultat)
        echouer(resultat.echec(), etape);
}

// The UUID the store was created with (Z_METADATA), or a null one for a store without it.
QUuid uuidDuMagasin(const FichierDeMagasin& fichier)
{
    ValeursSQLite::Requete requete(fichier.connexion(), QStringLiteral("SELECT Z_UUID FROM Z_METADATA LIMIT 1"));
    if (!requete.estPrete() || sqlite3_step(requete) != SQLITE_ROW)
        return {};
    const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, 0));
    return texte ? QUuid::fromString(QLatin1String(texte)) : QUuid();
}

} // namespace

ModelContainer::ModelContainer(const Schema& schema, const ConfigurationDuStockage& configuration)
    : schema_(schema), configuration_(configuration), fil(QThread::currentThread()),
      livraisons(std::make_unique<FileDAppels>()), annonceur(std::make_unique<SauvegardesDuConteneur>())
{
    if (configuration_.enMemoire())
        fichierDeTravail = QDir::tempPath()
            + QStringLiteral("/pictavo-memoire-%1-%2.store")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

std::shared_ptr<ModelContainer> ModelContainer::ouvrir(
    const Schema& schema, const ConfigurationDuStockage& configuration)
{
    std::shared_ptr<ModelContainer> conteneur(new ModelContainer(schema, configuration), &ModelContainer::detruire);
    conteneur->preparer();
    return conteneur;
}

void ModelContainer::detruire(ModelContainer* conteneur)
{
    QThread* fil = conteneur->fil;
    const bool surSonFil = QThread::currentThread() == fil;
    QAbstractEventDispatcher* boucle
        = surSonFil && conteneur->livraisonsEnCours == 0 ? nullptr : QAbstractEventDispatcher::instance(fil);
    if (boucle == nullptr) {
        delete conteneur;
        return;
    }
    // The last holder was a background context on another thread (the main context and its
    // records belong to the container's thread, so the container goes there), or an observer
    // told of a save the container is still delivering (the delivery ends first).
    posterALaBoucle(*boucle, [conteneur] { delete conteneur; });
}

ModelContainer::~ModelContainer()
{
    principal.reset();
    pointsDeControle.reset();
    if (!fichierDeTravail.isEmpty())
        for (const char* suffixe : {"", "-wal", "-shm"})
            QFile::remove(fichierDeTravail + QLatin1String(suffixe));
}

QString ModelContainer::dossierDeSupport() const
{
    if (configuration_.enMemoire())
        return {};
    return QFileInfo(configuration_.chemin).absolutePath() + QLatin1Char('/')
        + nomDuDossierDeSupport(configuration_.chemin);
}

QString ModelContainer::nomDuDossierDeSupport(const QString& cheminDuMagasin)
{
    return QLatin1Char('.') + QFileInfo(cheminDuMagasin).completeBaseName() + QStringLiteral("_SUPPORT");
}

FichierDeMagasin ModelContainer::ouvrirConnexion(bool principale) const
{
    auto fichier = FichierDeMagasin::ouvrir(configuration_.enMemoire() ? fichierDeTravail : configuration_.chemin,
        {true, principale ? attentePrincipaleMs : attenteDeFondMs});
    if (!fichier)
        throw ErreurDeStockage(ErreurDeStockage::Genre::ouverture, fichier.echec().code, fichier.echec().message);
    // One durability mode for every connection: a commit is durable at the next checkpoint.
    exigerReussite(fichier->executer(QStringLiteral("PRAGMA synchronous = NORMAL")), QStringLiteral("durabilité"));
    // No memory map of the file: SQLite drops the whole map each time another connection writes,
    // and the main thread then pays page faults for every row it reads again (a merge of 500
    // changed photos of 100,000 took 45 ms that way against 11 ms with plain reads).
    return *std::move(fichier);
}

void ModelContainer::preparer()
{
    if (!configuration_.enMemoire())
        QDir().mkpath(QFileInfo(configuration_.chemin).absolutePath());
    FichierDeMagasin fichier = ouvrirConnexion(true);

    // Look before touching anything: a file that is not ours is left exactly as it is.
    const QSet<QString> tables = exiger(fichier.tables(), QStringLiteral("lecture du schéma"));
    bool connu = tables.contains(QStringLiteral("Z_METADATA"));
    for (const auto* type : schema_.types)
        connu = connu || tables.contains(type->table());
    QSet<QString> autres = tables;
    autres.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sqlite_")); });
    if (!autres.isEmpty() && !connu)
        throw ErreurDeStockage(ErreurDeStockage::Genre::baseEtrangere, 0,
            QStringLiteral("le fichier contient les tables d'une autre application"));
    // Nor is a damaged one written to.
    VerificationDesPages::verifier(
        fichier, QFileInfo(configuration_.enMemoire() ? fichierDeTravail : configuration_.chemin).size());

    exigerReussite(fichier.executer(QStringLiteral("PRAGMA journal_mode = WAL")), QStringLiteral("journal"));
    exigerReussite(fichier.executer(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("schéma"));
    auto faire = [&](const QString& sql) {
        if (auto fait = fichier.executer(sql); !fait) {
            (void)fichier.executer(QStringLiteral("ROLLBACK"));
            echouer(fait.echec(), QStringLiteral("schéma"));
        }
    };
    if (!tables.contains(QStringLiteral("Z_METADATA"))) {
        faire(QStringLiteral(
            "CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB)"));
        const QByteArray plist
            = QJsonDocument(QJsonObject{{QStringLiteral("version"), schema_.version}}).toJson(QJsonDocument::Compact);
        faire(QStringLiteral("INSERT INTO Z_METADATA (Z_VERSION, Z_UUID, Z_PLIST) VALUES (1, '%1', CAST('%2' AS BLOB))")
                  .arg(identifiantEnMajuscules(QUuid::createUuid()), QString::fromUtf8(plist)));
    }
    for (const auto* type : schema_.types) {
        if (!tables.contains(type->table())) {
            QStringList colonnes{QStringLiteral("Z_PK INTEGER PRIMARY KEY"), QStringLiteral("Z_ENT INTEGER"),
                QStringLiteral("Z_OPT INTEGER")};
            for (const auto& propriete : type->proprietes)
                colonnes.push_back(
                    propriete.colonne() + QLatin1Char(' ') + ValeursSQLite::typeDeColonne(propriete.genre));
            faire(QStringLiteral("CREATE TABLE %1 (%2)").arg(type->table(), colonnes.join(QStringLiteral(", "))));
            continue;
        }
        // A store written before a property existed gains its column; NULL reads as the default.
        const auto presentes = fichier.colonnes(type->table());
        if (!presentes) {
            (void)fichier.executer(QStringLiteral("ROLLBACK"));
            echouer(presentes.echec(), QStringLiteral("schéma"));
        }
        for (const auto& propriete : type->proprietes)
            if (!presentes->contains(propriete.colonne()))
                faire(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(type->table(), propriete.colonne(), ValeursSQLite::typeDeColonne(propriete.genre)));
    }
    // The last row number given to each type, so that a number freed by a deletion is never given
    // again (ModelContext::save). A store made before this counter starts it at its highest row;
    // its rows stay as they are.
    if (!tables.contains(QStringLiteral("Z_PRIMARYKEY")))
        faire(QStringLiteral(
            "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER)"));
    for (qsizetype k = 0; k < schema_.types.size(); ++k)
        faire(QStringLiteral("INSERT OR IGNORE INTO Z_PRIMARYKEY (Z_ENT, Z_NAME, Z_SUPER, Z_MAX)"
                             " SELECT %1, '%2', 0, COALESCE(MAX(Z_PK), 0) FROM %3")
                  .arg(k + 1)
                  .arg(schema_.types[k]->nom, schema_.types[k]->table()));
    // The columns that fetches look up by; an older store gains its indexes here, once: about
    // 0.2 s for an index over a library of 100,000 photos. Older versions keep the indexes they
    // do not know up to date as SQLite does for any index.
    for (const auto* type : schema_.types)
        for (const auto& propriete : type->proprietes)
            if (propriete.indexe)
                faire(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2_INDEX ON %1 (%2)")
                          .arg(type->table(), propriete.colonne()));
    faire(QStringLiteral("COMMIT"));

    identite_ = IdentiteDuConteneur{uuidDuMagasin(fichier), prochaineOuverture()};
    pointsDeControle = std::make_unique<PointsDeControleDeFond>([this] { return ouvrirConnexion(false); });
    pointsDeControle->surveiller(fichier.connexion());
    principal.reset(new ModelContext(*this, nullptr, std::move(fichier), true));
}

std::unique_ptr<ModelContext> ModelContainer::nouveauContexte()
{
    return std::unique_ptr<ModelContext>(new ModelContext(*this, shared_from_this(), ouvrirConnexion(false), false));
}

void ModelContainer::toutInvalider(const ModelContext* contexte)
{
    NotificationDeSauvegarde notification;
    notification.conteneur = identite_;
    notification.contexte = contexte ? contexte->numero() : 0;
    notification.duContextePrincipal = contexte && contexte == principal.get();
    notification.toutInvalide = true;
    annoncer(std::move(notification));
}

void ModelContainer::annoncer(NotificationDeSauvegarde notification)
{
    if (QThread::currentThread() == fil) {
        delivrer(notification);
        return;
    }
    // Dropped if the container closes first. The container cannot go while the call runs, since
    // it is only ever destroyed on its own thread.
    livraisons->poster([this, notification = std::move(notification)] { delivrer(notification); });
}

void ModelContainer::noterLEchec(int codeSQLite)
{
    // Past the opening, a page that no longer reads as the database's is damage as well.
    const bool abimee = ErreurDeStockage::estAbimee(codeSQLite) || (codeSQLite & 0xff) == SQLITE_NOTADB;
    if (abimee && !abime.exchange(true, std::memory_order_acq_rel))
        qWarning("Pictavo — bibliothèque abîmée : plus rien n'y est enregistré");
}

void ModelContainer::delivrer(const NotificationDeSauvegarde& notification)
{
    // An observer may let go of the container meanwhile, as a window closing its library does: held
    // until the delivery ends, it then goes at the next turn of its loop (detruire), after the
    // calls still under way. One that is already going delivers nothing.
    ++livraisonsEnCours;
    ++livrees;
    if (const auto garde = weak_from_this().lock()) {
        // Records read before a commit up to now may be of rows the invalidating work took out.
        if (principal && notification.toutInvalide) {
            const auto tenue = tenirLesValidations();
            principal->seuilDesLus = validations;
        }
        // The main context takes the changes in first, so that listeners find them there.
        if (principal && !notification.duContextePrincipal)
            principal->fusionner(notification);
        Q_EMIT annonceur->contexteEnregistre(notification);
    }
    --livraisonsEnCours;
}
