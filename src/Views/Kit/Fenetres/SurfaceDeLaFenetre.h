// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The first paint of a large window writes every pixel of its surface (its backing store), memory
// the system has not handed to the process yet: each of its pages is faulted in on the main thread
// as the paint reaches it, the larger part of a cold first paint. `preparer` makes the surface of a
// top-level window at the window's present size, before it shows, and has a worker fault its pages
// in meanwhile and read one byte of each (their content untouched), so that the paint finds them
// there. The window stays hidden; the worker's pass ends before the window's first paint, a change
// of its native window's size or the end of either, whichever comes first, and never outlives the
// surface. When its size changes before its paint, Qt makes its surface again and the paint faults
// as before. Main thread.
namespace SurfaceDeLaFenetre {
void preparer(QWidget& fenetre);
} // namespace SurfaceDeLaFenetre
