// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem/RemplacementDeFichier.h"

#include "platform/FileSystem/SystemeDeFichiers.h"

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


// Builds the new content in a temporary file and swaps it in with a rename. creer() opens the
// file, ecrire() and copierLaFin() append at its descriptor's position, synchroniser() flushes and
// closes it, and renommer() puts it in place, so the calls go in that order. They share the
// descriptors and the temporary name, which abandonner() releases when flushing or renaming fails,
// when creer() starts again and on destruction.
RemplacementDeFichier::RemplacementDeFichier(QString original) : original_(std::move(original)) {}

RemplacementDeFichier::~RemplacementDeFichier()
{
    abandonner();
}

// Each resource goes back to its empty value once released, so calling this again does nothing.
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
    // mkostemp() replaces the six X in place, so it needs a writable buffer, which then holds the
    // real name.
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
    return SystemeDeFichiers::toutEcrire(descripteur_, octets.data(), octets.size());
}

int RemplacementDeFichier::copierLaFin(int source, qint64 debut)
{
    if (descripteur_ < 0)
        return EBADF;
    return SystemeDeFichiers::copierLaFin(source, debut, descripteur_);
}

void RemplacementDeFichier::copierLaFinEnSynchronisant(int source, qint64 debut)
{
    // Only one source is held at a time: an earlier one is closed and will not be copied.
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
        // The copy lands after everything ecrire() has already appended, because both use the same
        // descriptor position.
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
        // Saved first, because the close and unlink in abandonner() may change errno.
        const int code = errno;
        abandonner();
        return code;
    }
    const int fermeture = ::close(descripteur_);
    const int codeDeFermeture = errno;
    // Linux frees the descriptor even when close() fails; closing it again could hit one that
    // another thread has just opened.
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
    // With the name cleared, the destructor has nothing to unlink.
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
