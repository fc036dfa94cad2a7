// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

// The extensions of RAW camera files, in lower case ("dng", "cr2", "nef"...). Built on first use,
// then read without locks from any thread.
[[nodiscard]] const QSet<QString>& rawExtensions();
