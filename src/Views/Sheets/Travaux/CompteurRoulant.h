// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// A one-line counter ("12 sur 130") whose digits all take the width of the widest one, so that the
// text does not shift as they change. When its text changes to one made of the same words around
// its numbers, each digit that changed rolls to its new value: the old one goes up and fades out
// while the new one comes up from below, as a number counting up. The numbers are matched from
// their last digit, so a number that gains or loses digits (9 → 10, 999 → 1 000) rolls as well:
// the new leading digits come up from below, the lost ones go up. Another text, or a first text,
// is shown at once. Drawn in the widget's text colour (WindowText). Main thread only.
class CompteurRoulant final : public QWidget {
    Q_OBJECT
public:
    static constexpr int dureeDuRoulementMs = 350;

    explicit CompteurRoulant(QWidget* parent = nullptr);

    void setText(const QString& texte);
    [[nodiscard]] const QString& text() const { return texte_; }
    // The text being left during a roll (empty when none).
    [[nodiscard]] const QString& ancien() const { return ancien_; }
    [[nodiscard]] QVariantAnimation* roulement() const { return roulement_; }
    [[nodiscard]] bool roule() const;

    // The width the counter gives each character of a text: every digit the widest digit's.
    [[nodiscard]] static int largeurDuCaractere(const QFontMetrics& mesures, QChar caractere);
    [[nodiscard]] static int largeurDuTexte(const QFontMetrics& mesures, const QString& texte);
    // For each character of `nouveau`, the character of `ancien` it rolls from (-1: none, it comes
    // up from below); empty when the two texts are not made of the same words around their numbers.
    [[nodiscard]] static QList<qsizetype> appariement(const QString& ancien, const QString& nouveau);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QString texte_;
    QString ancien_;
    QList<qsizetype> depuis;
    double avance = 1;
    QVariantAnimation* roulement_;
};
