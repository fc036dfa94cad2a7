// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Kit/Base/Palette.h"

#include <QWidget>

// A photo's work state as a capsule: the state's symbol and, unless compact, its label, in
// `texteDeBadge` on the state's badge colour (the same in both appearances).
class StatusBadge : public QWidget {
    Q_OBJECT
public:
    explicit StatusBadge(PhotoStatus status, bool compact = false, QWidget* parent = nullptr);

    void setStatus(PhotoStatus status);
    void setCompact(bool compact);
    [[nodiscard]] PhotoStatus status() const { return status_; }
    [[nodiscard]] bool compact() const { return compact_; }
    // The label shown: none when compact, else the state's label in the interface language.
    [[nodiscard]] QString texte() const;

    [[nodiscard]] static QString symbole(PhotoStatus status);
    [[nodiscard]] static CouleurDePalette couleurDuFond(PhotoStatus status);

    // Space left and right of the content: 4 when compact, else 7; 3 above and below.
    [[nodiscard]] int margeHorizontale() const { return compact_ ? 4 : 7; }
    static constexpr int margeVerticale = 3;
    static constexpr int espacement = 4;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void changer();

    PhotoStatus status_;
    bool compact_;
};
