// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/RootView.h"

#include <QStringList>

#include <optional>

// What else an import set aside or left: files larger than any photo, files whose name could not
// be kept, and the candidates a stop left unread.
struct AutresEcartsDImport {
    QStringList tropGrands;
    QStringList sansNom;
    qsizetype laissesParLArret = 0;
};

// The banner that reports an import in the current interface language: the count of new photos
// as title; the duplicates sentence, then the unreadable sentence naming the first three files
// ("a, b, c…"; "、" in Chinese), joined by one space (by nothing in Chinese); an error banner
// exactly when a file was unreadable. Then the files too large to be photos and the files whose
// name could not be kept, each sentence naming its first three; then, for a stopped import, the
// number of files left. An import whose photos could not be saved says so instead, as an error
// banner: that the photos were not imported (or how many were, before the failure), then the
// library's problem (`probleme`, a full disk...).
[[nodiscard]] RootView::Banner banniereDImport(qsizetype importees, const QStringList& doublons,
    const QStringList& illisibles, const std::optional<QString>& probleme = std::nullopt,
    const AutresEcartsDImport& autres = {});
