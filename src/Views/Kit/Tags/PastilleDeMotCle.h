// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Tags/DeplacerMotCle.h"
#include "Views/Kit/Tags/TagChip.h"

#include <QPoint>

#include <memory>
#include <optional>

class RetraitDeMotCle;

// A chip of the keyword editor: a plain TagChip showing `texte` whose cross hands the stored
// keyword `mot` (not the shown text) to the editor's remove operation. Pressing and moving it past
// the drag distance asks for a drag; its drop target (DeplacerMotCle) reorders the list while a
// chip is dragged over it.
class PastilleDeMotCle final : public TagChip {
    Q_OBJECT
public:
    // What a chip shows and does. Two chips are alike when their keywords and texts are equal and
    // they share the very same remove object; the editor keeps a chip that is alike.
    struct Contenu {
        QString mot;
        QString texte;
        std::shared_ptr<RetraitDeMotCle> retrait;
        bool operator==(const Contenu&) const = default;
    };

    explicit PastilleDeMotCle(Contenu contenu, QWidget* parent = nullptr);

    [[nodiscard]] const Contenu& contenu() const;
    [[nodiscard]] const QString& mot() const;
    // Sets the chip's drop target.
    void accepterLesDeplacements(DeplacerMotCle deplacement);

Q_SIGNALS:
    // The chip was pressed and moved past the drag distance.
    void glisser();

protected:
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dragMoveEvent(QDragMoveEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;

private:
    Contenu valeurs;
    std::optional<DeplacerMotCle> deplacement;
    std::optional<QPoint> appui;
};
