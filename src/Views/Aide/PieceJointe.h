// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The file joined to a message to the support: its name as the file system gives it and its
// whole content.
struct PieceJointe {
    QString nom;
    QByteArray donnees;
    friend bool operator==(const PieceJointe&, const PieceJointe&) = default;
};

// Why a chosen file was not joined: too large (the user is told), or unreadable (nothing is
// shown).
struct RefusDePiece {
    enum class Cas : std::uint8_t { tropLourde, illisible };
    Cas cas;
    // The warning of a file too large; empty for an unreadable one.
    [[nodiscard]] QString message() const;
};

namespace PiecesJointes {
// The most bytes an attachment holds (4 MB; exactly this many is accepted).
inline constexpr qint64 tailleMaximale = 4'194'304;

// Reads the regular file at `chemin`. Its size is tested before anything is read, and never more
// than tailleMaximale + 1 bytes are read (a file that grows meanwhile is refused all the same),
// so that a huge file neither holds the window nor fills the memory. A folder, a device, a pipe
// or a file that cannot be opened is unreadable.
[[nodiscard]] Resultat<PieceJointe, RefusDePiece> lire(const QString& chemin);
} // namespace PiecesJointes
