// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/TachePrincipale.h"

#include <QDialog>
#include <QImage>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Photo;
class QLabel;
class RootView;

// The main window's preview of photos: a window over the main window that shows the image of
// the state's `apercu` (its thumbnail at once, then a larger rendering of PreviewLoader) under the
// file's name, while `apercu` is set. The arrow keys page through `apercuListe` (each page writes
// `apercu`); Space, Escape and closing the window make `apercu` absent. Main thread only.
class FenetreDApercu : public QDialog {
    Q_OBJECT
public:
    static constexpr int cote = 1600;
    // The photo of an image file, if the library knows it.
    using PhotoDe = std::function<std::shared_ptr<Photo>(const QUrl& url)>;

    FenetreDApercu(RootView& etat, PhotoDe photoDe, QWidget* parent);
    ~FenetreDApercu() override;

    // The page `pas` places away from the current one within `apercuListe` (kept at its ends).
    void feuilleter(int pas);

    [[nodiscard]] QLabel* nom() const { return nom_; }
    [[nodiscard]] QLabel* position() const { return position_; }
    // The image shown (null while none is known).
    [[nodiscard]] const QImage& image() const { return image_; }

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void suivre();
    void montrer(const QUrl& url);
    // The place of `url` in `apercuListe`, or -1.
    qsizetype positionDe(const QUrl& url);
    QCoro::Task<void> charger(std::shared_ptr<Photo> photo, std::stop_token jeton);

    RootView& etat;
    PhotoDe photoDe;
    QLabel* nom_;
    QLabel* position_;
    QWidget* toile;
    std::optional<QUrl> montre;
    qsizetype place = -1;
    QImage image_;
    std::optional<TachePrincipale<void>> chargement;
};
