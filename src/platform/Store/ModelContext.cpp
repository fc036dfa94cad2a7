// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ModelContext.h"

#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/TransactionDeSauvegarde.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/StoreError.h"
#include "platform/Store/ValeursSQLite.h"

#include <QDateTime>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

using namespace ValeursSQLite;

namespace {

// Parameters per statement when fetching by a set of identifiers.
constexpr int identifiantsParRequete = 500;

quint64 prochainNumeroDeContexte()
{
    static std::atomic<quint64> compteur{0};
    return ++compteur;
}

qint64 prochainIdentifiantTemporaire()
{
    static std::atomic<qint64> compteur{0};
    return -(++compteur);
}

// "?,?,?": the parameters of `nombre` values.
QString marques(qsizetype nombre)
{
    return QStringList(nombre, QStringLiteral("?")).join(QLatin1Char(','));
}

QString listeDeColonnes(const DescriptionDeType& type)
{
    QStringList colonnes;
    for (const auto& propriete : type.proprietes)
        colonnes.push_back(propriete.colonne());
    return colonnes.join(QStringLiteral(", "));
}

// A sort key read once per record, so that comparisons do not convert values again.
struct CleDeTri {
    bool valide = false;
    qint64 entier = 0;
    double reel = 0;
    QString texte;
    qsizetype position = 0;

    CleDeTri(const QVariant& v, GenreDePropriete genre, qsizetype position) : valide(v.isValid()), position(position)
    {
        if (!valide)
            return;
        switch (genre) {
        case GenreDePropriete::booleen:
        case GenreDePropriete::entier: entier = v.toLongLong(); break;
        case GenreDePropriete::reel: reel = v.toDouble(); break;
        case GenreDePropriete::date: entier = v.toDateTime().toMSecsSinceEpoch(); break;
        case GenreDePropriete::uuid: texte = v.toUuid().toString(); break;
        default: texte = v.toString(); break;
        }
    }

    // Missing values first, as SQLite orders NULL.
    int comparer(const CleDeTri& autre) const
    {
        if (valide != autre.valide)
            return valide ? 1 : -1;
        if (entier != autre.entier)
            return entier < autre.entier ? -1 : 1;
        if (reel != autre.reel)
            return reel < autre.reel ? -1 : 1;
        return texte.compare(autre.texte);
    }
};

} // namespace

ModelContext::ModelContext(ModelContainer& conteneur, std::shared_ptr<ModelContainer> garde, FichierDeMagasin connexion, bool principal)
    : conteneur(&conteneur), garde(std::move(garde)), connexion(std::move(connexion)), principal(principal),
      numero_(prochainNumeroDeContexte()), fil(QThread::currentThread()), flux(std::make_unique<FluxDeChangements>())
{
}

ModelContext::~ModelContext()
{
    for (auto& record : enregistres)
        if (record->contexte == this)
            detacher(*record);
    for (auto& record : inseres)
        if (record->contexte == this)
            detacher(*record);
}

void ModelContext::verifierLeFil() const
{
    if (QThread::currentThread() != fil)
        qFatal("A model context or one of its records was used outside the thread the context is bound to");
}

Resultat<QString> ModelContext::reglage(const QString& nom) const
{
    verifierLeFil();
    return connexion.reglage(nom);
}

void ModelContext::detacher(ModelRecord& record)
{
    record.contexte = nullptr;
    record.etat = ModelRecord::Etat::detache;
}

void ModelContext::insert(const std::shared_ptr<ModelRecord>& record)
{
    verifierLeFil();
    if (!record || record->contexte == this)
        return;
    if (record->contexte)
        qFatal("A record was inserted into a second model context");
    record->contexte = this;
    record->conteneur = conteneur->identite();
    record->ligne = prochainIdentifiantTemporaire();
    record->etat = ModelRecord::Etat::insere;
    enregistres.insert(record->persistentModelID(), record);
    inseres.push_back(record);
    flux->signalerChangement();
}

void ModelContext::remove(const std::shared_ptr<ModelRecord>& record)
{
    verifierLeFil();
    if (!record || record->contexte != this)
        return;
    switch (record->etat) {
    case ModelRecord::Etat::insere:
        inseres.removeOne(record);
        modifies.remove(record.get());
        enregistres.remove(record->persistentModelID());
        detacher(*record);
        break;
    case ModelRecord::Etat::persistant:
        record->etat = ModelRecord::Etat::supprime;
        supprimes.push_back(record);
        break;
    default:
        return;
    }
    flux->signalerChangement();
}

bool ModelContext::hasChanges() const
{
    verifierLeFil();
    return !inseres.isEmpty() || !modifies.isEmpty() || !supprimes.isEmpty();
}

void ModelContext::marquerModifie(ModelRecord* record)
{
    verifierLeFil();
    if (record->etat == ModelRecord::Etat::persistant)
        modifies.insert(record);
}

std::shared_ptr<ModelRecord> ModelContext::enregistrer(const DescriptionDeType& type, qint64 ligne, QList<QVariant>&& valeurs)
{
    const PersistentIdentifier id{conteneur->identite(), &type, ligne};
    if (auto present = enregistres.value(id))
        return present;
    std::shared_ptr<ModelRecord> record = type.fabriquer(type, std::move(valeurs));
    record->contexte = this;
    record->conteneur = id.conteneur;
    record->ligne = ligne;
    record->etat = ModelRecord::Etat::persistant;
    enregistres.insert(id, record);
    return record;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::lire(
    const DescriptionDeType& type, const QString& sql, const std::function<void(sqlite3_stmt*)>& lier)
{
    Requete requete(connexion.connexion(), sql);
    if (!requete.estPrete())
        throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, requete.codePreparation(), message(connexion.connexion()));
    if (lier)
        lier(requete);
    const QString support = conteneur->dossierDeSupport();
    const int nombre = int(type.proprietes.size());
    std::vector<LecteurDeColonne> lecteurs;
    lecteurs.reserve(size_t(nombre));
    for (const auto& propriete : type.proprietes)
        lecteurs.emplace_back(propriete);
    QList<std::shared_ptr<ModelRecord>> resultat;
    int pas;
    while ((pas = sqlite3_step(requete)) == SQLITE_ROW) {
        const qint64 ligne = sqlite3_column_int64(requete, 0);
        if (auto present = enregistres.value(PersistentIdentifier{conteneur->identite(), &type, ligne})) {
            resultat.push_back(present);
            continue;
        }
        QList<QVariant> valeurs;
        valeurs.reserve(nombre);
        for (int i = 0; i < nombre; ++i)
            valeurs.push_back(lecteurs[size_t(i)].lire(requete, i + 1, support));
        resultat.push_back(enregistrer(type, ligne, std::move(valeurs)));
    }
    if (pas != SQLITE_DONE)
        throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, sqlite3_extended_errcode(connexion.connexion()),
            message(connexion.connexion()));
    return resultat;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::fetchAll(const DescriptionDeType& type, const std::optional<TriDeRecherche>& tri)
{
    verifierLeFil();
    int indexDeTri = -1;
    if (tri) {
        indexDeTri = type.indexDe(tri->propriete);
        if (indexDeTri < 0)
            throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, 0, QStringLiteral("propriété de tri inconnue : ") + tri->propriete);
    }
    // Rows come in storage order; sorting the records here costs less than letting SQLite sort
    // whole rows, and takes the pending inserts in as well.
    auto resultat = lire(type, QStringLiteral("SELECT Z_PK, %1 FROM %2 ORDER BY Z_PK").arg(listeDeColonnes(type), type.table()), {});
    resultat.removeIf([](const auto& r) { return r->etat == ModelRecord::Etat::supprime; });
    for (const auto& record : std::as_const(inseres))
        if (&record->description() == &type)
            resultat.push_back(record);
    if (indexDeTri >= 0) {
        const auto genre = type.proprietes[indexDeTri].genre;
        std::vector<CleDeTri> cles;
        cles.reserve(size_t(resultat.size()));
        for (qsizetype i = 0; i < resultat.size(); ++i)
            cles.emplace_back(resultat[i]->brute(indexDeTri), genre, i);
        std::stable_sort(cles.begin(), cles.end(), [&](const CleDeTri& a, const CleDeTri& b) {
            const int c = a.comparer(b);
            return tri->croissant ? c < 0 : c > 0;
        });
        QList<std::shared_ptr<ModelRecord>> trie;
        trie.reserve(resultat.size());
        for (const auto& cle : cles)
            trie.push_back(std::move(resultat[cle.position]));
        resultat = std::move(trie);
    }
    return resultat;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::fetchByIdentifiers(const DescriptionDeType& type, const QSet<QUuid>& identifiants)
{
    verifierLeFil();
    const int index = type.indexDe(QStringLiteral("identifier"));
    if (index < 0 || identifiants.isEmpty())
        return {};
    const auto& propriete = type.proprietes[index];
    const QList<QUuid> liste(identifiants.begin(), identifiants.end());
    QList<std::shared_ptr<ModelRecord>> resultat;
    for (qsizetype debut = 0; debut < liste.size(); debut += identifiantsParRequete) {
        const auto morceau = liste.mid(debut, identifiantsParRequete);
        const QString sql = QStringLiteral("SELECT Z_PK, %1 FROM %2 WHERE %3 IN (%4)")
                                .arg(listeDeColonnes(type), type.table(), propriete.colonne(), marques(morceau.size()));
        resultat += lire(type, sql, [&](sqlite3_stmt* requete) {
            for (int i = 0; i < morceau.size(); ++i)
                ValeursSQLite::lier(requete, i + 1, propriete, morceau[i]);
        });
    }
    resultat.removeIf([](const auto& r) { return r->etat == ModelRecord::Etat::supprime; });
    for (const auto& record : std::as_const(inseres))
        if (&record->description() == &type && identifiants.contains(record->brute(index).toUuid()))
            resultat.push_back(record);
    return resultat;
}

std::shared_ptr<ModelRecord> ModelContext::model(const PersistentIdentifier& id)
{
    return models({id}).value(0);
}

QList<std::shared_ptr<ModelRecord>> ModelContext::models(const QList<PersistentIdentifier>& ids)
{
    verifierLeFil();
    QList<std::shared_ptr<ModelRecord>> resultat;
    // Rows to read, by type, in the order asked.
    QHash<const DescriptionDeType*, QList<qint64>> aLire;
    QList<const DescriptionDeType*> types;
    for (const auto& id : ids) {
        if (auto present = enregistres.value(id)) {
            resultat.push_back(present);
            continue;
        }
        if (id.conteneur != conteneur->identite() || !id.type || id.ligne <= 0)
            continue;
        if (!aLire.contains(id.type))
            types.push_back(id.type);
        aLire[id.type].push_back(id.ligne);
    }
    for (const auto* type : std::as_const(types)) {
        const QList<qint64>& lignes = aLire[type];
        for (qsizetype debut = 0; debut < lignes.size(); debut += identifiantsParRequete) {
            const auto morceau = lignes.mid(debut, identifiantsParRequete);
            resultat += lire(*type,
                QStringLiteral("SELECT Z_PK, %1 FROM %2 WHERE Z_PK IN (%3)").arg(listeDeColonnes(*type), type->table(), marques(morceau.size())),
                [&](sqlite3_stmt* requete) {
                    for (int i = 0; i < morceau.size(); ++i)
                        sqlite3_bind_int64(requete, i + 1, morceau[i]);
                });
        }
    }
    return resultat;
}

void ModelContext::save()
{
    verifierLeFil();
    if (!hasChanges())
        return;
    TransactionDeSauvegarde ecriture(connexion.connexion(), conteneur->dossierDeSupport());
    try {
        ecriture.commencer();
        insererLesNouveaux(ecriture);
        ecrireLesModifies(ecriture);
        supprimerLesRetires(ecriture);
        ecriture.valider();
    } catch (const ErreurDeStockage&) {
        ecriture.annuler();
        for (const auto& [record, temporaire] : std::as_const(ecriture.lignesAttribuees))
            record->ligne = temporaire;
        throw;
    }
    conclure(ecriture);
}

void ModelContext::insererLesNouveaux(TransactionDeSauvegarde& ecriture)
{
    std::unordered_map<const DescriptionDeType*, QString> sqlParType;
    for (const auto& record : std::as_const(inseres)) {
        const auto& type = record->description();
        const int nombre = int(type.proprietes.size());
        QString& sql = sqlParType[&type];
        if (sql.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 (Z_ENT, Z_OPT, %2) VALUES (%3)").arg(type.table(), listeDeColonnes(type), marques(nombre + 2));
        sqlite3_stmt* requete = ecriture.requete(sql);
        sqlite3_bind_int(requete, 1, int(conteneur->schema().types.indexOf(&type)) + 1);
        sqlite3_bind_int(requete, 2, 1);
        for (int i = 0; i < nombre; ++i)
            ecriture.lier(requete, i + 3, type.proprietes[i], record->brute(i));
        ecriture.executer(requete);
        ecriture.lignesAttribuees.push_back({record.get(), record->ligne});
        record->ligne = ecriture.derniereLigneInseree();
    }
}

void ModelContext::ecrireLesModifies(TransactionDeSauvegarde& ecriture)
{
    for (ModelRecord* record : std::as_const(modifies)) {
        if (record->etat != ModelRecord::Etat::persistant)
            continue;
        const auto& type = record->description();
        QStringList affectations{QStringLiteral("Z_OPT = COALESCE(Z_OPT, 0) + 1")};
        QList<int> indices;
        for (int i = 0; i < int(type.proprietes.size()); ++i)
            if (record->modifiees[size_t(i)]) {
                affectations.push_back(type.proprietes[i].colonne() + QStringLiteral(" = ?"));
                indices.push_back(i);
                if (type.proprietes[i].stockageExterne)
                    ecriture.remplacerLeFichierDe(type, i, record->ligne);
            }
        sqlite3_stmt* requete = ecriture.requete(QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?").arg(type.table(), affectations.join(QStringLiteral(", "))));
        int position = 1;
        for (int i : indices)
            ecriture.lier(requete, position++, type.proprietes[i], record->brute(i));
        sqlite3_bind_int64(requete, position, record->ligne);
        ecriture.executer(requete);
    }
}

void ModelContext::supprimerLesRetires(TransactionDeSauvegarde& ecriture)
{
    for (const auto& record : std::as_const(supprimes)) {
        const auto& type = record->description();
        for (int i = 0; i < int(type.proprietes.size()); ++i)
            if (type.proprietes[i].stockageExterne)
                ecriture.remplacerLeFichierDe(type, i, record->ligne);
        sqlite3_stmt* requete = ecriture.requete(QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(type.table()));
        sqlite3_bind_int64(requete, 1, record->ligne);
        ecriture.executer(requete);
    }
}

void ModelContext::conclure(TransactionDeSauvegarde& ecriture)
{
    NotificationDeSauvegarde notification;
    notification.conteneur = conteneur->identite();
    notification.contexte = numero_;
    notification.duContextePrincipal = principal;
    for (const auto& [record, temporaire] : std::as_const(ecriture.lignesAttribuees)) {
        enregistres.remove(PersistentIdentifier{conteneur->identite(), &record->description(), temporaire});
        record->etat = ModelRecord::Etat::persistant;
        record->modifiees.reset();
    }
    for (const auto& record : std::as_const(inseres)) {
        enregistres.insert(record->persistentModelID(), record);
        notification.inseres.push_back(record->persistentModelID());
    }
    for (ModelRecord* record : std::as_const(modifies)) {
        if (record->etat != ModelRecord::Etat::persistant)
            continue;
        record->modifiees.reset();
        notification.modifies.push_back(record->persistentModelID());
    }
    for (const auto& record : std::as_const(supprimes)) {
        notification.supprimes.push_back(record->persistentModelID());
        enregistres.remove(record->persistentModelID());
        detacher(*record);
    }
    inseres.clear();
    modifies.clear();
    supprimes.clear();
    ecriture.retirerLesFichiersLiberes();
    conteneur->annoncer(std::move(notification));
}

void ModelContext::fusionner(const NotificationDeSauvegarde& notification)
{
    verifierLeFil();
    if (notification.contexte == numero_)
        return;
    // Records taken out; like the changes, told to the feed once everything is in place.
    QList<PersistentIdentifier> retires;
    for (const auto& id : notification.supprimes) {
        auto record = enregistres.take(id);
        if (!record)
            continue;
        modifies.remove(record.get());
        supprimes.removeOne(record);
        detacher(*record);
        retires.push_back(id);
    }
    QList<PersistentIdentifier> aRelire = notification.modifies;
    if (notification.toutInvalide)
        aRelire = enregistres.keys();
    const QString support = conteneur->dossierDeSupport();

    // Every record takes all its stored values first; only then are the changes announced, so
    // that no observer sees a record half merged.
    struct Changement {
        std::shared_ptr<ModelRecord> record;
        std::vector<int> proprietes;
    };
    std::vector<Changement> changements;
    std::unordered_map<const DescriptionDeType*, std::unique_ptr<Requete>> lectures;
    for (const auto& id : std::as_const(aRelire)) {
        auto record = enregistres.value(id);
        if (!record || record->etat != ModelRecord::Etat::persistant)
            continue;
        const auto& type = record->description();
        auto& lecture = lectures[&type];
        if (!lecture)
            lecture = std::make_unique<Requete>(connexion.connexion(),
                QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK = ?").arg(listeDeColonnes(type), type.table()));
        if (!lecture->estPrete())
            continue;
        sqlite3_stmt* requete = *lecture;
        sqlite3_reset(requete);
        sqlite3_bind_int64(requete, 1, id.ligne);
        const int pas = sqlite3_step(requete);
        if (pas != SQLITE_ROW && pas != SQLITE_DONE)
            continue; // could not read it now: the record keeps its values
        if (pas == SQLITE_DONE) {
            // The row is gone.
            enregistres.remove(id);
            modifies.remove(record.get());
            detacher(*record);
            retires.push_back(id);
            continue;
        }
        Changement changement{record, {}};
        for (int i = 0; i < int(type.proprietes.size()); ++i) {
            if (record->modifiees[size_t(i)])
                continue; // a pending change of this context wins
            QVariant stockee = ValeursSQLite::lire(requete, i, type.proprietes[i], support);
            if (stockee == record->valeurs[i])
                continue;
            record->valeurs[i] = std::move(stockee);
            changement.proprietes.push_back(i);
        }
        if (!changement.proprietes.empty())
            changements.push_back(std::move(changement));
    }
    lectures.clear();
    for (const auto& changement : changements)
        changement.record->observation.apresModifications(changement.proprietes);
    for (const auto& id : std::as_const(retires))
        flux->signalerSuppression(id);
    for (const auto& changement : changements)
        flux->signalerModifications(changement.record->persistentModelID(), changement.proprietes);
    if (!notification.inseres.isEmpty() || !notification.modifies.isEmpty() || !notification.supprimes.isEmpty() || notification.toutInvalide)
        flux->signalerChangement();
}
