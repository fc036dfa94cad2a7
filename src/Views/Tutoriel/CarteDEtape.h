// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/EtapeTutoriel.h"

#include <QWidget>

class ApercuDeFenetre;
class QLabel;
class QPushButton;

// What the tutorial shows for one step: the card (title, step counter, text and buttons, 330
// points wide) for a step without a window preview, or the panel (the preview beside a column of
// 340 points with the same header and text, the step's points and the buttons) for the eight
// window steps. "Précédent" is on every panel and on every card but the first step's; the last
// step's right button reads "Terminer". Tab and Shift+Tab go round the buttons and never leave the
// card; Space presses the button that has the focus, Return the default one ("Suivant", through
// the overlay). Built anew for each step, texts translated at that moment.
class CarteDEtape final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rayonDeCarte = 12;
    static constexpr int rayonDePanneau = 14;

    // `apercu`, for a panel, is taken over (none: a card).
    CarteDEtape(EtapeTutoriel etape, ApercuDeFenetre* apercu, QWidget* parent = nullptr);

    [[nodiscard]] EtapeTutoriel etape() const { return etape_; }
    [[nodiscard]] bool estUnPanneau() const { return apercu_ != nullptr; }
    [[nodiscard]] ApercuDeFenetre* apercu() const { return apercu_; }
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* compteur() const { return compteur_; }
    [[nodiscard]] QLabel* texte() const { return texte_; }
    [[nodiscard]] QList<QLabel*> textesDesPoints() const { return points_; }
    [[nodiscard]] QList<QLabel*> symbolesDesPoints() const { return symboles_; }
    [[nodiscard]] QPushButton* quitter() const { return quitter_; }
    // None on the first step's card.
    [[nodiscard]] QPushButton* precedent() const { return precedent_; }
    [[nodiscard]] QPushButton* suivant() const { return suivant_; }
    [[nodiscard]] int rayon() const { return estUnPanneau() ? rayonDePanneau : rayonDeCarte; }
    // Gives the keyboard's focus to "Suivant" (or "Terminer").
    void prendreLeFocus();

Q_SIGNALS:
    void quitterDemande();
    void precedentDemande();
    void suivantDemande();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    // Clicks on the card stay on it: only the dimming around advances.
    void mousePressEvent(QMouseEvent* evenement) override;
    bool focusNextPrevChild(bool suivant) override;

private:
    QWidget* colonne(QWidget* parent);

    EtapeTutoriel etape_;
    ApercuDeFenetre* apercu_;
    QLabel* titre_ = nullptr;
    QLabel* compteur_ = nullptr;
    QLabel* texte_ = nullptr;
    QList<QLabel*> points_;
    QList<QLabel*> symboles_;
    QPushButton* quitter_ = nullptr;
    QPushButton* precedent_ = nullptr;
    QPushButton* suivant_ = nullptr;
};
