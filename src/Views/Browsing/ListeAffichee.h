// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

#include <memory>

class Photo;
namespace JustifiedRows {
struct Row;
}

// The photos the grid shows, in its order, and their identifiers (same order and length).
struct ListeAffichee {
    QList<std::shared_ptr<Photo>> photos;
    QList<QUuid> ids;
    // Where known, the position of each photo in `bibliotheque`, the library's list it was taken
    // from (same order and length as `photos`): two lists taken from the same library list compare
    // by positions rather than by identifiers.
    QList<qsizetype> positions;
    QList<std::shared_ptr<Photo>> bibliotheque;
    // Where known, the aspect ratio of each photo (Photo::aspectRatio, read at dimensionsGeneration
    // `generationDesAspects`) and the photos they were read for, in the list's order when it was
    // built: the grid lays out these photos without reading their aspects again (a list edited
    // since no longer has its photos there and is laid out as any other).
    QList<double> aspects;
    QList<const Photo*> photosDesAspects;
    int generationDesAspects = -1;
    // Where known, the aspect ratio of each photo of `bibliotheque` by position, read at the same
    // generation: a new order of this list's photos (a drop) finds their aspects there. Whatever
    // changes `bibliotheque` empties it.
    QList<double> aspectsParPosition;
    // For a large list, the room its rows are laid out in, its memory touched on the thread that
    // built the list (JustifiedRows::placeDesLignes): the first layout that takes it empties it.
    std::shared_ptr<QList<JustifiedRows::Row>> placeDesLignes;
};
