// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/AccrocheFenetre.h"

AccrocheFenetre::AccrocheFenetre(QuandAccrochee quandAccrochee, QWidget* parent)
    : QWidget(parent), quandAccrochee(std::move(quandAccrochee))
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AccrocheFenetre::setQuandAccrochee(QuandAccrochee nouvelle)
{
    quandAccrochee = std::move(nouvelle);
}

void AccrocheFenetre::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    QWidget* hote = window();
    if (hote == fenetre)
        return;
    fenetre = hote;
    if (quandAccrochee)
        quandAccrochee(hote);
}
