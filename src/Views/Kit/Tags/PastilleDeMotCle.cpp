// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/PastilleDeMotCle.h"

#include "Views/Kit/Tags/RetraitDeMotCle.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>

// Makes a tag chip both the source and the target of keyword drags. A left press stores its
// position, and a long enough move emits glisser, leaving it to the receiver to start the drag. As
// a target, the chip hands entering and dropping to its DeplacerMotCle, and it takes no drops
// until accepterLesDeplacements has set one.
PastilleDeMotCle::PastilleDeMotCle(Contenu contenu, QWidget* parent)
    : TagChip(
        contenu.texte, false,
        [retrait = contenu.retrait, mot = contenu.mot] {
            // The action holds its own copies of the pointer and the keyword, made while the base
            // is built and so before `contenu` is moved into the member. The function is looked up
            // at each click, so replacing `retirer` later takes effect.
            if (retrait)
                retrait->retirer(mot);
        },
        parent),
      valeurs(std::move(contenu))
{
}

const PastilleDeMotCle::Contenu& PastilleDeMotCle::contenu() const
{
    return valeurs;
}

const QString& PastilleDeMotCle::mot() const
{
    return valeurs.mot;
}

void PastilleDeMotCle::accepterLesDeplacements(DeplacerMotCle nouveau)
{
    deplacement = std::move(nouveau);
    setAcceptDrops(true);
}

void PastilleDeMotCle::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() == Qt::LeftButton)
        appui = evenement->position().toPoint();
    TagChip::mousePressEvent(evenement);
}

void PastilleDeMotCle::mouseMoveEvent(QMouseEvent* evenement)
{
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 5
    // down is enough.
    if (appui && (evenement->buttons() & Qt::LeftButton)
        && (evenement->position().toPoint() - *appui).manhattanLength() >= QApplication::startDragDistance()) {
        // Forgotten before the signal, so one press asks for at most one drag, even if more moves
        // arrive while the receiver is still running.
        appui.reset();
        Q_EMIT glisser();
        return;
    }
    TagChip::mouseMoveEvent(evenement);
}

void PastilleDeMotCle::dragEnterEvent(QDragEnterEvent* evenement)
{
    // Plain text only, as a chip offers its keyword.
    if (!deplacement || !evenement->mimeData()->hasText()) {
        evenement->ignore();
        return;
    }
    evenement->setDropAction(Qt::MoveAction);
    evenement->accept();
    deplacement->entrer();
}

void PastilleDeMotCle::dragMoveEvent(QDragMoveEvent* evenement)
{
    // Only keeps the move action accepted; the reordering step belongs to entering the chip and is
    // not repeated here.
    evenement->setDropAction(Qt::MoveAction);
    evenement->accept();
}

void PastilleDeMotCle::dropEvent(QDropEvent* evenement)
{
    if (!deplacement) {
        evenement->ignore();
        return;
    }
    evenement->setDropAction(Qt::MoveAction);
    evenement->setAccepted(deplacement->deposer());
}
