// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <array>

// The kit's label: a QLabel that keeps the heights it gave for its last widths. A layout asks a
// word-wrapped label its height for a width many times over in one pass (each level of nested
// boxes and stacks asks again, stacks for their hidden pages too), and QLabel lays its text out
// anew at each call. The heights are kept with what they depend on (text, font, margins,
// indent, wrapping, format, the screen's resolution) and hold only while those are unchanged.
class LibelleDuKit final : public QLabel {
    Q_OBJECT
public:
    explicit LibelleDuKit(const QString& texte, QWidget* parent = nullptr);

    [[nodiscard]] int heightForWidth(int largeur) const override;

    // Heights laid out so far rather than read from what was kept (for tests).
    [[nodiscard]] int miseEnPages() const { return misesEnPage; }

private:
    struct Hauteur {
        int largeur = -1;
        int hauteur = 0;
    };
    // What the kept heights were laid out for.
    struct Cle {
        QString texte;
        QFont police;
        QMargins marges;
        int marge = 0;
        int retrait = 0;
        bool retourALaLigne = false;
        Qt::TextFormat format = Qt::AutoText;
        int dpi = 0;
        bool operator==(const Cle&) const = default;
    };
    [[nodiscard]] Cle cleActuelle() const;

    mutable Cle cle;
    mutable std::array<Hauteur, 4> hauteurs;
    mutable std::size_t prochaine = 0;
    mutable int misesEnPage = 0;
};
