// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/SeparerBarreEtContenu.h"

SeparerBarreEtContenu::SeparerBarreEtContenu(QWidget* parent) : QWidget(parent)
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
