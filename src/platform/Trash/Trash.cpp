// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Trash/Trash.h"

#include "platform/FileSystem/SystemeDeFichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

namespace Trash {

namespace {

// The ".trashinfo" record of an item lying in "<trash>/files/<name>": "<trash>/info/<name>.trashinfo".
QString recordDe(const QString& dansLaCorbeille)
{
    const QFileInfo element(dansLaCorbeille);
    const QDir files = element.dir();
    if (files.dirName() != QLatin1String("files"))
        return {};
    return QFileInfo(files.path()).path() + QStringLiteral("/info/") + element.fileName()
        + QStringLiteral(".trashinfo");
}

// The record's "Path=" escaped as in URLs, as file managers read it: every byte of the path but
// the unreserved ones and the "/" is written as "%XX". A name with a space, an accent, a "%", a
// line break or a tab would otherwise be restored under another name, or not at all (a line break
// written as it is ends the key). The path is the item's original one (absolute, or relative to
// the volume of a volume's Trash) and runs up to the record's last "DeletionDate=" line, which
// the Trash writes after it; one already escaped is left as it is.
void echapperLeChemin(const QString& record, const QString& origine)
{
    QFile lu(record);
    if (!lu.open(QIODevice::ReadOnly))
        return;
    const QByteArray texte = lu.readAll();
    lu.close();
    const QByteArray cle = "\nPath=";
    const qsizetype cleEnTete = texte.indexOf(cle);
    const qsizetype debut = cleEnTete < 0 ? -1 : cleEnTete + cle.size();
    const qsizetype fin = texte.lastIndexOf("\nDeletionDate=");
    if (debut < 0 || fin < debut)
        return;
    const QByteArray brut = texte.mid(debut, fin - debut);
    const QByteArray echappe = brut.toPercentEncoding("/");
    if (echappe == brut || !QFileInfo(origine).absoluteFilePath().endsWith(QFile::decodeName(brut)))
        return;
    QSaveFile ecrit(record);
    if (!ecrit.open(QIODevice::WriteOnly))
        return;
    ecrit.write(texte.left(debut) + echappe + texte.mid(fin));
    ecrit.commit();
}

} // namespace

MiseALaCorbeille mettre(const QString& chemin)
{
    // Qt makes the home trash with a plain mkdir in the data folder; when that folder does not
    // exist yet it goes on with no trash folder at all, relative to the current folder.
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!donnees.isEmpty())
        QDir().mkpath(donnees);

    QFile element(chemin);
    if (!element.moveToTrash())
        return {QString(), element.errorString()};
    // On success the file object names the item's new place.
    const QString place = element.fileName();
    const QString record = recordDe(place);
    if (QDir::isAbsolutePath(place) && !record.isEmpty() && existe(record)) {
        echapperLeChemin(record, chemin);
        return {place, QString()};
    }

    // Not a Trash: the item goes back where it was, and the stray record goes.
    if (SystemeDeFichiers::deplacerSansEcraser(place, chemin)) {
        if (!record.isEmpty()) {
            QFile::remove(record);
            QDir().rmdir(QFileInfo(record).path()); // only when left empty
        }
        QDir().rmdir(QFileInfo(place).path());
        return {QString(), QStringLiteral("no Trash folder could be made for this item")};
    }
    return {QString(), QStringLiteral("no Trash folder could be made for this item; it was left at ") + place};
}

Remise remettre(const QString& dansLaCorbeille, const QString& origine)
{
    if (!existe(dansLaCorbeille))
        return Remise::absenteDeLaCorbeille;
    if (existe(origine))
        return Remise::placePrise;
    if (!SystemeDeFichiers::deplacerSansEcraser(dansLaCorbeille, origine))
        return errno == EEXIST ? Remise::placePrise : Remise::impossible;
    const QString record = recordDe(dansLaCorbeille);
    if (!record.isEmpty())
        QFile::remove(record);
    return Remise::remise;
}

bool existe(const QString& chemin)
{
    return !chemin.isEmpty() && SystemeDeFichiers::existe(chemin);
}

} // namespace Trash
