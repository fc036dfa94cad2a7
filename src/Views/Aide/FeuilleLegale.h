// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PageLegale.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTextBrowser;

// The sheet of one legal page: its title, then in one selectable, scrolling text the note on the
// languages (German, Spanish and Chinese interfaces only; callout, secondary), one block per section
// (its title in headline, its text in callout, secondary, 6 points below) 18 points apart, and the
// version line (caption, secondary); "Fermer" (Return or Escape) closes it. A
// window-modal dialog 600 wide, as high as the screen's visible height less 120 but at most 720,
// 680 without a screen, on the sheets' background. The page's language is read when it is made.
class FeuilleLegale : public QDialog {
    Q_OBJECT
public:
    static constexpr int largeur = 600;
    static constexpr int hauteurMaximale = 720;
    static constexpr int hauteurSansEcran = 680;
    static constexpr int margeDeLEcran = 120;

    explicit FeuilleLegale(PageLegale page, QWidget* parent = nullptr);

    // The sheet's height for the visible height of the main screen, none without a screen.
    [[nodiscard]] static int hauteurPour(std::optional<int> hauteurVisible);

    [[nodiscard]] PageLegale page() const { return page_; }
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QTextBrowser* texte() const { return texte_; }
    // The paragraphs of the text, in order: the note when there is one, each section's title and
    // text, the version line.
    [[nodiscard]] QStringList paragraphes() const;
    [[nodiscard]] QPushButton* boutonFermer() const { return fermer_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    // Writes the page into the text, in the colours of the appearance.
    void remplir();

    PageLegale page_;
    QLabel* titre_ = nullptr;
    QTextBrowser* texte_ = nullptr;
    QPushButton* fermer_ = nullptr;
};
