// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keychain/FileDuTrousseau.h"

#include "platform/Threads/FileSerie.h"

using namespace Qt::StringLiterals;

// Creates the queue at first use behind a static pointer, so no destructor runs at exit.
FileSerie& fileDuTrousseau()
{
    static FileSerie* const file = new FileSerie(u"trousseau"_s);
    return *file;
}
