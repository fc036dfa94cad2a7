// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lays out at once every widget whose layout is waiting for the event loop. A widget whose
// constraints change (a group's content at the end of its opening, a field grown) only asks for a
// new layout: it takes its place one turn of the loop per level of nesting later, so that a test
// that clicks right after an animation ends may click a field still at an earlier height (a field
// of no height takes no click). Each pass delivers the layout requests waiting; the passes stop at
// the first one that finds none, when every widget is where the user would see it.
void appliquerLesMisesEnPageEnAttente();
