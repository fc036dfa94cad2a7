// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// The replacement of a file whole by a new one built beside it, in the same folder (same volume):
// a hidden temporary file ".pictavo-ecriture-XXXXXX" is written, its writeback started at once,
// and achever() waits until it is on the disk, gives it the original's permissions and puts it in
// the original's place in one rename. The original is never touched before that rename; a crash
// leaves at most the temporary file, which DossiersDEcritureOublies sweeps at the next start.
// Destroying an unfinished replacement removes its temporary file. Each step returns 0 or the
// errno value of its failure. One thread at a time; the object may be handed to another thread
// to be finished there.
class RemplacementDeFichier {
public:
    // The prefix of every temporary file's name (six letters or digits follow).
    static constexpr QStringView prefixe = u".pictavo-ecriture-";

    explicit RemplacementDeFichier(QString original);
    ~RemplacementDeFichier();
    RemplacementDeFichier(const RemplacementDeFichier&) = delete;
    RemplacementDeFichier& operator=(const RemplacementDeFichier&) = delete;

    // Creates the temporary file; false with errno set when the folder refuses it.
    [[nodiscard]] bool creer();
    // Appends the bytes.
    [[nodiscard]] int ecrire(QByteArrayView octets);
    // Appends the bytes of the open file `source` from `debut` to its end, copied by the kernel
    // (copy_file_range, which may share the blocks) or, where it cannot, read and written.
    [[nodiscard]] int copierLaFin(int source, qint64 debut);
    // The same, done by synchroniser(), on whichever thread runs it: the replacement takes the
    // open file `source` and closes it (see cederLOriginal).
    void copierLaFinEnSynchronisant(int source, qint64 debut);
    // Starts the writeback of what was written, without waiting for it.
    void lancerLEcriture();
    // Makes the copy left to it, waits until the temporary file is on the disk and gives it the
    // original's permissions. The temporary file is removed on failure.
    [[nodiscard]] int synchroniser();
    // Renames the synchronised temporary file over the original; removed on failure.
    [[nodiscard]] int renommer();
    // Both.
    [[nodiscard]] int achever();
    // The original's file given to copierLaFinEnSynchronisant(), still open after the rename
    // (or -1), for the caller to close: the last close of a replaced file frees its pages and
    // blocks, work that can then be done off the caller's thread.
    [[nodiscard]] int cederLOriginal();

    [[nodiscard]] const QString& original() const { return original_; }
    [[nodiscard]] const QString& temporaire() const { return temporaire_; }

private:
    void abandonner();

    QString original_;
    QString temporaire_;
    int descripteur_ = -1;
    bool synchronise_ = false;
    int source_ = -1; // the file whose end synchroniser() copies
    qint64 debutDeLaSource_ = 0;
};
