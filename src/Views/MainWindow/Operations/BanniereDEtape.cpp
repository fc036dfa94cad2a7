// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Operations/BanniereDEtape.h"

#include <QUndoStack>

BanniereDEtape::BanniereDEtape(RootView& etat, QUndoStack* pile, QObject* parent)
    : QObject(parent), etat(etat), pile(pile)
{
    if (pile == nullptr)
        return;
    connect(pile, &QUndoStack::indexChanged, this, &BanniereDEtape::suivreLaPile);
    // The window's state may go before its undo stack, which empties itself as it goes: from then
    // on there is no banner left to follow.
    connect(&etat, &QObject::destroyed, this, [this] {
        if (this->pile)
            disconnect(this->pile, nullptr, this, nullptr);
        this->pile = nullptr;
        etape = nullptr;
    });
}

void BanniereDEtape::annoncer(RootView::Banner banniere, bool etapeInscrite)
{
    etape = nullptr;
    banniereSuivie = QUuid();
    if (etapeInscrite && pile && pile->index() > 0) {
        etape = pile->command(pile->index() - 1);
        banniereSuivie = banniere.id;
    }
    etat.setBanner(std::move(banniere));
}

void BanniereDEtape::suivreLaPile()
{
    if (etape == nullptr || !pile)
        return;
    const auto& montree = etat.banner();
    if (!montree || montree->id != banniereSuivie) {
        etape = nullptr;
        return;
    }
    // The step is done while it stands below the stack's index (it may have moved down when the
    // stack let older steps go).
    for (int i = 0; i < pile->index(); ++i)
        if (pile->command(i) == etape)
            return;
    etape = nullptr;
    etat.setBanner(std::nullopt);
}
