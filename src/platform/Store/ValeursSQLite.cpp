// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ValeursSQLite.h"

#include "platform/Store/DonneesExternes.h"
#include "platform/Store/ValeursCompactes.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ValeursSQLite {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the reference date of stored times.
constexpr double ecartDeReference = 978307200.0;

// A stored date (seconds since the reference) as milliseconds since 1970, UTC.
qint64 millisecondesStockees(sqlite3_stmt* requete, int colonne)
{
    const double secondes = sqlite3_column_double(requete, colonne) + ecartDeReference;
    return qint64(std::llround(secondes * 1000.0));
}

constexpr char marqueEnLigne = 1;
constexpr char marqueReference = 2;

// Whether JSON writes `texte` as it is between its quotes: no quote, backslash or control character
// to escape, no surrogate (a pair, or a lone one that the JSON writer escapes).
bool sansEchappement(const QString& texte)
{
    return std::none_of(texte.cbegin(), texte.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == u'"' || u == u'\\' || QChar::isSurrogate(u);
    });
}

QByteArray encoderListe(const QStringList& liste)
{
    // The common case, plain keywords, written directly: the bytes QJsonDocument writes for them,
    // at a fraction of its cost (a batch edit of 10,000 photos writes tens of thousands of lists).
    if (std::all_of(liste.cbegin(), liste.cend(), sansEchappement)) {
        QByteArray json;
        json.reserve(2 + liste.size() * 16);
        json.append('[');
        for (qsizetype i = 0; i < liste.size(); ++i) {
            if (i > 0)
                json.append(',');
            json.append('"').append(liste[i].toUtf8()).append('"');
        }
        json.append(']');
        return json;
    }
    QJsonArray tableau;
    for (const auto& texte : liste)
        tableau.append(texte);
    return QJsonDocument(tableau).toJson(QJsonDocument::Compact);
}

// The common case, an array of plain strings without escapes, is read directly; anything else
// goes through the JSON parser.
QStringList decoderListe(const char* octets, int taille)
{
    QStringList liste;
    int i = 0;
    auto blancs = [&] {
        while (i < taille && (octets[i] == ' ' || octets[i] == '\n' || octets[i] == '\t' || octets[i] == '\r'))
            ++i;
    };
    bool simple = taille >= 2 && octets[0] == '[';
    i = 1;
    blancs();
    if (simple && i < taille && octets[i] == ']')
        return liste;
    while (simple && i < taille) {
        if (octets[i] != '"') {
            simple = false;
            break;
        }
        const int debut = ++i;
        while (i < taille && octets[i] != '"' && octets[i] != '\\')
            ++i;
        if (i >= taille || octets[i] != '"') {
            simple = false;
            break;
        }
        liste.push_back(QString::fromUtf8(octets + debut, i - debut));
        ++i;
        blancs();
        if (i < taille && octets[i] == ',') {
            ++i;
            blancs();
            continue;
        }
        if (i < taille && octets[i] == ']') {
            ++i;
            blancs();
            if (i == taille)
                return liste;
        }
        simple = false;
    }
    liste.clear();
    const auto document = QJsonDocument::fromJson(QByteArray::fromRawData(octets, taille));
    const auto tableau = document.array();
    liste.reserve(tableau.size());
    for (const auto& element : tableau)
        liste.push_back(element.toString());
    return liste;
}

} // namespace

QString typeDeColonne(GenreDePropriete genre)
{
    switch (genre) {
    case GenreDePropriete::uuid:
    case GenreDePropriete::donnees:
    case GenreDePropriete::listeDeTextes: return QStringLiteral("BLOB");
    case GenreDePropriete::texte: return QStringLiteral("VARCHAR");
    case GenreDePropriete::booleen:
    case GenreDePropriete::entier: return QStringLiteral("INTEGER");
    case GenreDePropriete::reel: return QStringLiteral("FLOAT");
    case GenreDePropriete::date: return QStringLiteral("TIMESTAMP");
    }
    return QStringLiteral("BLOB");
}

int lier(sqlite3_stmt* requete, int position, const DescriptionDePropriete& propriete, const QVariant& valeur)
{
    if (!valeur.isValid())
        return sqlite3_bind_null(requete, position);
    switch (propriete.genre) {
    case GenreDePropriete::uuid: {
        const QByteArray octets = valeur.toUuid().toRfc4122();
        return sqlite3_bind_blob(requete, position, octets.constData(), int(octets.size()), SQLITE_TRANSIENT);
    }
    case GenreDePropriete::texte: {
        const QByteArray utf8 = valeur.toString().toUtf8();
        return sqlite3_bind_text(requete, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    case GenreDePropriete::booleen: return sqlite3_bind_int(requete, position, valeur.toBool() ? 1 : 0);
    case GenreDePropriete::entier: return sqlite3_bind_int64(requete, position, valeur.toLongLong());
    case GenreDePropriete::reel: return sqlite3_bind_double(requete, position, valeur.toDouble());
    case GenreDePropriete::date: {
        const double secondes = double(valeur.toDateTime().toMSecsSinceEpoch()) / 1000.0 - ecartDeReference;
        return sqlite3_bind_double(requete, position, secondes);
    }
    case GenreDePropriete::donnees: {
        const QByteArray octets = valeur.toByteArray();
        return sqlite3_bind_blob(requete, position, octets.constData(), int(octets.size()), SQLITE_TRANSIENT);
    }
    case GenreDePropriete::listeDeTextes: {
        const QByteArray json = encoderListe(valeur.toStringList());
        return sqlite3_bind_text(requete, position, json.constData(), int(json.size()), SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

int lierStockee(sqlite3_stmt* requete, int position, const DescriptionDePropriete& propriete, QByteArrayView octets)
{
    Q_ASSERT(!propriete.stockageExterne);
    if (propriete.genre == GenreDePropriete::donnees)
        return sqlite3_bind_blob(requete, position, octets.data(), int(octets.size()), SQLITE_TRANSIENT);
    return sqlite3_bind_text(requete, position, octets.data(), int(octets.size()), SQLITE_TRANSIENT);
}

QVariant lire(
    sqlite3_stmt* requete, int colonne, const DescriptionDePropriete& propriete, const QString& dossierDeSupport)
{
    if (sqlite3_column_type(requete, colonne) == SQLITE_NULL)
        return propriete.optionnel ? QVariant() : propriete.valeurParDefaut();
    switch (propriete.genre) {
    case GenreDePropriete::uuid: {
        const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, colonne));
        const int taille = sqlite3_column_bytes(requete, colonne);
        if (taille != 16)
            return propriete.optionnel ? QVariant() : propriete.valeurParDefaut();
        return QUuid::fromRfc4122(QByteArrayView(octets, taille));
    }
    case GenreDePropriete::texte: {
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, colonne));
        const int taille = sqlite3_column_bytes(requete, colonne);
        return taille == 0 ? QString() : QString::fromUtf8(texte, taille);
    }
    case GenreDePropriete::booleen: return sqlite3_column_int64(requete, colonne) != 0;
    case GenreDePropriete::entier: return qint64(sqlite3_column_int64(requete, colonne));
    case GenreDePropriete::reel: return sqlite3_column_double(requete, colonne);
    case GenreDePropriete::date:
        return QDateTime::fromMSecsSinceEpoch(millisecondesStockees(requete, colonne), Qt::UTC);
    case GenreDePropriete::donnees: {
        const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, colonne));
        const int taille = sqlite3_column_bytes(requete, colonne);
        if (!propriete.stockageExterne)
            return QByteArray(octets, taille);
        if (taille == 0)
            return QByteArray();
        if (octets[0] == marqueReference) {
            const QString nom = nomDeFichierReference(QByteArray(octets, taille));
            if (nom.isEmpty() || dossierDeSupport.isEmpty())
                return propriete.optionnel ? QVariant() : QVariant(QByteArray());
            return QVariant::fromValue(DonneesExternes{dossierDeSupport + QStringLiteral("/_EXTERNAL_DATA/") + nom});
        }
        if (octets[0] == marqueEnLigne)
            return QByteArray(octets + 1, taille - 1);
        return QByteArray(octets, taille);
    }
    case GenreDePropriete::listeDeTextes: {
        const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, colonne));
        const int taille = sqlite3_column_bytes(requete, colonne);
        if (taille <= 2)
            return QStringList();
        return decoderListe(octets, taille);
    }
    }
    return {};
}

bool lireScalaire(
    sqlite3_stmt* requete, int colonne, const DescriptionDeType& type, int index, ValeursCompactes& valeurs)
{
    if (sqlite3_column_type(requete, colonne) == SQLITE_NULL)
        return false;
    const auto poser = [&](const auto& valeur) {
        valeurs.preparerScalaire(type, index, &valeur);
        return true;
    };
    switch (type.proprietes[index].genre) {
    case GenreDePropriete::uuid: {
        const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, colonne));
        if (sqlite3_column_bytes(requete, colonne) != 16)
            return false;
        return poser(QUuid::fromRfc4122(QByteArrayView(octets, 16)));
    }
    case GenreDePropriete::booleen: return poser(sqlite3_column_int64(requete, colonne) != 0);
    case GenreDePropriete::entier: return poser(qint64(sqlite3_column_int64(requete, colonne)));
    case GenreDePropriete::reel: return poser(sqlite3_column_double(requete, colonne));
    case GenreDePropriete::date: return poser(millisecondesStockees(requete, colonne));
    default: return false;
    }
}

QStringList decoderListe(const QByteArray& json)
{
    if (json.size() <= 2)
        return {};
    return decoderListe(json.constData(), int(json.size()));
}

QVariant resoudre(const QVariant& valeur, const DescriptionDePropriete& propriete)
{
    if (valeur.metaType() != QMetaType::fromType<DonneesExternes>())
        return valeur;
    QFile fichier(valeur.value<DonneesExternes>().chemin);
    if (fichier.open(QIODevice::ReadOnly))
        return fichier.readAll();
    return propriete.optionnel ? QVariant() : QVariant(QByteArray());
}

QVariant LecteurDeColonne::lire(sqlite3_stmt* requete, int colonne, const QString& dossierDeSupport)
{
    const bool partageable = propriete->genre == GenreDePropriete::texte
        || propriete->genre == GenreDePropriete::listeDeTextes
        || (propriete->genre == GenreDePropriete::donnees && !propriete->stockageExterne);
    // Past 64 rows, a column whose values mostly differ is read plainly.
    if (!partageable || (lus >= 64 && differents * 4 > lus * 3))
        return lireUneFois(requete, colonne, dossierDeSupport);
    ++lus;
    const bool nul = sqlite3_column_type(requete, colonne) == SQLITE_NULL;
    const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, colonne));
    const int taille = sqlite3_column_bytes(requete, colonne);
    if (connu && !nul && valeur.isValid() && brut.size() == taille
        && (taille == 0 || std::memcmp(brut.constData(), octets, size_t(taille)) == 0))
        return valeur;
    ++differents;
    // Copied before the value is decoded: reading the column again as another type (a damaged row
    // holds a number where a text belongs) frees the bytes `octets` points to.
    brut = nul ? QByteArray() : QByteArray(octets, taille);
    connu = !nul;
    if (formeStockee && !nul && propriete->genre == GenreDePropriete::texte)
        // The stored form shares the bytes just kept.
        valeur = taille == 0 ? QVariant(QString()) : QVariant(brut);
    else if (formeStockee && !nul && propriete->genre == GenreDePropriete::listeDeTextes)
        valeur = taille <= 2 ? QVariant(QStringList()) : QVariant(brut);
    else
        valeur = lireUneFois(requete, colonne, dossierDeSupport);
    return valeur;
}

LecteurDeColonne::LecteurDeColonne(const DescriptionDePropriete& propriete, bool formeStockee)
    : propriete(&propriete), formeStockee(formeStockee), nulDonneUneValeur(false)
{
    if (!propriete.optionnel) {
        const QVariant defaut = propriete.valeurParDefaut();
        switch (propriete.genre) {
        case GenreDePropriete::texte: nulDonneUneValeur = !defaut.toString().isEmpty(); break;
        case GenreDePropriete::donnees: nulDonneUneValeur = !defaut.toByteArray().isEmpty(); break;
        case GenreDePropriete::listeDeTextes: nulDonneUneValeur = !defaut.toStringList().isEmpty(); break;
        default: break;
        }
    }
}

QVariant LecteurDeColonne::lireUneFois(sqlite3_stmt* requete, int colonne, const QString& dossierDeSupport) const
{
    if (!formeStockee || sqlite3_column_type(requete, colonne) == SQLITE_NULL)
        return ValeursSQLite::lire(requete, colonne, *propriete, dossierDeSupport);
    switch (propriete->genre) {
    case GenreDePropriete::texte: {
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, colonne));
        const int taille = sqlite3_column_bytes(requete, colonne);
        return taille == 0 ? QVariant(QString()) : QVariant(QByteArray(texte, taille));
    }
    case GenreDePropriete::listeDeTextes: {
        const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, colonne));
        const int taille = sqlite3_column_bytes(requete, colonne);
        return taille <= 2 ? QVariant(QStringList()) : QVariant(QByteArray(octets, taille));
    }
    default: return ValeursSQLite::lire(requete, colonne, *propriete, dossierDeSupport);
    }
}

bool LecteurDeColonne::donneUneValeurVariable(sqlite3_stmt* requete, int colonne) const
{
    switch (propriete->genre) {
    case GenreDePropriete::texte:
    case GenreDePropriete::donnees:
    case GenreDePropriete::listeDeTextes: break;
    default: return false;
    }
    // "[]" is an empty list; NULL has no bytes.
    if (sqlite3_column_bytes(requete, colonne) > (propriete->genre == GenreDePropriete::listeDeTextes ? 2 : 0))
        return true;
    return nulDonneUneValeur && sqlite3_column_type(requete, colonne) == SQLITE_NULL;
}

QByteArray enLigne(const QByteArray& octets)
{
    return marqueEnLigne + octets;
}

QByteArray reference(const QString& nomDeFichier)
{
    return marqueReference + nomDeFichier.toUtf8();
}

QString nomDeFichierReference(const QByteArray& colonne)
{
    if (colonne.size() < 2 || colonne[0] != marqueReference)
        return {};
    const QString nom = QString::fromUtf8(colonne.mid(1));
    // A name from the file must stay inside the support folder.
    if (nom.contains(QLatin1Char('/')) || nom.startsWith(QLatin1Char('.')))
        return {};
    return nom;
}

QString message(sqlite3* connexion)
{
    return QString::fromUtf8(sqlite3_errmsg(connexion));
}

int executer(sqlite3* connexion, const char* sql)
{
    return sqlite3_exec(connexion, sql, nullptr, nullptr, nullptr);
}

Requete::Requete(sqlite3* connexion, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    code = sqlite3_prepare_v2(connexion, utf8.constData(), int(utf8.size()), &requete, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(requete);
        requete = nullptr;
    }
}

Requete::~Requete()
{
    sqlite3_finalize(requete);
}

} // namespace ValeursSQLite
