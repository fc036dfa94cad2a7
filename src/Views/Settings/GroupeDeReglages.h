// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// One group of a settings form: a header, then its rows on a rounded card, separated by thin
// rules, then an optional footer below the card. Texts are given translated.
class GroupeDeReglages : public QWidget {
    Q_OBJECT
public:
    explicit GroupeDeReglages(const QString& entete, QWidget* parent = nullptr);

    // Adds a row at the end of the card (a rule above every row but the first).
    void ajouter(QWidget* rangee);
    // A row of a caption on the left and a control on the right.
    QWidget* ajouterLigne(const QString& libelle, QWidget* controle);
    // The footer below the card; the card is left out while it holds no row.
    void setPied(QWidget* pied);

    [[nodiscard]] QLabel* entete() const { return entete_; }
    [[nodiscard]] QWidget* carte() const { return carte_; }
    [[nodiscard]] QList<QWidget*> rangees() const { return rangees_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // A rule shows above a shown row that follows another shown row.
    void placerLesFilets();

    QLabel* entete_;
    QWidget* carte_;
    QVBoxLayout* lignes;
    QVBoxLayout* colonne;
    QList<QWidget*> rangees_;
    QList<QWidget*> filets; // the rule above each row (none above the first)
};
