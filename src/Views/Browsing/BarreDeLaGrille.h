// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QSlider;
class QHBoxLayout;

// The bar below the photo grid: how many photos are shown and selected, "Tout désélectionner" and
// "Tout sélectionner", and the thumbnail-size slider between its two symbols. Below 600 points
// it is narrow: no symbols, a short count, no "Tout sélectionner" while something is selected.
class BarreDeLaGrille final : public QWidget {
    Q_OBJECT
public:
    static constexpr int hauteur = 40;
    static constexpr int largeurEtroite = 600;

    // What the bar shows.
    struct Contenu {
        int affichees = 0;              // n: the shown photos
        int selectionneesAffichees = 0; // c: the shown photos that are selected
        int selection = 0;              // the size of the selection, hidden photos included
        std::optional<int> position;    // k: the anchor's position from 1
        double taille = 160;            // the zoom
        bool enChargement = false;      // the photo list is still being read: no count yet
    };

    explicit BarreDeLaGrille(QWidget* parent = nullptr);

    void afficher(const Contenu& contenu);
    [[nodiscard]] const Contenu& contenu() const { return contenu_; }
    [[nodiscard]] bool etroite() const { return width() < largeurEtroite; }

    // The count text for a bar narrow or wide; while the list is being read, "Chargement des
    // photos…", never a count of an empty library.
    [[nodiscard]] static QString texteDuCompte(const Contenu& contenu, bool etroite);

    [[nodiscard]] QLabel* compte() const { return compte_; }
    [[nodiscard]] QPushButton* boutonToutSelectionner() const { return tout; }
    [[nodiscard]] QPushButton* boutonToutDeselectionner() const { return aucun; }
    [[nodiscard]] QSlider* curseur() const { return curseur_; }

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void toutSelectionner();
    void toutDeselectionner();
    void tailleChoisie(double taille);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void contenuDeLaBarre();
    void teinter();
    // The size symbols beside the slider, in the tertiary text colour at the texts' sizes: drawn
    // and set again only when one of these changed, as a new picture in a label lays out the whole
    // window again.
    void poserLesSymboles();
    struct SymbolesPoses {
        QRgb couleur = 0;
        int petit = 0;
        int grand = 0;
        qreal ratio = 0;
        bool operator==(const SymbolesPoses&) const = default;
    };
    std::optional<SymbolesPoses> symbolesPoses;

    Contenu contenu_;
    QLabel* compte_;
    QPushButton* aucun;
    QPushButton* tout;
    QLabel* petit;
    QSlider* curseur_;
    QLabel* grand;
};
