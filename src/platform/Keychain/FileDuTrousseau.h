// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class FileSerie;

// The keychain's serial queue. A call to the Secret Service may wait for as long as the desktop's
// prompt stays open (the keyring created or unlocked at a first write) or the service stalls: the
// calls of the main thread's tasks run there and are awaited, one at a time in the order they were
// queued, so that a deletion never overtakes the write it follows. Never destroyed: a call blocked
// on a prompt does not hold the program's exit.
[[nodiscard]] FileSerie& fileDuTrousseau();
