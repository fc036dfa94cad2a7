// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem/SystemeDeFichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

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

bool sansPlace(const QString& chemin, qint64 octets)
{
    QString lieu = QFileInfo(chemin).absoluteFilePath();
    while (!lieu.isEmpty() && !existe(lieu) && lieu != QStringLiteral("/"))
        lieu = QFileInfo(lieu).path();
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(lieu).constData(), &volume) != 0)
        return false;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize) < octets;
}

bool nonInscriptible(const QString& chemin)
{
    QString lieu = QFileInfo(chemin).absoluteFilePath();
    while (!lieu.isEmpty() && !existe(lieu) && lieu != QStringLiteral("/"))
        lieu = QFileInfo(lieu).path();
    const QByteArray octets = QFile::encodeName(lieu);
    struct statvfs volume {};
    if (::statvfs(octets.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return true;
    if (::access(octets.constData(), W_OK) != 0)
        return true;
    const QFileInfo info(lieu);
    return !info.isDir() && ::access(QFile::encodeName(info.path()).constData(), W_OK) != 0;
}

} // namespace SystemeDeFichiers
