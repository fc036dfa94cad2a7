// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class Photo;
class QLabel;
class QPushButton;
class VueDeSymbole;

// The main window's relinking of photos whose file is missing.
using ActionDeRelier = std::function<void(const QList<std::shared_ptr<Photo>>&)>;

// The notice of photos whose file is missing: the orange folder symbol, "Fichier introuvable"
// (or "%d fichiers introuvables") over its explanation, and a button "Retrouver" (or "Tout
// retrouver") that hands `photos` to `onLocate`; on an orange ground at 0.12 in a rounded
// rectangle. The texts follow the number of photos given.
class AvisFichierIntrouvable final : public QWidget {
    Q_OBJECT
public:
    static constexpr int marge = 10;
    static constexpr int espacement = 8;
    static constexpr qreal rayon = 9;
    static constexpr float opacite = 0.12f;

    AvisFichierIntrouvable(QList<std::shared_ptr<Photo>> photos, ActionDeRelier onLocate, QWidget* parent = nullptr);
    ~AvisFichierIntrouvable() override;

    void setPhotos(QList<std::shared_ptr<Photo>> photos);
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* explication() const { return explication_; }
    [[nodiscard]] QPushButton* bouton() const { return bouton_; }
    [[nodiscard]] VueDeSymbole* symbole() const { return symbole_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void ecrire();

    QList<std::shared_ptr<Photo>> photos;
    ActionDeRelier onLocate;
    VueDeSymbole* symbole_;
    QLabel* titre_;
    QLabel* explication_;
    QPushButton* bouton_;
};
