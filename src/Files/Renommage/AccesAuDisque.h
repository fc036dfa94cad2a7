// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Erreurs/ErreurSysteme.h"

#include <QString>

#include <optional>

// The questions the renaming asks the disk and the moves it makes. The real disk is reel(); tests
// give their own where the answer depends on permissions (the tests run as root, which may write
// everywhere) or where a move must fail.
class AccesAuDisque {
public:
    virtual ~AccesAuDisque() = default;

    [[nodiscard]] static const AccesAuDisque& reel();

    // Anything sits at the path, a dangling link included.
    [[nodiscard]] virtual bool existe(const QString& chemin) const;
    // The file carries the immutable attribute; false when it cannot be read.
    [[nodiscard]] virtual bool verrouille(const QString& chemin) const;
    // Entries may be created and removed in the folder by this process.
    [[nodiscard]] virtual bool dossierModifiable(const QString& dossier) const;
    // Renames without ever replacing an existing target; the failure when it did not.
    [[nodiscard]] virtual std::optional<ErreurSysteme> deplacer(
        const QString& source, const QString& destination) const;
};
