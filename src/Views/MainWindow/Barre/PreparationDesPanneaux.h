// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QObject;

// Makes ready, while the window is at rest after its start, what every file panel and button box
// reads the first time it is built: the database of file kinds and the kinds of the files of the
// folder the import panel opens in (on worker threads), and the style's standard icons, one per turn of the loop (their images are decoded on the main thread).
// The first import panel then opens without them. Stops when `contexte` is destroyed.
void preparerLesPanneaux(const QObject* contexte, int delaiMs = 1500);
