// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/BoutonAMenuDiffere.h"

#include "Views/Kit/Menus/MenuDeChoix.h"

#include <QAction>

#include <utility>

BoutonAMenuDiffere::BoutonAMenuDiffere(QWidget* hote) : QObject(hote), menu_(new MenuDeChoix(hote))
{
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        remplir();
        ouvert_ = true;
    });
    connect(menu_, &QMenu::aboutToHide, this, [this] { ouvert_ = false; });
}

BoutonAMenuDiffere::~BoutonAMenuDiffere() = default;

void BoutonAMenuDiffere::setConstruire(Construire construire)
{
    construire_ = std::move(construire);
}

BoutonAMenuDiffere::Etat BoutonAMenuDiffere::etat() const
{
    if (ouvert_)
        return Etat::ouvert;
    return complet_ ? Etat::complet : Etat::ferme;
}

void BoutonAMenuDiffere::afficher(const QString& code, const QString& titre)
{
    if (ouvert_ || !menu_)
        return;
    const QList<QAction*> actions = menu_->actions();
    if (!complet_ && code_ == code && actions.size() == 1 && actions.front()->text() == titre)
        return;
    code_ = code;
    complet_ = false;
    vider();
    ajouterChoix(code, titre)->setChecked(true);
}

void BoutonAMenuDiffere::remplir()
{
    if (complet_ || !menu_)
        return;
    complet_ = true;
    vider();
    QAction* retenue = nullptr;
    for (const ElementDeMenuDiffere& element : construire_()) {
        if (element.genre == ElementDeMenuDiffere::Genre::section) {
            if (!menu_->actions().isEmpty())
                menu_->addSeparator();
            QAction* titre = menu_->addAction(element.nom);
            QFont gras = titre->font();
            gras.setBold(true);
            titre->setFont(gras);
            titre->setEnabled(false);
            continue;
        }
        QAction* choix = ajouterChoix(element.code, element.nom);
        if (retenue == nullptr && element.code == code_)
            retenue = choix;
    }
    if (retenue != nullptr)
        retenue->setChecked(true);
}

void BoutonAMenuDiffere::vider()
{
    // The item being triggered may be the one going: actions are deleted once their signal is over.
    for (QAction* action : menu_->actions()) {
        menu_->removeAction(action);
        action->deleteLater();
    }
}

QAction* BoutonAMenuDiffere::ajouterChoix(const QString& code, const QString& nom)
{
    auto* action = new QAction(nom, menu_);
    action->setData(code);
    action->setCheckable(true);
    menu_->addAction(action);
    connect(action, &QAction::triggered, this, [this, code] { Q_EMIT choisi(code); });
    return action;
}
