// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

// The window of a software update that the user asked for: the search, its outcome (a version
// found with "Installer", none, or a failure and its reason), then the download's progress and
// where the verified version went. Texts are given translated.
class DialogueDeMiseAJour : public QDialog {
    Q_OBJECT
public:
    enum class Etat : std::uint8_t { recherche, trouvee, aucune, echec, telechargement, terminee };

    explicit DialogueDeMiseAJour(QWidget* parent = nullptr);

    void montrerRecherche();
    void montrerTrouvee(const QString& version);
    void montrerAucune();
    void montrerEchec(const QString& titre, const QString& raison);
    void montrerProgression(const QString& version, qint64 recus, qint64 total);
    void montrerTerminee(const QString& texte);

    [[nodiscard]] Etat etat() const { return etat_; }
    [[nodiscard]] QString titre() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] QPushButton* boutonInstaller() const { return installer_; }
    [[nodiscard]] QPushButton* boutonFermer() const { return fermer_; }
    [[nodiscard]] QProgressBar* barre() const { return barre_; }

    // Escape, the window's close button and "Annuler" alike: a search or a download stops.
    void reject() override;

Q_SIGNALS:
    void installerDemande();
    void annulationDemandee();

private:
    void montrer(Etat etat, const QString& titre, const QString& message);

    Etat etat_ = Etat::recherche;
    QLabel* titre_;
    QLabel* message_;
    QProgressBar* barre_;
    QPushButton* installer_;
    QPushButton* fermer_;
};
