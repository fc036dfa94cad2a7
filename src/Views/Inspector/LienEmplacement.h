// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QTextLayout;

// A file path shown as a link: the path, a space and the "open outside" symbol, in the caption
// font and the accent colour, underlined while the pointer is over it (which shows the pointing
// hand). It wraps anywhere onto as many lines as the width needs (a path has few spaces) rather
// than widening its column. A left click runs `action`, as Space and Return do once Tab has come
// to it (it shows the kit's ring). The path is drawn as plain text.
class LienEmplacement final : public QWidget {
    Q_OBJECT
public:
    LienEmplacement(const QString& chemin, std::function<void()> action, QWidget* parent = nullptr);
    ~LienEmplacement() override;

    void setChemin(const QString& chemin);
    [[nodiscard]] const QString& chemin() const { return chemin_; }
    [[nodiscard]] bool survol() const { return survol_; }
    // The lines the path takes at the widget's width.
    [[nodiscard]] int lignes() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int largeur) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;

private:
    // Lays the path out at `largeur` (the symbol's room kept after the last line); its height.
    qreal disposer(QTextLayout& mise, int largeur) const;
    [[nodiscard]] QString texte() const;

    QString chemin_;
    std::function<void()> action;
    bool survol_ = false;
};
