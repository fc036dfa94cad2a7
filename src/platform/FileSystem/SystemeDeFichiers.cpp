// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem/SystemeDeFichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The copy by reading and writing, from `debut` of the source and the destination's position.
int copierParTampon(int source, int destination, off_t debut)
{
    // A buffer of 1 MiB, kept on the heap rather than on the stack.
    constexpr size_t tailleDuTampon = 1 << 20;
    std::unique_ptr<char[]> tampon(new char[tailleDuTampon]);
    while (true) {
        // pread() takes its offset from `debut` and leaves the source's own position alone, so
        // `debut` must advance by hand after each block is written.
        const ssize_t lus = ::pread(source, tampon.get(), tailleDuTampon, debut);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return errno;
        if (lus == 0)
            return 0;
        if (const int erreur = SystemeDeFichiers::toutEcrire(destination, tampon.get(), lus))
            return erreur;
        debut += lus;
    }
}

} // namespace

namespace SystemeDeFichiers {

int toutEcrire(int descripteur, const char* donnees, qint64 taille)
{
    while (taille > 0) {
        // write() may take only part of the data: if it accepts 4 bytes of 10, the loop goes on
        // from the fifth with 6 left.
        const ssize_t ecrits = ::write(descripteur, donnees, size_t(taille));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits < 0)
            return errno;
        // A zero return sets no errno and could repeat for ever, so it is turned into an error.
        if (ecrits == 0)
            return EIO;
        donnees += ecrits;
        taille -= ecrits;
    }
    return 0;
}

int copierLaFin(int source, qint64 debut, int destination)
{
    off_t position = off_t(debut);
    while (true) {
        // The kernel advances `position` by what it copied, so the buffered fallback resumes
        // exactly where this stopped. The null offset makes the destination's own position serve
        // and move, which is what appends the bytes. Each call asks for at most 1 GiB; the loop
        // covers longer files.
        const ssize_t copies = ::copy_file_range(source, &position, destination, nullptr, size_t(1) << 30, 0);
        if (copies > 0)
            continue;
        // Zero means the end of the source, which is also the answer when `debut` is already
        // there.
        if (copies == 0)
            return 0;
        if (errno == EINTR)
            continue;
        // No copy between these files in the kernel (another volume, an old kernel, a file
        // system without it): the rest goes through a buffer.
        if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)
            return copierParTampon(source, destination, position);
        return errno;
    }
}

int copier(const QString& source, const QString& destination)
{
    const int lecteur = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (lecteur < 0)
        return errno;
    struct stat infos {};
    if (::fstat(lecteur, &infos) != 0) {
        // Kept before close(), which may overwrite errno.
        const int erreur = errno;
        ::close(lecteur);
        return erreur;
    }
    const QByteArray cible = QFile::encodeName(destination);
    const int ecrivain = ::open(cible.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, infos.st_mode & 0777);
    if (ecrivain < 0) {
        const int erreur = errno;
        ::close(lecteur);
        return erreur;
    }
    int erreur = copierLaFin(lecteur, 0, ecrivain);
    ::close(lecteur);
    // close() can report a write error that was delayed until then, so its result counts, but an
    // earlier copy error takes precedence.
    if (::close(ecrivain) != 0 && erreur == 0 && errno != EINTR)
        erreur = errno;
    if (erreur != 0)
        ::unlink(cible.constData());
    return erreur;
}

bool existe(const QString& chemin)
{
    // lstat() examines a link itself, so the target does not matter.
    struct stat infos {};
    return ::lstat(QFile::encodeName(chemin).constData(), &infos) == 0;
}

bool estUnFichierOrdinaire(const QString& chemin)
{
    const int descripteur = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descripteur < 0)
        return false;
    struct stat infos {};
    // The check is made on the opened descriptor, so it concerns the very file that was opened,
    // even if the path is renamed meanwhile.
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
    // Only EINVAL leads to the link route; any other failure, a taken name included, returns with
    // errno as the rename left it.
    if (errno != EINVAL)
        return false;
    // A hard link never replaces an existing name; folders cannot be linked and keep the error.
    if (::link(de.constData(), vers.constData()) != 0)
        return false;
    // Both names exist until this succeeds. If the old one cannot be removed, the new one is
    // withdrawn so that the file keeps its original name only.
    if (::unlink(de.constData()) == 0)
        return true;
    const int raison = errno;
    ::unlink(vers.constData());
    // The second unlink() may have changed errno, and the caller reads the reason there.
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
    // Starting from an absolute path lets the climb end at the root: for /a/b/c where only /a
    // exists, it tries /a/b/c, then /a/b, and returns /a.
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
    // A volume that cannot be queried is not reported as full.
    if (::statvfs(QFile::encodeName(lieu).constData(), &volume) != 0)
        return false;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 10 blocks of 4096
    // bytes give 40960, so asking for 40960 answers false and 40961 true.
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
    // For a file, write access to its parent folder is tested as well; a folder has already been
    // tested itself.
    return !info.isDir() && ::access(QFile::encodeName(info.path()).constData(), W_OK) != 0;
}

bool lienSansCible(const QString& chemin)
{
    const QByteArray octets = QFile::encodeName(chemin);
    struct stat infos {};
    // lstat() establishes that the path is a link; the stat() below then follows the whole chain.
    if (::lstat(octets.constData(), &infos) != 0 || !S_ISLNK(infos.st_mode))
        return false;
    // Only these two errors show that the target is missing. Others, such as a refused access,
    // leave the question open and give false.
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
        // An empty `volume` means that nothing has been kept yet, so the first valid volume is
        // taken whatever its free space. The strict comparison keeps the earlier one on a tie:
        // with 5, 2 and 2 GB free, the second wins.
        if (volume.isEmpty() || libres < moinsDePlace) {
            volume = infos.rootPath();
            moinsDePlace = libres;
        }
    }
    return volume;
}

} // namespace SystemeDeFichiers
