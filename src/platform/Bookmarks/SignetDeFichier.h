// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A bookmark of a file: enough to find the file again after it was moved or renamed near its old
// place. It records the path and the file's identity on its volume (device, inode, birth time
// when the file system keeps one) with its size and modification time.
//
// A file is recognised by its inode: with the same birth time when both sides know one (which
// also tells a new file that took over a freed inode from the old one), otherwise on the same
// device, or with the same size and modification time (a removable volume may come back under
// another device number).
struct SignetDeFichier {
    QString chemin;
    quint64 peripherique = 0;
    quint64 inode = 0;
    qint64 taille = 0;
    qint64 modifieLeNs = 0;       // nanoseconds since 1970
    std::optional<qint64> neLeNs; // birth time in nanoseconds since 1970, when known

    // The bookmark of the file at `chemin` as it is now (links are not followed); none when
    // nothing can be read there.
    [[nodiscard]] static std::optional<SignetDeFichier> creer(const QString& chemin);

    // The stored form (a few dozen bytes plus the path), and back. Bytes that are not a complete,
    // well-formed bookmark of this format give none.
    [[nodiscard]] QByteArray donnees() const;
    [[nodiscard]] static std::optional<SignetDeFichier> depuisDonnees(const QByteArray& octets);

    // Where the file is now: its recorded path when the file there is still the same one;
    // otherwise the first entry holding the same file found in the recorded folder, then in the
    // folders around it (the parent's and the grandparent's trees, a few levels deep, links not
    // followed, a bounded number of entries). None when it is not found.
    [[nodiscard]] std::optional<QString> resoudre() const;

    // Whether the entry at `chemin` (not following links) is this bookmark's file.
    [[nodiscard]] bool designe(const QString& chemin) const;

    friend bool operator==(const SignetDeFichier&, const SignetDeFichier&) = default;
};
