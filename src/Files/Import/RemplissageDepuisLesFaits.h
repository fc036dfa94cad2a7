// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/ImageFileService.h"

#include <QString>


class Photo;

// Filling a photo record from the facts of its file (already normalised). The order of the steps
// is the precedence of the sources: technical facts, the standard IPTC and XMP fields, the
// application's own record (which wins over them), the file's plain title, then the placement of
// the texts into their languages. Every field is written through the photo's setters; nothing is
// saved. Runs where the photo's context lives.
void remplirDepuisLesFaits(const ImageFileService::FileFacts& faits, const QString& nomDuFichier, Photo& photo);

// The sentences "Editorial use only.", "Model released." and "Property released." at the start of
// the usage terms set their flags; what remains becomes the restrictions. Blank terms change nothing.
void appliquerLesTermesDUsage(const QString& termes, Photo& photo);
