// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ModelContext.h"

#include "platform/Observation/FluxDeChangements.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/LigneLue.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/RechercheCompilee.h"
#include "platform/Store/TransactionDeSauvegarde.h"
#include "platform/Store/ValeursSQLite.h"
#include "platform/Threads/FileSerie.h"

#include <QDateTime>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <unordered_map>

using namespace ValeursSQLite;

namespace {

// A read transaction over several statements, opened only when none is open on the connection;
// a read that cannot open one reads row by row as before.
class LectureGroupee {
public:
    explicit LectureGroupee(sqlite3* connexion)
        : connexion(connexion),
          ouverte(sqlite3_get_autocommit(connexion) != 0 && ValeursSQLite::executer(connexion, "BEGIN") == SQLITE_OK)
    {
    }
    ~LectureGroupee() { terminer(); }
    LectureGroupee(const LectureGroupee&) = delete;
    LectureGroupee& operator=(const LectureGroupee&) = delete;
    void terminer()
    {
        if (ouverte && ValeursSQLite::executer(connexion, "COMMIT") != SQLITE_OK)
            ValeursSQLite::executer(connexion, "ROLLBACK");
        ouverte = false;
    }

private:
    sqlite3* connexion;
    bool ouverte;
};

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

QString listeDeColonnes(const DescriptionDeType& type, const std::bitset<128>& proprietes = std::bitset<128>().set())
{
    QStringList colonnes;
    for (int i = 0; i < int(type.proprietes.size()); ++i)
        if (proprietes[size_t(i)])
            colonnes.push_back(type.proprietes[i].colonne());
    return colonnes.join(QStringLiteral(", "));
}

// Statements kept per connection; past this many, further ones are prepared for one use.
constexpr size_t requetesGardees = 64;

// A sort key read once per element, so that comparisons do not convert values again.
struct CleDeTri {
    bool valide = false;
    qint64 entier = 0;
    double reel = 0;
    QString texte;

    CleDeTri(const QVariant& v, GenreDePropriete genre) : valide(v.isValid())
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
        return comparerTextes(texte, autre.texte);
    }
};

// Puts `elements` in the order of the sorts, ties by `ordre` (storage order, then records not
// saved yet). `cle(element, k)` gives the value of the k-th sort. `clesTriees`, when given,
// receives the keys of the sorted elements, in their new order (the sorts' keys of each in turn).
// The keys and ties of elements, in their order, made as they were read.
struct ClesEtOrdres {
    std::vector<CleDeTri> cles;
    std::vector<qint64> ordres;
};

// `lues`, when it holds the keys and ties of every element in their present order, stands for
// `cle` and `ordre` and is taken: the elements are not read again.
template <class Element>
void trier(QList<Element>& elements, const QList<RechercheCompilee::Tri>& tris,
    const std::function<QVariant(const Element&, qsizetype)>& cle, const std::function<qint64(const Element&)>& ordre,
    std::vector<CleDeTri>* clesTriees = nullptr, ClesEtOrdres* lues = nullptr)
{
    const qsizetype nombre = elements.size();
    const qsizetype parElement = tris.size();
    std::vector<CleDeTri> cles;
    std::vector<qint64> ordres;
    if (lues && qsizetype(lues->cles.size()) == nombre * parElement && qsizetype(lues->ordres.size()) == nombre) {
        cles = std::move(lues->cles);
        ordres = std::move(lues->ordres);
    } else {
        cles.reserve(size_t(nombre * parElement));
        ordres.reserve(size_t(nombre));
        for (const auto& element : std::as_const(elements)) {
            for (qsizetype k = 0; k < parElement; ++k)
                cles.emplace_back(cle(element, k), tris[k].genre);
            ordres.push_back(ordre(element));
        }
    }
    std::vector<qsizetype> positions(static_cast<size_t>(nombre));
    std::iota(positions.begin(), positions.end(), 0);
    std::sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
        for (qsizetype k = 0; k < parElement; ++k) {
            const int c = cles[size_t(a * parElement + k)].comparer(cles[size_t(b * parElement + k)]);
            if (c != 0)
                return tris[k].croissant ? c < 0 : c > 0;
        }
        return ordres[size_t(a)] < ordres[size_t(b)];
    });
    QList<Element> tries;
    tries.reserve(nombre);
    for (qsizetype p : positions)
        tries.push_back(std::move(elements[p]));
    elements = std::move(tries);
    if (clesTriees) {
        clesTriees->clear();
        clesTriees->reserve(cles.size());
        for (qsizetype p : positions)
            for (qsizetype k = 0; k < parElement; ++k)
                clesTriees->push_back(std::move(cles[size_t(p * parElement + k)]));
    }
}

// Records not saved yet come after the stored rows, in the order they were inserted.
qint64 ordreDe(qint64 ligne)
{
    return ligne > 0 ? ligne : std::numeric_limits<qint64>::max() / 2 - ligne;
}

// Pads a piece of parameters to a power of two by repeating its last value, so that the
// statements of a few sizes serve every length.
template <class T>
QList<T> complete(QList<T> morceau)
{
    qsizetype taille = 1;
    while (taille < morceau.size())
        taille *= 2;
    while (morceau.size() < taille)
        morceau.push_back(morceau.last());
    return morceau;
}

// One column of a fetch into records. A non-empty text, text list or inline bytes is copied in
// its stored form into the read's arena, where consecutive rows that hold the same bytes share
// one copy (statuses, places, extensions repeat from photo to photo) until the column proves to
// hold mostly distinct values; any other value (numbers, NULL, bytes kept in a support file) is
// decoded.
class ColonneChargee {
public:
    ColonneChargee(const DescriptionDePropriete& propriete, int index)
        : propriete(&propriete), index(index),
          stockable(propriete.genre == GenreDePropriete::texte || propriete.genre == GenreDePropriete::listeDeTextes
              || (propriete.genre == GenreDePropriete::donnees && !propriete.stockageExterne)),
          videJusqua(propriete.genre == GenreDePropriete::listeDeTextes ? 2 : 0)
    {
    }

    // Reads the column of the current row; whether it goes in the arena's list of stored values.
    bool examiner(sqlite3_stmt* requete, int colonne)
    {
        octets = nullptr;
        taille = 0;
        if (!stockable || sqlite3_column_type(requete, colonne) == SQLITE_NULL)
            return false;
        // The bytes are asked first, then their size, as SQLite advises.
        octets = propriete->genre == GenreDePropriete::texte
            ? reinterpret_cast<const char*>(sqlite3_column_text(requete, colonne))
            : static_cast<const char*>(sqlite3_column_blob(requete, colonne));
        const int lus = sqlite3_column_bytes(requete, colonne);
        taille = lus > 0 ? quint32(lus) : 0;
        if (!octets)
            taille = 0;
        return taille > videJusqua;
    }

    void poser(ValeursCompactes& valeurs, const DescriptionDeType& type, AreneDeValeurs& arene, sqlite3_stmt* requete,
        int colonne, const QString& support)
    {
        if (stockable && octets != nullptr) {
            if (taille > videJusqua)
                valeurs.preparerStockee(index, partager(arene), taille);
            else
                valeurs.preparer(type, index, QVariant(videDuGenre()));
            return;
        }
        // Numbers, flags, dates and UUIDs straight into the block; NULL and the rest as values.
        if (!stockable && ValeursSQLite::lireScalaire(requete, colonne, type, index, valeurs))
            return;
        valeurs.preparer(type, index, ValeursSQLite::lire(requete, colonne, *propriete, support));
    }

private:
    QVariant videDuGenre() const
    {
        switch (propriete->genre) {
        case GenreDePropriete::texte: return QString();
        case GenreDePropriete::listeDeTextes: return QStringList();
        default: return QByteArray();
        }
    }

    const char* partager(AreneDeValeurs& arene)
    {
        // Past 64 rows, a column whose values mostly differ is copied without comparing.
        const bool comparer = lignes < 64 || differents * 4 <= lignes * 3;
        ++lignes;
        if (comparer && precedent && taillePrecedente == taille && std::memcmp(precedent, octets, taille) == 0)
            return precedent;
        ++differents;
        precedent = arene.copier(octets, taille);
        taillePrecedente = taille;
        return precedent;
    }

    const DescriptionDePropriete* propriete;
    int index;
    bool stockable;
    quint32 videJusqua;
    const char* octets = nullptr;
    quint32 taille = 0;
    const char* precedent = nullptr;
    quint32 taillePrecedente = 0;
    int lignes = 0;
    int differents = 0;
};

} // namespace

// The sort keys of a detached read's records, in their order, as the read computed them to sort
// them: the parts of a read are made one without reading each record again.
struct ClesDeLecture {
    std::vector<CleDeTri> cles;
};

// A prepared statement lent by the context, reset and cleared when given back.
class RequetePreparee {
public:
    RequetePreparee(sqlite3_stmt* gardee, std::unique_ptr<Requete> unique) : gardee(gardee), unique(std::move(unique))
    {
    }
    RequetePreparee(RequetePreparee&& autre) noexcept
        : gardee(std::exchange(autre.gardee, nullptr)), unique(std::move(autre.unique))
    {
    }
    RequetePreparee& operator=(RequetePreparee&&) = delete;
    ~RequetePreparee()
    {
        if (gardee) {
            sqlite3_reset(gardee);
            sqlite3_clear_bindings(gardee);
        }
    }
    operator sqlite3_stmt*() const { return gardee ? gardee : unique->get(); } // NOLINT(google-explicit-constructor)

private:
    sqlite3_stmt* gardee;
    std::unique_ptr<Requete> unique;
};

ModelContext::ModelContext(
    ModelContainer& conteneur, std::shared_ptr<ModelContainer> garde, FichierDeMagasin connexion, bool principal)
    : conteneur(&conteneur), garde(std::move(garde)), connexion(std::move(connexion)), principal(principal),
      numero_(prochainNumeroDeContexte()), fil(QThread::currentThread()), flux(std::make_unique<FluxDeChangements>())
{
}

ModelContext::~ModelContext()
{
    // A save in slices under way is written to its end: it stands for changes already saved.
    if (enCours) {
        try {
            terminerLaSauvegarde();
        } catch (const ErreurDeStockage&) {
            // Rolled back; the changes go with the context, as unsaved changes do.
        }
    }
    // Records that live on elsewhere keep every value readable once detached.
    for (const auto& [id, record] : enregistres.entrees())
        if (record && record->contexte == this && record.use_count() > 1)
            record->rendreAutonome();
    for (const auto& [id, record] : enregistres.entrees())
        if (record && record->contexte == this)
            detacher(*record);
    for (auto& record : inseres)
        if (record->contexte == this)
            detacher(*record);
}

void ModelContext::echecDeLecture()
{
    sqlite3* base = connexion.connexion();
    const int code = sqlite3_extended_errcode(base);
    conteneur->noterLEchec(code);
    throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, code, message(base));
}

void ModelContext::verifierLeFil() const
{
    if (QThread::currentThread() != fil)
        qFatal("A model context or one of its records was used outside the thread the context is bound to");
}

Resultat<QString> ModelContext::reglage(const QString& nom) const
{
    verifierLeFil();
    attendreLaConnexion();
    return connexion.reglage(nom);
}

void ModelContext::agrandirLeCacheDesPages(int kibioctets)
{
    verifierLeFil();
    attendreLaConnexion();
    if (auto fait = connexion.executer(QStringLiteral("PRAGMA cache_size = -%1").arg(kibioctets)); !fait)
        throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, fait.echec().code, fait.echec().message);
}

void ModelContext::detacher(ModelRecord& record)
{
    ++departs;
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
        ++departs;
        record->etat = ModelRecord::Etat::supprime;
        supprimes.push_back(record);
        break;
    default: return;
    }
    flux->signalerChangement();
}

bool ModelContext::hasChanges() const
{
    verifierLeFil();
    return !inseres.isEmpty() || !modifies.isEmpty() || !supprimes.isEmpty() || enCours;
}

qsizetype ModelContext::nombreEnAttente(const DescriptionDeType& type) const
{
    verifierLeFil();
    const auto compter = [&type](const QList<std::shared_ptr<ModelRecord>>& liste) {
        return std::count_if(liste.cbegin(), liste.cend(),
            [&type](const std::shared_ptr<ModelRecord>& record) { return &record->description() == &type; });
    };
    // A deleted record stays among the changed ones: it counts once, as deleted.
    const auto changes = std::count_if(modifies.cbegin(), modifies.cend(), [&type](const ModelRecord* record) {
        return &record->description() == &type && record->etat == ModelRecord::Etat::persistant;
    });
    return compter(inseres) + changes + compter(supprimes) + enCoursEnPlus(type);
}

void ModelContext::marquerModifie(ModelRecord* record)
{
    verifierLeFil();
    if (record->etat == ModelRecord::Etat::persistant)
        modifies.insert(record);
}

RequetePreparee ModelContext::preparer(const QString& sql)
{
    attendreLaConnexion();
    auto trouvee = preparees.find(sql);
    if (trouvee != preparees.end())
        return RequetePreparee(*trouvee->second, nullptr);
    auto requete = std::make_unique<Requete>(connexion.connexion(), sql);
    if (!requete->estPrete()) {
        conteneur->noterLEchec(requete->codePreparation());
        throw ErreurDeStockage(
            ErreurDeStockage::Genre::lecture, requete->codePreparation(), message(connexion.connexion()));
    }
    if (preparees.size() >= requetesGardees)
        return RequetePreparee(nullptr, std::move(requete));
    sqlite3_stmt* gardee = *requete;
    preparees.emplace(sql, std::move(requete));
    return RequetePreparee(gardee, nullptr);
}

std::shared_ptr<ModelRecord> ModelContext::enregistrer(
    const DescriptionDeType& type, qint64 ligne, ValeursCompactes&& valeurs)
{
    const PersistentIdentifier id{conteneur->identite(), &type, ligne};
    std::shared_ptr<ModelRecord>& place = enregistres.place(id);
    if (place)
        return place;
    place = type.fabriquer(type, std::move(valeurs));
    place->contexte = this;
    place->conteneur = id.conteneur;
    place->ligne = ligne;
    place->etat = ModelRecord::Etat::persistant;
    return place;
}

void ModelContext::lire(const DescriptionDeType& type, sqlite3_stmt* requete, const QSet<qint64>& exclues,
    QList<std::shared_ptr<ModelRecord>>& resultat, bool aEnregistrer,
    const std::function<void(const ModelRecord&)>& chaque)
{
    const QString support = conteneur->dossierDeSupport();
    const auto& chargees = type.disposition().chargees;
    std::vector<ColonneChargee> colonnes;
    colonnes.reserve(chargees.size());
    for (int index : chargees)
        colonnes.emplace_back(type.proprietes[index], index);
    // Every record of this read lives in one arena.
    const RetenueDArene arene(AreneDeValeurs::nouvelle());
    // Into an empty register (the first read of the library), no row has a record yet: the search
    // of enregistrer() alone finds a row that the statement would give twice.
    const bool registreVide = enregistres.isEmpty();
    int pas;
    while ((pas = sqlite3_step(requete)) == SQLITE_ROW) {
        const qint64 ligne = sqlite3_column_int64(requete, 0);
        if (exclues.contains(ligne))
            continue;
        if (aEnregistrer && !registreVide) {
            if (auto present = enregistres.value(PersistentIdentifier{conteneur->identite(), &type, ligne})) {
                resultat.push_back(present);
                continue;
            }
        }
        ValeursCompactes valeurs(type, arene);
        size_t stockees = 0;
        for (size_t i = 0; i < colonnes.size(); ++i)
            stockees += colonnes[i].examiner(requete, int(i) + 1);
        valeurs.reserver(stockees);
        for (size_t i = 0; i < colonnes.size(); ++i)
            colonnes[i].poser(valeurs, type, *arene.get(), requete, int(i) + 1, support);
        if (aEnregistrer) {
            resultat.push_back(enregistrer(type, ligne, std::move(valeurs)));
            continue;
        }
        std::shared_ptr<ModelRecord> record = type.fabriquer(type, std::move(valeurs));
        record->conteneur = conteneur->identite();
        record->ligne = ligne;
        record->etat = ModelRecord::Etat::detache;
        if (chaque)
            chaque(*record);
        resultat.push_back(std::move(record));
    }
    if (pas != SQLITE_DONE)
        echecDeLecture();
}

QSet<qint64> ModelContext::lignesEnAttente(const DescriptionDeType& type) const
{
    QSet<qint64> lignes;
    for (ModelRecord* record : modifies)
        if (&record->description() == &type)
            lignes.insert(record->ligne);
    for (const auto& record : supprimes)
        if (&record->description() == &type)
            lignes.insert(record->ligne);
    for (const ModelRecord* record : enCoursRetenus(type))
        lignes.insert(record->ligne);
    return lignes;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::retenusEnMemoire(
    const DescriptionDeType& type, const RechercheCompilee& recherche) const
{
    QList<std::shared_ptr<ModelRecord>> retenus;
    auto examiner = [&](const std::shared_ptr<ModelRecord>& record) {
        if (&record->description() == &type && recherche.accepte([&](int index) { return record->brute(index); }))
            retenus.push_back(record);
    };
    for (ModelRecord* record : modifies)
        if (record->etat == ModelRecord::Etat::persistant)
            examiner(enregistres.value(record->persistentModelID()));
    for (const auto& record : inseres)
        examiner(record);
    for (const ModelRecord* record : enCoursRetenus(type))
        examiner(enregistres.value(record->persistentModelID()));
    return retenus;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::fetch(
    const DescriptionDeType& type, const DescripteurDeRecherche& descripteur)
{
    verifierLeFil();
    const RechercheCompilee recherche(type, descripteur);
    const QSet<qint64> exclues = lignesEnAttente(type);
    const auto enMemoire = retenusEnMemoire(type, recherche);
    // With a limit the store sorts and stops early; it may return rows that the context
    // overrides, hence the margin. Without one, rows come in storage order and are sorted here,
    // which costs less than letting SQLite sort whole rows.
    const bool trieParLeMagasin = descripteur.limite.has_value();
    QString sql = QStringLiteral("SELECT Z_PK, %1 FROM %2").arg(type.disposition().colonnesChargees, type.table());
    QString suite
        = trieParLeMagasin && recherche.aDesTris() ? recherche.clauseDeTri() : QStringLiteral(" ORDER BY Z_PK");
    if (descripteur.limite)
        suite += QStringLiteral(" LIMIT ?");
    QList<std::shared_ptr<ModelRecord>> resultat;
    if (!descripteur.limite && recherche.nombreDeMorceaux() == 1 && recherche.clauseWhere(0).isEmpty()) {
        // Every row: the list and the register grow once to their size rather than step by step.
        const qsizetype lignes = nombreDeLignes(type);
        resultat.reserve(lignes + enMemoire.size());
        enregistres.reserve(enregistres.size() + lignes);
    }
    for (int morceau = 0; morceau < recherche.nombreDeMorceaux(); ++morceau) {
        auto requete = preparer(sql + recherche.clauseWhere(morceau) + suite);
        const int position = recherche.lier(requete, morceau, 1);
        if (descripteur.limite)
            sqlite3_bind_int64(requete, position, std::max<qsizetype>(0, *descripteur.limite) + exclues.size());
        lire(type, requete, exclues, resultat);
    }
    resultat += enMemoire;
    const bool dejaTrie = trieParLeMagasin && enMemoire.isEmpty() && recherche.nombreDeMorceaux() == 1;
    if (!dejaTrie && (recherche.aDesTris() || !enMemoire.isEmpty() || recherche.nombreDeMorceaux() > 1))
        trier<std::shared_ptr<ModelRecord>>(
            resultat, recherche.tris,
            [&](const std::shared_ptr<ModelRecord>& r, qsizetype k) { return r->brute(recherche.tris[k].index); },
            [](const std::shared_ptr<ModelRecord>& r) { return ordreDe(r->ligne); });
    if (descripteur.limite && resultat.size() > *descripteur.limite)
        resultat.resize(std::max<qsizetype>(0, *descripteur.limite));
    return resultat;
}

qsizetype ModelContext::nombreDeLignes(const DescriptionDeType& type)
{
    auto requete = preparer(QStringLiteral("SELECT COUNT(*) FROM ") + type.table());
    if (sqlite3_step(requete) != SQLITE_ROW)
        echecDeLecture();
    return qsizetype(sqlite3_column_int64(requete, 0));
}

QList<std::shared_ptr<ModelRecord>> ModelContext::fetchAll(
    const DescriptionDeType& type, const std::optional<TriDeRecherche>& tri)
{
    DescripteurDeRecherche descripteur;
    if (tri)
        descripteur.tris.push_back(*tri);
    return fetch(type, descripteur);
}

LectureDetachee ModelContext::lireDetachee(
    const DescriptionDeType& type, const std::optional<TriDeRecherche>& tri, PortionDeLecture portion)
{
    verifierLeFil();
    DescripteurDeRecherche descripteur;
    if (tri)
        descripteur.tris.push_back(*tri);
    const RechercheCompilee recherche(type, descripteur);
    for (const auto& t : recherche.tris)
        if (type.proprietes[t.index].differe)
            throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, 0,
                QStringLiteral("tri sur une propriété lue à la demande : ") + type.proprietes[t.index].nom);
    LectureDetachee lecture{&type, conteneur->identite(), tri, {}, {}};
    // The sort's keys of each record as it is made, while its values are at hand: the sort below
    // then reads no record again.
    ClesEtOrdres lues;
    std::function<void(const ModelRecord&)> noter;
    if (recherche.aDesTris())
        noter = [&](const ModelRecord& record) {
            if (lues.ordres.empty()) {
                // As many as the records have room for.
                lues.ordres.reserve(size_t(lecture.records.capacity()));
                lues.cles.reserve(size_t(lecture.records.capacity() * recherche.tris.size()));
            }
            for (const auto& t : recherche.tris)
                lues.cles.emplace_back(record.brute(t.index), t.genre);
            lues.ordres.push_back(ordreDe(record.ligne));
        };
    QString sql = QStringLiteral("SELECT Z_PK, %1 FROM %2").arg(type.disposition().colonnesChargees, type.table());
    const int parts = std::max(1, portion.parts);
    if (portion.premieres) {
        // The first rows of the order, found by the sort's column and the row alone; their whole
        // rows only are read, then sorted below as the whole read would be.
        const qsizetype nombre = std::max<qsizetype>(0, *portion.premieres);
        lecture.records.reserve(nombre);
        sql += QStringLiteral(" WHERE Z_PK IN (SELECT Z_PK FROM %1%2 LIMIT ?)")
                   .arg(
                       type.table(), recherche.aDesTris() ? recherche.clauseDeTri() : QStringLiteral(" ORDER BY Z_PK"));
        auto requete = preparer(sql + QStringLiteral(" ORDER BY Z_PK"));
        sqlite3_bind_int64(requete, 1, nombre);
        lire(type, requete, {}, lecture.records, false, noter);
    } else if (parts > 1 && portion.lignes) {
        // A span of row numbers: the store seeks to its first row and stops after its last.
        const int partie = std::clamp(portion.partie, 0, parts - 1);
        const qint64 premiere = portion.lignes->first;
        const qint64 largeur = std::max<qint64>(1, portion.lignes->second - premiere + 1);
        // Where span k begins: k parts of the width, without overflow.
        const auto borne = [&](int k) { return premiere + largeur / parts * k + largeur % parts * k / parts; };
        lecture.records.reserve(nombreDeLignes(type) / parts + 1);
        auto requete = preparer(sql + QStringLiteral(" WHERE Z_PK >= ? AND Z_PK < ? ORDER BY Z_PK"));
        sqlite3_bind_int64(requete, 1, partie == 0 ? std::numeric_limits<qint64>::min() : borne(partie));
        sqlite3_bind_int64(requete, 2, partie == parts - 1 ? std::numeric_limits<qint64>::max() : borne(partie + 1));
        lire(type, requete, {}, lecture.records, false, noter);
    } else if (parts > 1) {
        lecture.records.reserve(nombreDeLignes(type) / parts + 1);
        auto requete = preparer(sql + QStringLiteral(" WHERE Z_PK % ? = ? ORDER BY Z_PK"));
        sqlite3_bind_int64(requete, 1, parts);
        sqlite3_bind_int64(requete, 2, std::clamp(portion.partie, 0, parts - 1));
        lire(type, requete, {}, lecture.records, false, noter);
    } else {
        lecture.records.reserve(nombreDeLignes(type));
        auto requete = preparer(sql + QStringLiteral(" ORDER BY Z_PK"));
        lire(type, requete, {}, lecture.records, false, noter);
    }
    if (recherche.aDesTris()) {
        auto cles = std::make_shared<ClesDeLecture>();
        trier<std::shared_ptr<ModelRecord>>(
            lecture.records, recherche.tris,
            [&](const std::shared_ptr<ModelRecord>& r, qsizetype k) { return r->brute(recherche.tris[k].index); },
            [](const std::shared_ptr<ModelRecord>& r) { return ordreDe(r->ligne); }, &cles->cles, &lues);
        lecture.cles = std::move(cles);
    }
    return lecture;
}

std::optional<std::pair<qint64, qint64>> ModelContext::etendueDesLignes(const DescriptionDeType& type)
{
    verifierLeFil();
    auto requete = preparer(QStringLiteral("SELECT MIN(Z_PK), MAX(Z_PK) FROM ") + type.table());
    if (sqlite3_step(requete) != SQLITE_ROW)
        echecDeLecture();
    if (sqlite3_column_type(requete, 0) == SQLITE_NULL)
        return std::nullopt;
    return std::pair{sqlite3_column_int64(requete, 0), sqlite3_column_int64(requete, 1)};
}

LectureDetachee ModelContext::reunir(QList<LectureDetachee> parties)
{
    if (parties.isEmpty())
        return {};
    LectureDetachee reunie{parties.front().type, parties.front().conteneur, parties.front().tri, {}, {}};
    qsizetype total = 0;
    for (const auto& partie : std::as_const(parties)) {
        if (partie.type != reunie.type || !(partie.conteneur == reunie.conteneur))
            qFatal("Parts of different reads cannot be made one");
        total += partie.records.size();
    }
    reunie.records.reserve(total);
    if (reunie.type == nullptr)
        return reunie;
    // Each part is in the read's order already: a merge by the same keys, ties by row.
    const RechercheCompilee recherche(
        *reunie.type, {{}, reunie.tri ? QList<TriDeRecherche>{*reunie.tri} : QList<TriDeRecherche>{}, {}});
    struct Tete {
        qsizetype partie;
        qsizetype position;
    };
    const qsizetype parRecord = recherche.tris.size();
    std::vector<std::vector<CleDeTri>> cles(size_t(parties.size()));
    for (qsizetype p = 0; p < parties.size(); ++p) {
        // The keys the part's read sorted it by, else read again from its records.
        auto& deLaPartie = cles[size_t(p)];
        if (const auto& lues = parties[p].cles;
            lues && qsizetype(lues->cles.size()) == parties[p].records.size() * parRecord) {
            deLaPartie = std::move(lues->cles);
            continue;
        }
        deLaPartie.reserve(size_t(parties[p].records.size()) * size_t(parRecord));
        for (const auto& record : std::as_const(parties[p].records))
            for (const auto& t : recherche.tris)
                deLaPartie.emplace_back(record->brute(t.index), t.genre);
    }
    const auto avant = [&](const Tete& a, const Tete& b) {
        for (qsizetype k = 0; k < parRecord; ++k) {
            const int c = cles[size_t(a.partie)][size_t(a.position * parRecord + k)].comparer(
                cles[size_t(b.partie)][size_t(b.position * parRecord + k)]);
            if (c != 0)
                return recherche.tris[k].croissant ? c < 0 : c > 0;
        }
        return ordreDe(parties[a.partie].records[a.position]->ligne)
            < ordreDe(parties[b.partie].records[b.position]->ligne);
    };
    std::vector<qsizetype> positions(size_t(parties.size()), 0);
    for (;;) {
        std::optional<Tete> suivante;
        for (qsizetype p = 0; p < parties.size(); ++p) {
            const Tete tete{p, positions[size_t(p)]};
            if (tete.position < parties[p].records.size() && (!suivante || avant(tete, *suivante)))
                suivante = tete;
        }
        if (!suivante)
            break;
        reunie.records.push_back(std::move(parties[suivante->partie].records[suivante->position]));
        ++positions[size_t(suivante->partie)];
    }
    return reunie;
}

// The register of every record of a read, by identifier, each numbered by its place in the read,
// for the context that takes it in.
struct AdoptionPreparee {
    const ModelContext* adoptant = nullptr;
    RegistreParIdentifiant<std::shared_ptr<ModelRecord>> registre;
};

void ModelContext::preparerLAdoption(LectureDetachee& lecture, ModelContext& adoptant)
{
    lecture.adoption.reset();
    if (lecture.type == nullptr)
        return;
    auto adoption = std::make_shared<AdoptionPreparee>();
    adoption->adoptant = &adoptant;
    adoption->registre.reserve(lecture.records.size());
    // Read only: the list goes on to the adopter as it is.
    for (const auto& record : std::as_const(lecture.records)) {
        record->contexte = &adoptant;
        record->etat = ModelRecord::Etat::persistant;
        adoption->registre.insert(PersistentIdentifier{lecture.conteneur, lecture.type, record->ligne}, record);
    }
    lecture.adoption = std::move(adoption);
}

QList<std::shared_ptr<ModelRecord>> ModelContext::adopter(LectureDetachee lecture)
{
    verifierLeFil();
    if (lecture.type == nullptr)
        return {};
    if (!(lecture.conteneur == conteneur->identite()))
        qFatal("A detached read was handed to a context of another store");
    const DescriptionDeType& type = *lecture.type;
    QList<std::shared_ptr<ModelRecord>> resultat;
    bool enAttente = false;
    const std::shared_ptr<AdoptionPreparee> adoption = std::move(lecture.adoption);
    if (adoption && adoption->adoptant == this && adoption->registre.size() == lecture.records.size()) {
        // The read's register becomes the context's, with the records the context held: each
        // stands for its row in the list in place of the read's (left out when it deletes it).
        RegistreParIdentifiant<std::shared_ptr<ModelRecord>> registre = std::move(adoption->registre);
        resultat = std::move(lecture.records);
        bool retires = false;
        for (const auto& [id, present] : enregistres.entrees()) {
            const qsizetype place = registre.numero(id);
            if (place < 0) {
                registre.insert(id, present);
                continue;
            }
            registre.valeurNumero(place) = present;
            if (present->etat == ModelRecord::Etat::supprime) {
                resultat[place] = nullptr;
                retires = true;
                continue;
            }
            enAttente = enAttente || modifies.contains(present.get());
            resultat[place] = present;
        }
        enregistres = std::move(registre);
        if (retires)
            resultat.removeIf([](const std::shared_ptr<ModelRecord>& record) { return !record; });
    } else {
        resultat = adopterUnAUn(lecture, enAttente);
    }
    for (const auto& record : std::as_const(inseres))
        if (&record->description() == &type) {
            resultat.push_back(record);
            enAttente = true;
        }
    if (enAttente && lecture.tri) {
        const RechercheCompilee recherche(type, {{}, {*lecture.tri}, {}});
        trier<std::shared_ptr<ModelRecord>>(
            resultat, recherche.tris,
            [&](const std::shared_ptr<ModelRecord>& r, qsizetype k) { return r->brute(recherche.tris[k].index); },
            [](const std::shared_ptr<ModelRecord>& r) { return ordreDe(r->ligne); });
    }
    return resultat;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::adopterUnAUn(LectureDetachee& lecture, bool& enAttente)
{
    const DescriptionDeType& type = *lecture.type;
    QList<std::shared_ptr<ModelRecord>> resultat;
    resultat.reserve(lecture.records.size());
    enregistres.reserve(enregistres.size() + lecture.records.size());
    for (auto& record : lecture.records) {
        const PersistentIdentifier id{conteneur->identite(), &type, record->ligne};
        if (auto present = enregistres.value(id)) {
            if (present->etat == ModelRecord::Etat::supprime)
                continue;
            enAttente = enAttente || modifies.contains(present.get());
            resultat.push_back(std::move(present));
            continue;
        }
        record->contexte = this;
        record->etat = ModelRecord::Etat::persistant;
        enregistres.insert(id, record);
        resultat.push_back(std::move(record));
    }
    return resultat;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::fetchByIdentifiers(
    const DescriptionDeType& type, const QSet<QUuid>& identifiants)
{
    verifierLeFil();
    if (identifiants.isEmpty() || type.indexDe(QStringLiteral("identifier")) < 0)
        return {};
    QList<QVariant> valeurs;
    valeurs.reserve(identifiants.size());
    for (const QUuid& identifiant : identifiants)
        valeurs.push_back(identifiant);
    return fetch(type, {PredicatDeRecherche::dans(QStringLiteral("identifier"), valeurs), {}, {}});
}

qsizetype ModelContext::fetchCount(const DescriptionDeType& type, const PredicatDeRecherche& predicat)
{
    verifierLeFil();
    const RechercheCompilee recherche(type, {predicat, {}, {}});
    const QSet<qint64> exclues = lignesEnAttente(type);
    qsizetype nombre = retenusEnMemoire(type, recherche).size();
    // Rows the context overrides are counted from memory: the store then lists the rows.
    const QString sql
        = (exclues.isEmpty() ? QStringLiteral("SELECT COUNT(*) FROM ") : QStringLiteral("SELECT Z_PK FROM "))
        + type.table();
    for (int morceau = 0; morceau < recherche.nombreDeMorceaux(); ++morceau) {
        auto requete = preparer(sql + recherche.clauseWhere(morceau));
        recherche.lier(requete, morceau, 1);
        int pas;
        while ((pas = sqlite3_step(requete)) == SQLITE_ROW)
            if (exclues.isEmpty())
                nombre += sqlite3_column_int64(requete, 0);
            else if (!exclues.contains(sqlite3_column_int64(requete, 0)))
                ++nombre;
        if (pas != SQLITE_DONE)
            echecDeLecture();
    }
    return nombre;
}

QList<QList<QVariant>> ModelContext::fetchValues(
    const DescriptionDeType& type, const QStringList& proprietes, const DescripteurDeRecherche& descripteur)
{
    verifierLeFil();
    const RechercheCompilee recherche(type, descripteur);
    // The chosen properties, then those of the sorts, read from each row.
    QList<int> indices;
    for (const auto& nom : proprietes) {
        const int index = type.indexDe(nom);
        if (index < 0)
            throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, 0,
                QStringLiteral("propriété inconnue de %1 : %2").arg(type.nom, nom));
        indices.push_back(index);
    }
    const qsizetype demandees = indices.size();
    for (const auto& tri : recherche.tris)
        indices.push_back(tri.index);
    QStringList colonnes{QStringLiteral("Z_PK")};
    for (int index : std::as_const(indices))
        colonnes.push_back(type.proprietes[index].colonne());

    struct Rangee {
        qint64 ordre;
        QList<QVariant> valeurs;
    };
    QList<Rangee> rangees;
    const QSet<qint64> exclues = lignesEnAttente(type);
    for (const auto& record : retenusEnMemoire(type, recherche)) {
        Rangee rangee{ordreDe(record->ligne), {}};
        for (int index : std::as_const(indices))
            rangee.valeurs.push_back(record->brute(index));
        rangees.push_back(std::move(rangee));
    }
    const bool enMemoire = !rangees.isEmpty();
    const bool trieParLeMagasin = descripteur.limite.has_value();
    QString suite
        = trieParLeMagasin && recherche.aDesTris() ? recherche.clauseDeTri() : QStringLiteral(" ORDER BY Z_PK");
    if (descripteur.limite)
        suite += QStringLiteral(" LIMIT ?");
    const QString support = conteneur->dossierDeSupport();
    for (int morceau = 0; morceau < recherche.nombreDeMorceaux(); ++morceau) {
        auto requete
            = preparer(QStringLiteral("SELECT %1 FROM %2").arg(colonnes.join(QStringLiteral(", ")), type.table())
                + recherche.clauseWhere(morceau) + suite);
        const int position = recherche.lier(requete, morceau, 1);
        if (descripteur.limite)
            sqlite3_bind_int64(requete, position, std::max<qsizetype>(0, *descripteur.limite) + exclues.size());
        std::vector<LecteurDeColonne> lecteurs;
        for (int index : std::as_const(indices))
            lecteurs.emplace_back(type.proprietes[index]);
        int pas;
        while ((pas = sqlite3_step(requete)) == SQLITE_ROW) {
            const qint64 ligne = sqlite3_column_int64(requete, 0);
            if (exclues.contains(ligne))
                continue;
            Rangee rangee{ligne, {}};
            rangee.valeurs.reserve(indices.size());
            for (qsizetype i = 0; i < indices.size(); ++i)
                rangee.valeurs.push_back(ValeursSQLite::resoudre(
                    lecteurs[size_t(i)].lire(requete, int(i) + 1, support), type.proprietes[indices[i]]));
            rangees.push_back(std::move(rangee));
        }
        if (pas != SQLITE_DONE)
            echecDeLecture();
    }
    const bool dejaTrie = trieParLeMagasin && !enMemoire && recherche.nombreDeMorceaux() == 1;
    if (!dejaTrie && (recherche.aDesTris() || enMemoire || recherche.nombreDeMorceaux() > 1))
        trier<Rangee>(
            rangees, recherche.tris, [&](const Rangee& r, qsizetype k) { return r.valeurs[demandees + k]; },
            [](const Rangee& r) { return r.ordre; });
    if (descripteur.limite && rangees.size() > *descripteur.limite)
        rangees.resize(std::max<qsizetype>(0, *descripteur.limite));
    QList<QList<QVariant>> resultat;
    resultat.reserve(rangees.size());
    for (auto& rangee : rangees) {
        rangee.valeurs.resize(demandees);
        resultat.push_back(std::move(rangee.valeurs));
    }
    return resultat;
}

void ModelContext::parcourirLesLignes(const DescriptionDeType& type, const QStringList& proprietes,
    const std::vector<qint64>& lignes, const std::function<bool(LigneLue&)>& visiteur)
{
    verifierLeFil();
    if (lignes.empty())
        return;
    QStringList colonnes{QStringLiteral("Z_PK")};
    std::vector<const DescriptionDePropriete*> decrites;
    std::vector<LecteurDeColonne> lecteurs;
    for (const auto& nom : proprietes) {
        const int index = type.indexDe(nom);
        if (index < 0)
            throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, 0,
                QStringLiteral("propriété inconnue de %1 : %2").arg(type.nom, nom));
        colonnes.push_back(type.proprietes[index].colonne());
        decrites.push_back(&type.proprietes[index]);
        lecteurs.emplace_back(type.proprietes[index]);
    }
    // A few rows are looked up by number; many are read in one walk down the table, passing over
    // the rows not asked for (cheaper than hundreds of lookups once they are a good part of it).
    const bool parNumero = lignes.size() <= size_t(RechercheCompilee::taillesDeMorceau);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(colonnes.join(QStringLiteral(", ")), type.table());
    if (parNumero)
        sql += QStringLiteral(" WHERE Z_PK IN (%1)").arg(marques(qsizetype(lignes.size())));
    sql += QStringLiteral(" ORDER BY Z_PK");
    auto requete = preparer(sql);
    if (parNumero)
        for (size_t i = 0; i < lignes.size(); ++i)
            sqlite3_bind_int64(requete, int(i) + 1, lignes[i]);
    LigneLue ligne(requete, lecteurs, std::move(decrites), conteneur->dossierDeSupport());
    auto voulue = lignes.cbegin();
    int pas;
    while ((pas = sqlite3_step(requete)) == SQLITE_ROW) {
        const qint64 numero = sqlite3_column_int64(requete, 0);
        while (voulue != lignes.cend() && *voulue < numero)
            ++voulue;
        if (voulue == lignes.cend())
            break;
        if (*voulue != numero)
            continue;
        ligne.suivante(numero);
        if (!visiteur(ligne))
            return;
    }
    if (pas != SQLITE_DONE && pas != SQLITE_ROW)
        echecDeLecture();
}

bool ModelContext::estEnregistre(const PersistentIdentifier& id) const
{
    verifierLeFil();
    return enregistres.contains(id);
}

std::shared_ptr<ModelRecord> ModelContext::model(const PersistentIdentifier& id)
{
    return models({id}).value(0);
}

QList<std::shared_ptr<ModelRecord>> ModelContext::lireLesLignes(
    const DescriptionDeType& type, const QList<qint64>& lignes, bool aEnregistrer)
{
    QList<std::shared_ptr<ModelRecord>> resultat;
    for (qsizetype debut = 0; debut < lignes.size(); debut += RechercheCompilee::taillesDeMorceau) {
        const auto morceau = complete(lignes.mid(debut, RechercheCompilee::taillesDeMorceau));
        auto requete = preparer(QStringLiteral("SELECT Z_PK, %1 FROM %2 WHERE Z_PK IN (%3)")
                                    .arg(type.disposition().colonnesChargees, type.table(), marques(morceau.size())));
        for (int i = 0; i < morceau.size(); ++i)
            sqlite3_bind_int64(requete, i + 1, morceau[i]);
        lire(type, requete, {}, resultat, aEnregistrer);
    }
    return resultat;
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
    for (const auto* type : std::as_const(types))
        resultat += lireLesLignes(*type, aLire[type]);
    return resultat;
}

QList<std::shared_ptr<ModelRecord>> ModelContext::models(
    const QList<PersistentIdentifier>& ids, const NotificationDeSauvegarde& sauvegarde)
{
    verifierLeFil();
    if (!sauvegarde.lus || sauvegarde.lus->isEmpty() || sauvegarde.validation <= seuilDesLus
        || !(sauvegarde.conteneur == conteneur->identite()))
        return models(ids);
    QHash<PersistentIdentifier, std::shared_ptr<ModelRecord>> lus;
    lus.reserve(sauvegarde.lus->size());
    for (const auto& record : *sauvegarde.lus)
        lus.insert(record->persistentModelID(), record);
    QList<std::shared_ptr<ModelRecord>> resultat;
    QList<PersistentIdentifier> aLire;
    enregistres.reserve(enregistres.size() + lus.size());
    for (const auto& id : ids) {
        if (auto present = enregistres.value(id)) {
            resultat.push_back(std::move(present));
            continue;
        }
        auto lu = lus.value(id);
        // Taken in once: a record another reader of the save took in is registered above.
        if (!lu || lu->contexte != nullptr || lu->etat != ModelRecord::Etat::detache) {
            aLire.push_back(id);
            continue;
        }
        lu->contexte = this;
        lu->etat = ModelRecord::Etat::persistant;
        enregistres.insert(id, lu);
        resultat.push_back(std::move(lu));
    }
    if (!aLire.isEmpty())
        resultat += models(aLire);
    return resultat;
}

void ModelContext::chargerLesDifferees(ModelRecord& record)
{
    verifierLeFil();
    const auto& type = record.description();
    auto requete = preparer(
        QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK = ?").arg(type.disposition().colonnesDifferees, type.table()));
    sqlite3_bind_int64(requete, 1, record.ligne);
    const int pas = sqlite3_step(requete);
    if (pas != SQLITE_ROW && pas != SQLITE_DONE) {
        conteneur->noterLEchec(sqlite3_extended_errcode(connexion.connexion()));
        // Read again at the next access; this one reads the values as empty.
        qWarning("Pictavo — lecture différée impossible : %s", qPrintable(message(connexion.connexion())));
        return;
    }
    ecrireLesDifferees(
        record, requete, 0, pas == SQLITE_ROW ? conteneur->dossierDeSupport() : std::optional<QString>());
}

void ModelContext::chargerLesDiffereesDe(const QList<ModelRecord*>& records)
{
    verifierLeFil();
    // The records still to read, by type in the order met, each by its row.
    QList<const DescriptionDeType*> types;
    QHash<const DescriptionDeType*, QHash<qint64, ModelRecord*>> aLire;
    for (ModelRecord* record : records) {
        if (record == nullptr || record->contexte != this || record->etat == ModelRecord::Etat::detache
            || record->ligne <= 0 || !record->differees.any())
            continue;
        const DescriptionDeType* type = &record->description();
        auto parType = aLire.find(type);
        if (parType == aLire.end()) {
            types.push_back(type);
            parType = aLire.insert(type, {});
        }
        parType->insert(record->ligne, record);
    }
    if (types.isEmpty())
        return;
    const QString support = conteneur->dossierDeSupport();
    try {
        for (const DescriptionDeType* type : std::as_const(types)) {
            QHash<qint64, ModelRecord*>& parLigne = aLire[type];
            // In the order of the table: one walk down its tree rather than a jump per row.
            QList<qint64> lignes = parLigne.keys();
            std::sort(lignes.begin(), lignes.end());
            for (qsizetype debut = 0; debut < lignes.size(); debut += RechercheCompilee::taillesDeMorceau) {
                const auto morceau = complete(lignes.mid(debut, RechercheCompilee::taillesDeMorceau));
                auto requete
                    = preparer(QStringLiteral("SELECT Z_PK, %1 FROM %2 WHERE Z_PK IN (%3)")
                                   .arg(type->disposition().colonnesDifferees, type->table(), marques(morceau.size())));
                for (int i = 0; i < morceau.size(); ++i)
                    sqlite3_bind_int64(requete, i + 1, morceau[i]);
                int pas = SQLITE_ROW;
                while ((pas = sqlite3_step(requete)) == SQLITE_ROW)
                    if (ModelRecord* record = parLigne.take(sqlite3_column_int64(requete, 0)))
                        ecrireLesDifferees(*record, requete, 1, support);
                if (pas != SQLITE_DONE) {
                    conteneur->noterLEchec(sqlite3_extended_errcode(connexion.connexion()));
                    throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, pas, message(connexion.connexion()));
                }
            }
            // Rows gone since the records were read: their values read as a row that is gone.
            for (ModelRecord* record : std::as_const(parLigne))
                ecrireLesDifferees(*record, nullptr, 0, std::nullopt);
        }
    } catch (const ErreurDeStockage& erreur) {
        // The records not reached read their values at their first access.
        qWarning("Pictavo — lecture différée impossible : %s", qPrintable(erreur.message));
    }
}

void ModelContext::ecrireLesDifferees(
    ModelRecord& record, sqlite3_stmt* requete, int premiere, const std::optional<QString>& support)
{
    const auto& type = record.description();
    const auto& disposition = type.disposition();
    for (size_t k = 0; k < disposition.differees.size(); ++k) {
        const int index = disposition.differees[k];
        if (!record.differees[size_t(index)])
            continue;
        const auto& propriete = type.proprietes[index];
        record.valeurs.ecrire(type, index,
            support ? ValeursSQLite::lire(requete, premiere + int(k), propriete, *support)
                    : (propriete.optionnel ? QVariant() : propriete.valeurParDefaut()));
    }
    record.differees.reset();
}

void ModelContext::save()
{
    verifierLeFil();
    terminerLaSauvegarde();
    if (!hasChanges())
        return;
    if (conteneur->estAbime())
        throw ErreurDeStockage(ErreurDeStockage::Genre::abimee, SQLITE_CORRUPT,
            QStringLiteral("enregistrement refusé : une partie du fichier ne se lit plus"));
    TransactionDeSauvegarde ecriture(connexion.connexion(), conteneur->dossierDeSupport());
    QList<std::shared_ptr<ModelRecord>> lus;
    std::unique_lock<std::mutex> tenue;
    quint64 validation = 0;
    try {
        ecriture.commencer();
        insererLesNouveaux(ecriture);
        ecrireLesModifies(ecriture);
        supprimerLesRetires(ecriture);
        if (!ecriture.disparus.isEmpty())
            throw ErreurDeStockage(ErreurDeStockage::Genre::disparu, 0,
                QStringLiteral("%1 enregistrement(s) supprimé(s) entre-temps par une autre tâche ; leurs modifications "
                               "sont abandonnées")
                    .arg(ecriture.disparus.size()));
        // The main thread takes the inserted records in as they are read here, on this thread.
        if (!principal)
            lus = lireLesInseres();
        tenue = conteneur->tenirLesValidations();
        ecriture.valider();
        validation = ++conteneur->validations;
    } catch (const ErreurDeStockage& erreur) {
        if (tenue.owns_lock())
            tenue.unlock();
        conteneur->noterLEchec(erreur.codeSQLite);
        ecriture.annuler();
        for (const auto& [record, temporaire] : std::as_const(ecriture.lignesAttribuees))
            record->ligne = temporaire;
        retirerLesDisparus(ecriture.disparus);
        throw;
    }
    conclure(ecriture, validation, std::move(lus), std::move(tenue));
}

QList<std::shared_ptr<ModelRecord>> ModelContext::lireLesInseres()
{
    QList<const DescriptionDeType*> types;
    QHash<const DescriptionDeType*, QList<qint64>> lignes;
    for (const auto& record : std::as_const(inseres)) {
        const DescriptionDeType* type = &record->description();
        if (!lignes.contains(type))
            types.push_back(type);
        lignes[type].push_back(record->ligne);
    }
    QList<std::shared_ptr<ModelRecord>> lus;
    try {
        for (const auto* type : std::as_const(types))
            lus += lireLesLignes(*type, lignes[type], false);
    } catch (const ErreurDeStockage&) {
        // The main context reads the rows itself.
        return {};
    }
    return lus;
}

void ModelContext::retirerLesDisparus(const QList<ModelRecord*>& disparus)
{
    for (ModelRecord* record : disparus) {
        const PersistentIdentifier id = record->persistentModelID();
        std::shared_ptr<ModelRecord> garde = enregistres.take(id);
        for (qsizetype i = 0; i < supprimes.size(); ++i)
            if (supprimes[i].get() == record) {
                if (!garde)
                    garde = supprimes[i];
                supprimes.removeAt(i);
                break;
            }
        modifies.remove(record);
        record->modifiees.reset();
        detacher(*record);
        flux->signalerSuppression(id);
    }
}

void ModelContext::insererLesNouveaux(TransactionDeSauvegarde& ecriture)
{
    // Rows take the numbers that follow the last one the store ever gave for their type, never a
    // number freed by a deletion: a context that still holds a deleted row cannot write into the
    // record that would otherwise take its number.
    struct Numerotation {
        QString sql;
        int entite = 0;
        qint64 derniere = 0;
        // Looked up once: every row binds each of its parameters again.
        sqlite3_stmt* requete = nullptr;
    };
    std::unordered_map<const DescriptionDeType*, Numerotation> parType;
    for (const auto& record : std::as_const(inseres)) {
        const auto& type = record->description();
        const int nombre = int(type.proprietes.size());
        Numerotation& numerotation = parType[&type];
        if (numerotation.sql.isEmpty()) {
            numerotation.sql = QStringLiteral("INSERT INTO %1 (Z_PK, Z_ENT, Z_OPT, %2) VALUES (%3)")
                                   .arg(type.table(), listeDeColonnes(type), marques(nombre + 3));
            numerotation.entite = int(conteneur->schema().types.indexOf(&type)) + 1;
            numerotation.derniere = ecriture.derniereLigneDonnee(type, numerotation.entite);
        }
        sqlite3_stmt* requete = numerotation.requete;
        if (requete == nullptr)
            requete = numerotation.requete = ecriture.requete(numerotation.sql);
        else
            sqlite3_reset(requete);
        sqlite3_bind_int64(requete, 1, numerotation.derniere + 1);
        sqlite3_bind_int(requete, 2, numerotation.entite);
        sqlite3_bind_int(requete, 3, 1);
        for (int i = 0; i < nombre; ++i) {
            const auto& propriete = type.proprietes[i];
            // A text or list held as it was read (a record remade from another's values) is written
            // back as it is, not decoded then encoded again.
            if (!propriete.stockageExterne && !record->differees[size_t(i)]) {
                if (const auto octets = record->valeurs.octetsStockes(i)) {
                    ValeursSQLite::lierStockee(requete, i + 4, propriete, *octets);
                    continue;
                }
            }
            ecriture.lier(requete, i + 4, propriete, record->brute(i));
        }
        ecriture.executer(requete);
        ecriture.lignesAttribuees.push_back({record.get(), record->ligne});
        record->ligne = ++numerotation.derniere;
    }
    for (const auto& [type, numerotation] : parType)
        ecriture.retenirLaDerniereLigne(*type, numerotation.entite, numerotation.derniere);
}

std::vector<ModelRecord*> ModelContext::modifiesDansLOrdreDesLignes() const
{
    std::vector<std::pair<std::pair<const DescriptionDeType*, qint64>, ModelRecord*>> parLigne;
    parLigne.reserve(size_t(modifies.size()));
    for (ModelRecord* record : modifies)
        parLigne.push_back({{&record->description(), record->ligne}, record});
    std::sort(parLigne.begin(), parLigne.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ModelRecord*> records;
    records.reserve(parLigne.size());
    for (const auto& [ligne, record] : parLigne)
        records.push_back(record);
    return records;
}

void ModelContext::ecrireLesModifies(TransactionDeSauvegarde& ecriture)
{
    for (ModelRecord* record : modifiesDansLOrdreDesLignes())
        if (record->etat == ModelRecord::Etat::persistant)
            ecrireUnModifie(ecriture, *record, record->modifiees);
}

void ModelContext::ecrireUnModifie(
    TransactionDeSauvegarde& ecriture, ModelRecord& record, const std::bitset<128>& proprietes)
{
    const auto& type = record.description();
    const int nombre = int(type.proprietes.size());
    auto miseAJour = std::find_if(ecriture.misesAJour.begin(), ecriture.misesAJour.end(),
        [&](const TransactionDeSauvegarde::MiseAJour& m) { return m.type == &type && m.proprietes == proprietes; });
    if (miseAJour == ecriture.misesAJour.end()) {
        QStringList affectations{QStringLiteral("Z_OPT = COALESCE(Z_OPT, 0) + 1")};
        for (int i = 0; i < nombre; ++i)
            if (proprietes[size_t(i)])
                affectations.push_back(type.proprietes[i].colonne() + QStringLiteral(" = ?"));
        miseAJour = ecriture.misesAJour.insert(ecriture.misesAJour.end(),
            {&type, proprietes,
                QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?")
                    .arg(type.table(), affectations.join(QStringLiteral(", ")))});
    }
    for (int i = 0; i < nombre; ++i)
        if (proprietes[size_t(i)] && type.proprietes[i].stockageExterne)
            ecriture.remplacerLeFichierDe(type, i, record.ligne);
    sqlite3_stmt* requete = ecriture.requete(miseAJour->sql);
    int position = 1;
    for (int i = 0; i < nombre; ++i)
        if (proprietes[size_t(i)])
            ecriture.lier(requete, position++, type.proprietes[i], record.brute(i));
    sqlite3_bind_int64(requete, position, record.ligne);
    if (!ecriture.changerUneLigne(requete))
        ecriture.disparus.push_back(&record);
}

void ModelContext::supprimerLesRetires(TransactionDeSauvegarde& ecriture)
{
    for (const auto& record : std::as_const(supprimes)) {
        const auto& type = record->description();
        // The record stays readable once detached.
        record->rendreAutonome();
        for (int i = 0; i < int(type.proprietes.size()); ++i)
            if (type.proprietes[i].stockageExterne)
                ecriture.remplacerLeFichierDe(type, i, record->ligne);
        sqlite3_stmt* requete = ecriture.requete(QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(type.table()));
        sqlite3_bind_int64(requete, 1, record->ligne);
        if (!ecriture.changerUneLigne(requete))
            ecriture.disparus.push_back(record.get());
    }
}

void ModelContext::conclure(TransactionDeSauvegarde& ecriture, quint64 validation,
    QList<std::shared_ptr<ModelRecord>> lus, std::unique_lock<std::mutex> tenue)
{
    NotificationDeSauvegarde notification = notificationDe(validation);
    if (!lus.isEmpty())
        notification.lus = std::make_shared<const QList<std::shared_ptr<ModelRecord>>>(std::move(lus));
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
        notification.modifies.push_back(record->persistentModelID());
        notification.proprietesModifiees.push_back(record->modifiees);
        record->modifiees.reset();
    }
    for (const auto& record : std::as_const(supprimes)) {
        notification.supprimes.push_back(record->persistentModelID());
        enregistres.remove(record->persistentModelID());
        detacher(*record);
    }
    // Rows this context deleted may be among the records that saves of other threads committed
    // before, read then, and not delivered yet.
    if (!supprimes.isEmpty())
        seuilDesLus = validation;
    inseres.clear();
    modifies.clear();
    supprimes.clear();
    ecriture.retirerLesFichiersLiberes();
    // A save on the container's thread is delivered at once, where an observer may save again:
    // the commits are let go first. A save of another thread is handed over first.
    if (fil == conteneur->fil)
        tenue.unlock();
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
    // A save writes only the properties it changed: only those are read again, unless every
    // identifier is stale.
    QList<PersistentIdentifier> aRelire = notification.modifies;
    if (notification.toutInvalide)
        aRelire = enregistres.keys();
    const auto aRelireDe = [&](qsizetype k) {
        return !notification.toutInvalide && k < notification.proprietesModifiees.size()
            ? notification.proprietesModifiees[k]
            : std::bitset<128>().set();
    };
    const QString support = conteneur->dossierDeSupport();

    // Every record takes all its stored values first; only then are the changes announced, so
    // that no observer sees a record half merged.
    struct Changement {
        std::shared_ptr<ModelRecord> record;
        std::vector<int> proprietes;
    };
    std::vector<Changement> changements;
    // A statement per type and set of properties to read again, which selects only their columns:
    // a save that changed one property of 500 photos reads that column of each row, not all of them.
    struct Lecture {
        const DescriptionDeType* type = nullptr;
        std::bitset<128> proprietes;
        std::vector<int> colonnes; // the property each column of the statement holds
        std::optional<RequetePreparee> requete;
    };
    std::vector<Lecture> lectures;
    const auto lectureDe = [&](const DescriptionDeType& type, std::bitset<128> proprietes) -> Lecture& {
        for (int i = int(type.proprietes.size()); i < 128; ++i)
            proprietes.reset(size_t(i));
        for (auto& lecture : lectures)
            if (lecture.type == &type && lecture.proprietes == proprietes)
                return lecture;
        Lecture& lecture = lectures.emplace_back(Lecture{&type, proprietes, {}, {}});
        for (int i = 0; i < int(type.proprietes.size()); ++i)
            if (proprietes[size_t(i)])
                lecture.colonnes.push_back(i);
        // With no property to read, the row is still looked up: it may be gone.
        const QString liste = lecture.colonnes.empty() ? QStringLiteral("Z_PK") : listeDeColonnes(type, proprietes);
        try {
            lecture.requete.emplace(
                preparer(QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK = ?").arg(liste, type.table())));
        } catch (const ErreurDeStockage&) {
            // Could not read them now: the records keep their values.
        }
        return lecture;
    };
    // One read transaction for all the rows: they come from one state of the store, and SQLite
    // keeps its page cache from one row to the next instead of starting over for each.
    attendreLaConnexion();
    LectureGroupee lecture(connexion.connexion());
    for (qsizetype k = 0; k < aRelire.size(); ++k) {
        const PersistentIdentifier& id = aRelire[k];
        auto record = enregistres.value(id);
        if (!record || record->etat != ModelRecord::Etat::persistant)
            continue;
        const auto& type = record->description();
        const Lecture& preparee = lectureDe(type, aRelireDe(k));
        if (!preparee.requete)
            continue;
        sqlite3_stmt* requete = *preparee.requete;
        sqlite3_reset(requete);
        sqlite3_bind_int64(requete, 1, id.ligne);
        const int pas = sqlite3_step(requete);
        if (pas != SQLITE_ROW && pas != SQLITE_DONE) {
            conteneur->noterLEchec(sqlite3_extended_errcode(connexion.connexion()));
            continue; // could not read it now: the record keeps its values
        }
        if (pas == SQLITE_DONE) {
            // The row is gone.
            enregistres.remove(id);
            modifies.remove(record.get());
            detacher(*record);
            retires.push_back(id);
            continue;
        }
        Changement changement{record, {}};
        const std::bitset<128> enEcriture = enCoursPour(*record);
        for (int colonne = 0; colonne < int(preparee.colonnes.size()); ++colonne) {
            const int i = preparee.colonnes[size_t(colonne)];
            // A pending change of this context wins, as one its save under way writes; a deferred
            // property not read yet will read the stored value when it is.
            if (record->modifiees[size_t(i)] || enEcriture[size_t(i)] || record->differees[size_t(i)])
                continue;
            QVariant stockee = ValeursSQLite::lire(requete, colonne, type.proprietes[i], support);
            if (stockee == record->valeurs.lire(type, i))
                continue;
            record->valeurs.ecrire(type, i, stockee);
            changement.proprietes.push_back(i);
        }
        if (!changement.proprietes.empty())
            changements.push_back(std::move(changement));
    }
    lectures.clear();
    // Ended before the observers run: one of them may save, and a write cannot start inside an
    // open read of an older state of the store.
    lecture.terminer();
    for (const auto& changement : changements)
        changement.record->observation.apresModifications(changement.proprietes);
    for (const auto& id : std::as_const(retires))
        flux->signalerSuppression(id);
    for (const auto& changement : changements)
        flux->signalerModifications(changement.record->persistentModelID(), changement.proprietes);
    if (!notification.inseres.isEmpty() || !notification.modifies.isEmpty() || !notification.supprimes.isEmpty()
        || notification.toutInvalide)
        flux->signalerChangement();
}
