// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem/SystemeDeFichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace SystemeDeFichiers {

bool existe(const QString& chemin)
{
    struct stat infos {};
    return ::lstat(QFile::encodeName(chemin).constData(), &infos) == 0;
}

bool estUnFichierOrdinaire(const QString& chemin)
{
    const int descripteur = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descripteur < 0)
        return false;
    struct stat infos {};
    const bool ordinaire = ::fstat(descripteur, &infos) == 0 && S_ISREG(infos.st_mode);
    ::close(descripteur);
    return ordinaire;
}

bool deplacerSansEcraser(const QString& source, const QString& destination)
{
    const QByteArray de = QFile::encodeName(source);
    const QByteArray vers = QFile::encodeName(destination);
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, vers.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // A hard link never replaces an existing name; folders cannot be linked and keep the error.
    if (::link(de.constData(), vers.constData()) != 0)
        return false;
    if (::unlink(de.constData()) == 0)
        return true;
    const int raison = errno;
    ::unlink(vers.constData());
    errno = raison;
    return false;
}

QString dossierDeLApplication()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pictavo");
}

namespace {
// The path itself when something sits there, else its nearest existing parent.
QString lieuExistant(const QString& chemin)
{
    QString lieu = QFileInfo(chemin).absoluteFilePath();
    while (!lieu.isEmpty() && !existe(lieu) && lieu != QStringLiteral("/"))
        lieu = QFileInfo(lieu).path();
    return lieu;
}
} // namespace

bool sansPlace(const QString& chemin, qint64 octets)
{
    const QString lieu = lieuExistant(chemin);
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(lieu).constData(), &volume) != 0)
        return false;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize) < octets;
}

bool nonInscriptible(const QString& chemin)
{
    const QString lieu = lieuExistant(chemin);
    const QByteArray octets = QFile::encodeName(lieu);
    struct statvfs volume {};
    if (::statvfs(octets.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return true;
    if (::access(octets.constData(), W_OK) != 0)
        return true;
    const QFileInfo info(lieu);
    return !info.isDir() && ::access(QFile::encodeName(info.path()).constData(), W_OK) != 0;
}

bool lienSansCible(const QString& chemin)
{
    const QByteArray octets = QFile::encodeName(chemin);
    struct stat infos {};
    if (::lstat(octets.constData(), &infos) != 0 || !S_ISLNK(infos.st_mode))
        return false;
    return ::stat(octets.constData(), &infos) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

QString volumeLePlusPlein(const QStringList& lieux)
{
    QString volume;
    qint64 moinsDePlace = 0;
    for (const QString& chemin : lieux) {
        if (chemin.isEmpty())
            continue;
        const QStorageInfo infos(lieuExistant(chemin));
        if (!infos.isValid())
            continue;
        const qint64 libres = infos.bytesAvailable();
        if (volume.isEmpty() || libres < moinsDePlace) {
            volume = infos.rootPath();
            moinsDePlace = libres;
        }
    }
    return volume;
}

} // namespace SystemeDeFichiers
