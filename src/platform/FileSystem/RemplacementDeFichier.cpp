// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem/RemplacementDeFichier.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Writes the whole span, through interrupted and partial writes.
bool toutEcrire(int descripteur, const char* donnees, qint64 taille)
{
    while (taille > 0) {
        const ssize_t ecrits = ::write(descripteur, donnees, size_t(taille));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0) {
            if (ecrits == 0)
                errno = EIO;
            return false;
        }
        donnees += ecrits;
        taille -= ecrits;
    }
    return true;
}

// The copy by reading and writing, from the current positions of both files.
bool copierParTampon(int source, int destination, off_t debut)
{
    constexpr size_t tailleDuTampon = 1 << 20;
    std::unique_ptr<char[]> tampon(new char[tailleDuTampon]);
    while (true) {
        const ssize_t lus = ::pread(source, tampon.get(), tailleDuTampon, debut);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return false;
        if (lus == 0)
            return true;
        if (!toutEcrire(destination, tampon.get(), lus))
            return false;
        debut += lus;
    }
}

} // namespace

RemplacementDeFichier::RemplacementDeFichier(QString original) : original_(std::move(original)) {}

RemplacementDeFichier::~RemplacementDeFichier()
{
    abandonner();
}

void RemplacementDeFichier::abandonner()
{
    if (source_ >= 0) {
        ::close(source_);
        source_ = -1;
    }
    if (descripteur_ >= 0) {
        ::close(descripteur_);
        descripteur_ = -1;
    }
    if (!temporaire_.isEmpty()) {
        ::unlink(QFile::encodeName(temporaire_).constData());
        temporaire_.clear();
    }
}

bool RemplacementDeFichier::creer()
{
    abandonner();
    const QString modele = QFileInfo(original_).absolutePath() + u'/' + prefixe + u"XXXXXX"_s;
    QByteArray nom = QFile::encodeName(modele);
    const int descripteur = ::mkostemp(nom.data(), O_CLOEXEC);
    if (descripteur < 0)
        return false;
    descripteur_ = descripteur;
    temporaire_ = QFile::decodeName(nom);
    return true;
}

int RemplacementDeFichier::ecrire(QByteArrayView octets)
{
    if (descripteur_ < 0)
        return EBADF;
    if (!toutEcrire(descripteur_, octets.data(), octets.size()))
        return errno;
    return 0;
}

int RemplacementDeFichier::copierLaFin(int source, qint64 debut)
{
    if (descripteur_ < 0)
        return EBADF;
    off_t position = off_t(debut);
    while (true) {
        const ssize_t copies = ::copy_file_range(source, &position, descripteur_, nullptr, size_t(1) << 30, 0);
        if (copies > 0)
            continue;
        if (copies == 0)
            return 0;
        if (errno == EINTR)
            continue;
        // No copy between these files in the kernel (another volume, an old kernel, a file
        // system without it): the rest goes through a buffer.
        if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) {
            if (copierParTampon(source, descripteur_, position))
                return 0;
        }
        return errno;
    }
}

void RemplacementDeFichier::copierLaFinEnSynchronisant(int source, qint64 debut)
{
    if (source_ >= 0)
        ::close(source_);
    source_ = source;
    debutDeLaSource_ = debut;
}

void RemplacementDeFichier::lancerLEcriture()
{
    if (descripteur_ >= 0)
        (void)::sync_file_range(descripteur_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int RemplacementDeFichier::synchroniser()
{
    if (descripteur_ < 0)
        return EBADF;
    if (source_ >= 0) {
        if (const int erreur = copierLaFin(source_, debutDeLaSource_)) {
            abandonner();
            return erreur;
        }
    }
    const QByteArray original = QFile::encodeName(original_);
    struct stat etat {};
    // The rename that follows must never put an unwritten file in the original's place.
    if (::fdatasync(descripteur_) != 0 || ::stat(original.constData(), &etat) != 0
        || ::fchmod(descripteur_, etat.st_mode & 07777) != 0) {
        const int code = errno;
        abandonner();
        return code;
    }
    const int fermeture = ::close(descripteur_);
    const int codeDeFermeture = errno;
    descripteur_ = -1;
    if (fermeture != 0 && codeDeFermeture != EINTR) {
        abandonner();
        return codeDeFermeture;
    }
    synchronise_ = true;
    return 0;
}

int RemplacementDeFichier::renommer()
{
    if (!synchronise_ || temporaire_.isEmpty())
        return EBADF;
    if (std::rename(QFile::encodeName(temporaire_).constData(), QFile::encodeName(original_).constData()) != 0) {
        const int code = errno;
        abandonner();
        return code;
    }
    temporaire_.clear();
    return 0;
}

int RemplacementDeFichier::cederLOriginal()
{
    return std::exchange(source_, -1);
}

int RemplacementDeFichier::achever()
{
    if (const int erreur = synchroniser())
        return erreur;
    return renommer();
}
