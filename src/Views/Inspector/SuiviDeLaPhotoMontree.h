// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

class EditionsDUnePhoto;
class Photo;
class QObject;

// Keeps a row of the single-photo inspector on the photo `editions` shows: runs `relire` now and
// after each change of what it read (a tracker owned by `rangee`, see SuiviContinu), and when
// another photo is shown, puts it in `photo` and follows it with a new tracker. Showing no photo
// keeps the last one. `photo` is a member of `rangee`; `editions` outlives the row.
void suivreLaPhotoMontree(
    QObject* rangee, EditionsDUnePhoto& editions, std::shared_ptr<Photo>& photo, const std::function<void()>& relire);
