// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/RootView.h"

#include <QStringList>

// The banner that reports an import in the current interface language: the count of new photos
// as title; the duplicates sentence, then the unreadable sentence naming the first three files
// ("a, b, c…"; "、" in Chinese), joined by one space (by nothing in Chinese); an error banner
// exactly when a file was unreadable.
[[nodiscard]] RootView::Banner banniereDImport(
    qsizetype importees, const QStringList& doublons, const QStringList& illisibles);
