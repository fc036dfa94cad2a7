// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class PhotoThumbnail;
class QColor;
class QImage;
class QPainter;
class QRectF;
class QWidget;

// Draws a photo's image into `cadre`, as the grid's cells and the inspector's header show it: the
// thumbnail backdrop (fondDeVignette), then the image stretched to fill the frame exactly, or,
// without an image, the symbol "questionmark.folder" for a photo whose file is missing, else
// "photo", at the size of the title-3 text, in the accent colour at 35 %. `vue` gives the
// appearance and the pixel ratio.
void dessinerLaVignette(QPainter& peintre, const QRectF& cadre, const PhotoThumbnail& vignette, const QWidget* vue);

// Fills `zone` with `couleur` as QPainter::fillRect does, pixel for pixel, in bands of at most 16
// rows of the device cut at whole rows: under a clip path (a cell's rounded frame), one fill of a tall rectangle
// is handed by the raster engine to threads of its own, whose start costs far more than such a
// fill; a band never is.
void remplirParBandes(QPainter& peintre, const QRectF& zone, const QColor& couleur);

// Draws `image` stretched into `cadre` as QPainter::drawImage does, pixel for pixel, in bands of
// at most 16 rows of the device under clips at whole pixels, for the same reason: a scaled image
// taller than a band is otherwise handed to the raster engine's threads, and on a busy machine the
// main thread waits for them to be scheduled.
void dessinerParBandes(QPainter& peintre, const QRectF& cadre, const QImage& image);
