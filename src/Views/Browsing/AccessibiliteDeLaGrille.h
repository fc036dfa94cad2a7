// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class PhotoGridView;

// Makes the photo grid's viewport an accessible list with one image child per shown cell: its
// label the cell's descriptionAccessible, its value the cell's summary, selected when selected.
// Installs the factory once per process; the grid calls it when it is built.
void rendreLaGrilleAccessible(PhotoGridView& grille);
