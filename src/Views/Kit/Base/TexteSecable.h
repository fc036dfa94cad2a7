// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextEdit>

// A read-only text shown like a label, that wraps between any two characters where a word does
// not fit (a key's fingerprint, an address) instead of widening its column, and takes the height
// of its lines. It can be selected and copied exactly as it is.
class TexteSecable final : public QTextEdit {
    Q_OBJECT
public:
    explicit TexteSecable(QWidget* parent = nullptr);

    void setTexte(const QString& texte);
    [[nodiscard]] QString texte() const { return toPlainText(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int largeur) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evenement) override;
};
