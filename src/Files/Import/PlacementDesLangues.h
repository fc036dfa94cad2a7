// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/ImageFileService.h"

class Photo;

// The last step of filling a photo from its file: the plain caption and title went to the English
// fields; this finds which language they are really in and moves them there, puts the right
// English text back, drops an English keyword list that is another language's, fills each
// language's empty title and caption from the file's per-language texts, and removes a text kept
// in both English and French. Changes the photo only; runs where its context lives.
void rangerLesLanguesImportees(const ImageFileService::FileFacts& faits, Photo& photo);
