// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Prepares Exiv2 once for the whole process: its XMP toolkit is initialised under a lock of ours
// and serialised by it afterwards (the one step of Exiv2 that is not reentrant). Every code path
// that opens a file with Exiv2 calls this first; later calls cost one atomic check. The prefixes
// of EspacesDeNomsXMP are bound here too, once, since the library's registry is process-wide, and
// the reading of ISO media files (CR3) is switched on.
void initialiserExiv2();
