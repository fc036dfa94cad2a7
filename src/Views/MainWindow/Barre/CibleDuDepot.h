// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class Horloge;
class RootView;

// The drop target over the main window's content while files are dragged over it: a rounded
// rectangle (radius 16, 8 inside the content's edges) filled with translucent green and stroked
// with a dashed green line, and in its centre the invitation "Déposez vos photos ici" with its
// symbol on a capsule of the card colour. Hidden outside a drag, and while the drag is the
// user's own photos out of the grid (within 60 s of its start). It takes no mouse events.
// Main thread only.
class CibleDuDepot : public QWidget {
    Q_OBJECT
public:
    CibleDuDepot(RootView& etat, Horloge& horloge, QWidget& contenu);

    // The green of the stroke; the fill is the same at 13 % (light) or 20 % (dark) opacity.
    [[nodiscard]] QColor vert() const;
    [[nodiscard]] QColor remplissage() const;
    [[nodiscard]] QRectF cadre() const;
    [[nodiscard]] QRectF capsule() const;
    [[nodiscard]] QString texte() const;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void suivre();

    RootView& etat;
    Horloge& horloge;
    QWidget& contenu;
};
