// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The line that tells, before an operation, what it will cost: the caller's words as given, then
// in the accent colour the cost in parentheses ("(3 crédits seront utilisés)"), in the title3
// style, semibold.
class LigneDeCout : public QLabel {
    Q_OBJECT
public:
    LigneDeCout(const QString& photos, int credits, QWidget* parent = nullptr);

    void setCout(const QString& photos, int credits);
    [[nodiscard]] const QString& photos() const { return photos_; }
    [[nodiscard]] int credits() const { return credits_; }

    // The cost part: entreParentheses of "%d crédit sera utilisé" or "%d crédits seront utilisés"
    // by the interface language's rule.
    [[nodiscard]] static QString texteDuCout(int credits);
    // Both parts as plain text.
    [[nodiscard]] QString textePlein() const;

private:
    void composer();

    QString photos_;
    int credits_;
};
