// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

// A capsule showing one keyword or tag, unchanged: 7 points of padding left and right, 3 above
// and below, caption text on one line. Highlighted, it shows a star before the text and the accent
// colours. With a remove action it ends with a small cross (tooltip "Retirer ce mot-clé") whose
// hit area reaches 3 points past the symbol without making the chip larger.
class TagChip : public QWidget {
    Q_OBJECT
public:
    // The side of the star and of the cross, and the room around the cross that still hits it.
    static constexpr int coteDuSymbole = 7;
    static constexpr int margeDeLaCroix = 3;

    TagChip(const QString& text, bool isHighlighted, std::function<void()> onRemove, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isHighlighted() const;
    // The cross button; none without a remove action.
    [[nodiscard]] QAbstractButton* croix() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // The foreground colour: the accent when highlighted, else the primary text colour.
    [[nodiscard]] QColor premierPlan() const;
    [[nodiscard]] int hauteurDuContenu() const;

    QString texte;
    bool surligne;
    QAbstractButton* bouton = nullptr;
};
