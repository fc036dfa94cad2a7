// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ColonneDeLignes.h"

#include <QVBoxLayout>

QVBoxLayout* colonneDeLignes(QWidget* bloc, int espacement)
{
    auto* colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    bloc->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    colonne->setSpacing(espacement);
    return colonne;
}
