// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ServeurDEnvoi.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class BoutonDesServeurs;
class QLabel;
class QVBoxLayout;
class ServeursDEnvoi;

// The server part of the export sheet: the header with the button that opens the servers sheet
// (gerer()), the saved servers as selectable rows (choisir() with the clicked server; the chosen
// one marked) with "Mot de passe à saisir" for a server whose vault lacks its secret, and the
// explanation; or, with no server, the hint to add one. It follows the server list; the vault is
// read once per server at each refresh of the list, never while painting.
class SectionServeurs : public QWidget {
    Q_OBJECT
public:
    explicit SectionServeurs(
        ServeursDEnvoi& serveurs, std::optional<QUuid> choisi = std::nullopt, QWidget* parent = nullptr);

    void setChoisi(std::optional<QUuid> choisi);
    [[nodiscard]] std::optional<QUuid> choisi() const { return choisi_; }

    // The rows, in list order (LigneDeServeur, a QAbstractButton).
    [[nodiscard]] QList<QWidget*> lignes() const { return lignes_; }
    [[nodiscard]] QList<QWidget*> separateurs() const { return separateurs_; }
    [[nodiscard]] QWidget* boite() const { return boite_; }
    [[nodiscard]] QLabel* explication() const { return explication_; }
    [[nodiscard]] QLabel* indication() const { return indication_; }
    [[nodiscard]] BoutonDesServeurs* boutonDesServeurs() const { return bouton_; }
    // Reads of the vault made so far (one per server and refresh).
    [[nodiscard]] int lecturesDuCoffre() const { return lectures; }

Q_SIGNALS:
    void choisir(const ServeurDEnvoi& serveur);
    void gerer();

private:
    void reconstruire();

    ServeursDEnvoi& serveurs;
    std::optional<QUuid> choisi_;
    BoutonDesServeurs* bouton_;
    QWidget* boite_;
    QVBoxLayout* rangees;
    QLabel* explication_;
    QLabel* indication_;
    QList<QWidget*> lignes_;
    QList<QWidget*> separateurs_;
    int lectures = 0;
};
