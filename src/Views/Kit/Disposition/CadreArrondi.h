// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

enum class CouleurDePalette : std::uint8_t;

// A card of the forms and sheets: a rectangle rounded by `rayon`, filled with `fond` (none: left
// clear), under a 1-point border in the kit's border colour drawn inside it.
class CadreArrondi : public QWidget {
public:
    CadreArrondi(std::optional<CouleurDePalette> fond, qreal rayon, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    std::optional<CouleurDePalette> fond;
    qreal rayon;
};
