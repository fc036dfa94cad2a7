// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

// The text colours of a block's children, each asked of a function of the block (its appearance:
// the block's own palette is the one already renewed when its appearance hook runs), applied now
// and again by `appliquer` from that hook.
class Coloriage {
public:
    using Couleur = std::function<QColor(const QWidget*)>;

    explicit Coloriage(const QWidget* bloc);

    void colorer(QWidget* enfant, Couleur couleur);
    void appliquer() const;

private:
    const QWidget* bloc;
    std::vector<std::pair<QPointer<QWidget>, Couleur>> enfants;
};

// The colours of the account tab, each in the appearance of the widget it is drawn in.
namespace CouleursDuCompte {
[[nodiscard]] QColor secondaire(const QWidget* w);
[[nodiscard]] QColor tertiaire(const QWidget* w);
[[nodiscard]] QColor principale(const QWidget* w);
// The palette's green, legible as text on the page.
[[nodiscard]] QColor vert(const QWidget* w);
// The desktop's orange, in its nearest shade legible as text on the page.
[[nodiscard]] QColor orange(const QWidget* w);
} // namespace CouleursDuCompte
