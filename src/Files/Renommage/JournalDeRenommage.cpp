// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/JournalDeRenommage.h"

#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Store/IdentifiantEnMajuscules.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace JournalDeRenommage {

namespace {

// Turns a list of planned file moves into JSON and back, and writes it to disk under a name that
// can be recognised later. ecrire encodes the entries and picks a free name made from the prefix
// and suffix below; estUnJournal tests for the same two parts, so both must change together.
// decoder accepts what encoder produces and refuses a damaged document as a whole.
const QString prefixe = QStringLiteral("renommage-en-cours");
const QString suffixe = QStringLiteral(".json");

} // namespace

QByteArray encoder(const QList<RenameService::Entree>& entrees)
{
    QJsonArray lignes;
    for (const RenameService::Entree& entree : entrees) {
        lignes.push_back(QJsonObject{
            {QStringLiteral("photo"), identifiantEnMajuscules(entree.photo)},
            {QStringLiteral("origine"), entree.origine},
            {QStringLiteral("provisoire"), entree.provisoire},
            {QStringLiteral("cible"), entree.cible},
        });
    }
    return QJsonDocument(lignes).toJson(QJsonDocument::Compact);
}

std::optional<QList<RenameService::Entree>> decoder(const QByteArray& octets)
{
    QJsonParseError erreur{};
    const QJsonDocument document = QJsonDocument::fromJson(octets, &erreur);
    // An empty array is still a valid journal and gives an empty list, not none.
    if (erreur.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<RenameService::Entree> entrees;
    for (const QJsonValue& valeur : document.array()) {
        if (!valeur.isObject())
            return std::nullopt;
        const QJsonObject ligne = valeur.toObject();
        const QJsonValue photo = ligne.value(QStringLiteral("photo"));
        const QJsonValue origine = ligne.value(QStringLiteral("origine"));
        const QJsonValue provisoire = ligne.value(QStringLiteral("provisoire"));
        const QJsonValue cible = ligne.value(QStringLiteral("cible"));
        // A missing member reads as undefined, which is not a string, so this one test covers both
        // absence and a wrong type. One bad entry rejects the whole journal rather than giving a
        // partial list of moves.
        if (!photo.isString() || !origine.isString() || !provisoire.isString() || !cible.isString())
            return std::nullopt;
        const QUuid identifiant = QUuid::fromString(photo.toString());
        // fromString gives the null identifier for text it cannot parse.
        if (identifiant.isNull())
            return std::nullopt;
        entrees.push_back({identifiant, origine.toString(), provisoire.toString(), cible.toString()});
    }
    return entrees;
}

std::optional<QString> ecrire(const QString& dossier, const QList<RenameService::Entree>& entrees)
{
    QDir().mkpath(dossier);
    QString chemin = dossier + u'/' + prefixe + suffixe;
    // A journal already there may still list files waiting to be put back, so it is kept and the
    // new one takes a name with eight characters of a fresh identifier.
    if (SystemeDeFichiers::existe(chemin))
        chemin = dossier + u'/' + prefixe + u'-' + identifiantEnMajuscules(QUuid::createUuid()).left(8) + suffixe;
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return std::nullopt;
    const QByteArray octets = encoder(entrees);
    // QSaveFile puts the file under its final name only at commit, so a short write or a failed
    // commit leaves no half-written journal at this path.
    if (fichier.write(octets) != octets.size() || !fichier.commit())
        return std::nullopt;
    return chemin;
}

bool estUnJournal(const QString& nom)
{
    return nom.startsWith(prefixe) && nom.endsWith(suffixe);
}

} // namespace JournalDeRenommage
