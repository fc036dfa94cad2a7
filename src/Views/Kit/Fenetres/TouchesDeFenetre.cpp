// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/TouchesDeFenetre.h"

#include <QCoreApplication>
#include <QDialog>
#include <QShortcut>

namespace TouchesDeFenetre {

namespace {
std::function<bool()>& gardeDeSortie()
{
    static std::function<bool()> garde;
    return garde;
}
} // namespace

void quitterSiPermis()
{
    if (const auto& garde = gardeDeSortie(); garde && !garde())
        return;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void setGardeDeSortie(std::function<bool()> garde)
{
    gardeDeSortie() = std::move(garde);
}

void pourUneFeuille(QDialog* feuille)
{
    auto* fermeture = new QShortcut(fermer, feuille);
    QObject::connect(fermeture, &QShortcut::activated, feuille, &QDialog::reject);
    // The window the sheet blocks takes no shortcut of its own, and may hold the keyboard (a click
    // on it gives it back): the sheet's quit answers from there too.
    auto* fin = new QShortcut(quitter, feuille);
    fin->setContext(Qt::ApplicationShortcut);
    QObject::connect(fin, &QShortcut::activated, qApp, &quitterSiPermis);
}

void pourUneFenetre(QWidget* fenetre)
{
    for (const QKeySequence& touche : {QKeySequence(Qt::Key_Escape), fermer}) {
        auto* fermeture = new QShortcut(touche, fenetre);
        QObject::connect(fermeture, &QShortcut::activated, fenetre, &QWidget::close);
    }
}

} // namespace TouchesDeFenetre
