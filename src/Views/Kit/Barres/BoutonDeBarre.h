// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

class QVariantAnimation;

// A button of the main window's bar: an icon whose title stays rolled up and unrolls beside it
// while the pointer is over the button (in 0.22 s, easing out), or is always shown when
// `toujoursOuvert`. The title sits left of the icon when `nomAGauche` (and unrolls leftwards from
// it), else right of it; the wider gap of its padding is on the side away from the icon. The title
// is shown as given (callers pass a translated text) and is the button's accessible name; setTitre
// retitles the button in place (a change of language), measured once per title and font. The
// button shows the kit's hover, pressed, keyboard focus and disabled looks behind its icon and title.
class BoutonDeBarre : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int dureeDuDeroulement = 220; // milliseconds

    BoutonDeBarre(const QString& titre, std::optional<QColor> couleurDuTitre, bool toujoursOuvert, bool nomAGauche,
        std::function<void()> action, QWidget* icone, QWidget* parent = nullptr);

    // A new title, shown, named and measured as the constructor's.
    void setTitre(const QString& titre);

    // 0 rolled up, 1 unrolled.
    [[nodiscard]] double ouvert() const { return ouvert_; }
    // The measured width of the padded title, in points.
    [[nodiscard]] double largeurTexte() const { return largeurTexte_; }
    [[nodiscard]] QWidget* icone() const { return icone_; }
    [[nodiscard]] QWidget* titreDeroulant() const;
    [[nodiscard]] QVariantAnimation* animation() const { return animation_; }
    [[nodiscard]] bool toujoursOuvert() const { return toujoursOuvert_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void enterEvent(QEnterEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    class TitreDeroulant;

    void deroulerVers(double cible);
    void poserOuvert(double valeur);
    void mesurer();

    bool toujoursOuvert_;
    double ouvert_ = 0;
    double largeurTexte_ = 0;
    QWidget* icone_;
    TitreDeroulant* titre_;
    QVariantAnimation* animation_;
};
