// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

struct LotRetenu;
class ModelContext;
class Photo;

// The photos of the closed held batch `lot` whose results are still awaited, as `contexte` holds
// them. Each photo of the batch's in-flight list that is no longer in the library is first given
// to `liberer`, which takes it off the list. None, with nothing given, when the batch is not closed
// or the library cannot be read.
[[nodiscard]] std::optional<QList<std::shared_ptr<Photo>>> photosEnVol(
    const LotRetenu& lot, ModelContext& contexte, const std::function<void(const QUuid&)>& liberer);
