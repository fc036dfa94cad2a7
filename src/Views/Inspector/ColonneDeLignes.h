// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QVBoxLayout;
class QWidget;

// The column of a block of inspector rows, made on `bloc`: no margin, `espacement` points between
// rows, and the block as high as its rows (the inspector's column scrolls, it does not stretch
// them).
QVBoxLayout* colonneDeLignes(QWidget* bloc, int espacement);
