// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class RootView;

// The launcher badge of the main window: the photos and files its three coordinators still have
// to handle. It follows the coordinators' running flags and remaining counts through their change
// feeds and hands each new sum to the launcher (afficherBadgeDuDock by default); nothing is sent
// when the window is made. Main thread.
class BadgeDesTravaux : public QObject {
    Q_OBJECT
public:
    using Affichage = std::function<void(qint64)>;

    // One coordinator's share: its remaining count while it runs, else 0.
    struct Part {
        bool enCours = false;
        qint64 restants = 0;
    };

    explicit BadgeDesTravaux(RootView& etat, Affichage afficher = {}, QObject* parent = nullptr);

    // The sum of the analysis, translation and sending shares.
    [[nodiscard]] static qint64 somme(Part analyse, Part traduction, Part envoi);
    // Computes the sum and hands it to the launcher.
    void mettreAJourLeBadge();

private:
    [[nodiscard]] qint64 calculer() const;

    RootView& etat;
    Affichage afficher;
};
