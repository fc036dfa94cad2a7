// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/TouchesDeFenetre.h"

#include <QCoreApplication>
#include <QDialog>
#include <QShortcut>

namespace TouchesDeFenetre {

void pourUneFeuille(QDialog* feuille)
{
    auto* fermeture = new QShortcut(fermer, feuille);
    QObject::connect(fermeture, &QShortcut::activated, feuille, &QDialog::reject);
    auto* fin = new QShortcut(quitter, feuille);
    QObject::connect(fin, &QShortcut::activated, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void pourUneFenetre(QWidget* fenetre)
{
    for (const QKeySequence& touche : {QKeySequence(Qt::Key_Escape), fermer}) {
        auto* fermeture = new QShortcut(touche, fenetre);
        QObject::connect(fermeture, &QShortcut::activated, fenetre, &QWidget::close);
    }
}

} // namespace TouchesDeFenetre
