// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ElementDEnvoi.h"
#include "Sending/ServeurDEnvoi.h"
#include "Views/Sheets/Export/TextesDEnvoi.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class BandeauDeProbleme;
class EnvoiCoordinator;
class LigneDElement;
class ModeleDesElements;
class QLabel;
class QListView;
class QProgressBar;
class VueDeSymbole;

// What the send detail shows, read from the send queue once per refresh.
struct EtatDuDetail {
    ChiffresDEnvoi chiffres;
    std::optional<ServeurDEnvoi> serveur;
    std::optional<QString> fatalMessage;
    double avancement = 0;
    std::optional<QString> tempsRestant;
    QList<ElementDEnvoi> elements;
};

[[nodiscard]] EtatDuDetail etatDuDetail(const EnvoiCoordinator& coordinator);

// The send detail of the export sheet: the server, the banner "Envoi interrompu" with the message
// that ended the batch, the overall progress with the counts, bytes, rate and time left, and the
// list of the batch's items (a list view over ModeleDesElements painted by LigneDElement, which
// builds only the rows in view). It follows the queue's observed fields, once per turn of the
// event loop; it has no actions.
class EnvoiEnCours : public QWidget {
    Q_OBJECT
public:
    static constexpr int pasDeProgression = 1000;

    explicit EnvoiEnCours(std::shared_ptr<EnvoiCoordinator> coordinator, QWidget* parent = nullptr);
    // Without a queue: shows what montrer() is given (tests, benchmarks).
    explicit EnvoiEnCours(QWidget* parent = nullptr);

    void montrer(const EtatDuDetail& etat);

    [[nodiscard]] QWidget* enTete() const { return enTete_; }
    [[nodiscard]] VueDeSymbole* symboleDuServeur() const { return symbole_; }
    [[nodiscard]] QLabel* nomDuServeur() const { return nom_; }
    [[nodiscard]] QLabel* resumeDuServeur() const { return resume_; }
    [[nodiscard]] BandeauDeProbleme* bandeau() const { return bandeau_; }
    [[nodiscard]] QProgressBar* progression() const { return progression_; }
    [[nodiscard]] QLabel* nombres() const { return nombres_; }
    [[nodiscard]] QLabel* tempsRestant() const { return tempsRestant_; }
    [[nodiscard]] QLabel* octets() const { return octets_; }
    [[nodiscard]] QListView* liste() const { return liste_; }
    [[nodiscard]] ModeleDesElements* modele() const { return modele_; }

private:
    std::shared_ptr<EnvoiCoordinator> coordinator;
    QWidget* enTete_;
    VueDeSymbole* symbole_;
    QLabel* nom_;
    QLabel* resume_;
    BandeauDeProbleme* bandeau_;
    QProgressBar* progression_;
    QLabel* nombres_;
    QLabel* tempsRestant_;
    QLabel* octets_;
    QListView* liste_;
    ModeleDesElements* modele_;
};
