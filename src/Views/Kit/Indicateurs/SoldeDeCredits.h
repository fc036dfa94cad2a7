// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

#include <functional>

// The borderless button that shows the user's credit balance across the whole width and runs
// `action` when clicked (its callers open the account). From 50 credits on it shows "creditcard"
// in the accent colour; below, "exclamationmark.circle" in orange, each in its nearest shade
// legible as text on the window. It shows the kit's hover, pressed, keyboard focus and disabled looks.
class SoldeDeCredits : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int seuil = 50;
    static constexpr int espacement = 6;
    static constexpr int margeVerticale = 5;

    SoldeDeCredits(int credits, std::function<void()> action, QWidget* parent = nullptr);

    void setCredits(int credits);
    [[nodiscard]] int credits() const { return credits_; }

    // "%@ crédit" or "%@ crédits" by the interface language's rule, the count grouped as the
    // interface locale writes numbers.
    [[nodiscard]] static QString texteDuSolde(int credits);
    [[nodiscard]] static QString symbole(int credits);
    // Accent from the threshold on, the desktop's orange below; the nearest shade of it that reads
    // as text on the widget's window colour.
    [[nodiscard]] static QColor couleur(int credits, const QWidget* widget);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // The name, the tooltip and the balance's text in the interface language.
    void traduireLesTextes();

    int credits_;
};
