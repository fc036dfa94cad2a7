// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Travaux/FeuilleDeTravail.h"

class CompteurRoulant;
class ImportService;
class QLabel;
class QProgressBar;
class QPushButton;

// The sheet shown while photos are imported: a busy indicator, "Import en cours, veuillez
// patienter", the counter ("Lecture du dossier…" until the files are counted, then "%@ sur %@"
// with grouped numbers, never more imported than files; its digits roll to each new count) and the stop button, which
// asks the import to stop after the slice it reads and then stays disabled. It answers neither Return nor Escape and
// cannot be closed by the user; it follows the import through the change feeds.
//
// The main window shows it window-modal, 420 points wide, for as long as its ImportService's
// `isImporting` is true, and closes it when the import ends. It is a sheet of that window: no frame
// or title bar of its own, drawn with a border, hanging from the top of the window's content,
// centred, and following the window as it moves or changes size.
class ImportEnCours : public FeuilleDeTravail {
    Q_OBJECT
public:
    static constexpr int largeur = 420;

    explicit ImportEnCours(ImportService& progression, QWidget* parent = nullptr);

    [[nodiscard]] bool arretDemande() const { return arretDemande_; }

    [[nodiscard]] QProgressBar* roue() const { return roue_; }
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] CompteurRoulant* compteur() const { return compteur_; }
    [[nodiscard]] QPushButton* arreter() const { return arreter_; }

    // The counter's text for these counts.
    [[nodiscard]] static QString texteDuCompteur(qsizetype importes, qsizetype total);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void rafraichir();
    // Hangs the sheet from the top of its window's content, centred.
    void placer();

    ImportService& progression;
    bool arretDemande_ = false;
    QProgressBar* roue_;
    QLabel* titre_;
    CompteurRoulant* compteur_;
    QPushButton* arreter_;
};
