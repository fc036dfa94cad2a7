// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class VueDeSymbole;

// The notice of a failed analysis, shown while the photo's analysisError is present (even empty):
// the orange warning symbol, "Échec de l'analyse", the error text as stored, and "Les champs
// restent modifiables à la main.", on an orange ground at 0.1 in a rounded rectangle. No action.
class AvisDEchec final : public QWidget {
    Q_OBJECT
public:
    static constexpr int marge = 10;
    static constexpr int espacement = 8;
    static constexpr qreal rayon = 9;

    explicit AvisDEchec(const QString& erreur, QWidget* parent = nullptr);

    void setErreur(const QString& erreur);
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* erreur() const { return erreur_; }
    [[nodiscard]] QLabel* conseil() const { return conseil_; }
    [[nodiscard]] VueDeSymbole* symbole() const { return symbole_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    VueDeSymbole* symbole_;
    QLabel* titre_;
    QLabel* erreur_;
    QLabel* conseil_;
};
