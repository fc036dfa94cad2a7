// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PageLegale.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class LienLegal;

// The footer links of the three legal pages. Of three arrangements, the first whose natural width
// fits the width offered less 12 points on each side is shown, centred: one row of the long labels,
// one row of the short ones, or "Mentions · CGV" over "Confidentialité" 2 points lower. Within a
// row the links are 5 points apart, separated by "·" in the tertiary colour; all in caption 2, never
// cut nor wrapped. A click asks for that link's page (pageDemandee), which the caller presents.
class LiensLegaux : public QWidget {
    Q_OBJECT
public:
    enum class Disposition : std::uint8_t { uneLigne, uneLigneCourte, deuxLignes };

    static constexpr int marge = 12;
    static constexpr int espacement = 5;
    static constexpr int interligne = 2;

    explicit LiensLegaux(QWidget* parent = nullptr);

    // The arrangement chosen for a width offered (the margins included).
    [[nodiscard]] Disposition dispositionPour(int largeur) const;
    [[nodiscard]] Disposition disposition() const { return dispositionPour(width()); }
    // The natural width of an arrangement (its widest line, without the margins).
    [[nodiscard]] int largeurNaturelle(Disposition disposition) const;
    // The link of a page.
    [[nodiscard]] LienLegal* lien(PageLegale page) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int largeur) const override;

Q_SIGNALS:
    void pageDemandee(PageLegale page);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // The lines of an arrangement, each a list of pages.
    [[nodiscard]] static QList<QList<PageLegale>> lignes(Disposition disposition);
    [[nodiscard]] QString titre(PageLegale page, Disposition disposition) const;
    [[nodiscard]] int largeurDe(const QString& texte) const;
    [[nodiscard]] int largeurDeLigne(const QList<PageLegale>& ligne, Disposition disposition) const;
    [[nodiscard]] int hauteurDeLigne() const;
    void disposer();

    QList<LienLegal*> liens;
    Disposition derniere = Disposition::uneLigne;
    // Where the separators are drawn (their left edge and the line's top).
    QList<QPoint> points;
};
