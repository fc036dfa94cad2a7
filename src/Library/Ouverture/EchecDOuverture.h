// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Why the library's store file could not be opened at this start, for the main window's strip,
// with the user's text of it (in the interface's language).
struct EchecDOuverture {
    enum class Cause : std::uint8_t {
        illisible,     // damaged, not a library, or unreadable for a reason the program cannot mend
        lectureSeule,  // the file reads, but its disk or folder takes no writing
        lienSansCible, // the file is a symbolic link to nothing: a disk not plugged in, a library moved
        disquePlein,   // no room left on its disk
    };

    Cause cause = Cause::illisible;
    QString texte;

    friend bool operator==(const EchecDOuverture&, const EchecDOuverture&) = default;
};
