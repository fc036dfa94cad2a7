// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Where the export sheet puts the metadata: into the photo files, into copies in a folder, or
// into copies sent to a server.
enum class DestinationDEcriture : std::uint8_t { originaux, copies, serveur };

// The two pages of the export sheet: the export page, and the servers sheet shown in its place.
enum class PageDEcriture : std::uint8_t { export_, serveurs };
