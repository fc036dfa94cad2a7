// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/EnvironnementDeLInspecteur.h"
#include "platform/Threads/TachePrincipale.h"

#include <QUuid>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class ApercuDeLEntete;
class QFontMetrics;
class Photo;
class QLabel;
class QLineEdit;
class StatusBadge;
class SuiviContinu;
enum class LangueInterface : std::uint8_t;

// The first block of the single-photo inspector: the preview (one click reveals the file, a
// double click opens the large preview), the file name (a double click opens the rename field,
// the extension shown beside it), the facts line (pixel size with the resolution once read,
// orientation, file size) and the status badge. The resolution is read off the main thread each
// time the photo's path changes; a result for a path the photo no longer has is dropped.
class EnteteDeLaPhoto final : public QWidget {
    Q_OBJECT
public:
    static constexpr int espacement = 10;
    static constexpr int hauteurMaximale = 260;
    static constexpr qreal rayon = 9;

    EnteteDeLaPhoto(EnvironnementDeLInspecteur environnement, std::shared_ptr<Photo> photo, QWidget* parent = nullptr);
    ~EnteteDeLaPhoto() override;

    // Another photo: a pending name is committed for its own photo first, the resolution read
    // again.
    void montrer(std::shared_ptr<Photo> photo);

    // A click on the name with this click count: from 2 on, the rename field opens on the base name.
    void commencerRenommage(int clics);
    // Commits the pending name: the photo it was typed for gets it, trimmed, through renommerPhoto.
    void validerLeNom();
    // Closes the rename field without renaming.
    void abandonnerLeNom();
    // Reads the resolution of the photo's file again.
    void lireLaResolution();
    // While suspended the rename field neither opens nor renames, and is disabled.
    void setRenommageSuspendu(bool suspendu);
    [[nodiscard]] bool renommageSuspendu() const { return renommageSuspendu_; }

    [[nodiscard]] std::optional<int> dpi() const { return dpi_; }
    [[nodiscard]] const std::optional<QString>& nomSaisi() const { return nomSaisi_; }
    [[nodiscard]] ApercuDeLEntete* apercu() const { return apercu_; }
    [[nodiscard]] QLabel* nom() const { return nom_; }
    [[nodiscard]] QLineEdit* champDuNom() const { return champDuNom_; }
    [[nodiscard]] QLabel* extension() const { return extension_; }
    [[nodiscard]] QLabel* faits() const { return faits_; }
    [[nodiscard]] StatusBadge* badge() const { return badge_; }

    // "4000 × 3000 px · paysage · 2,4 Mo": the facts line of a photo in an interface language.
    [[nodiscard]] static QString ligneDesFaits(const Photo& photo, std::optional<int> dpi, LangueInterface langue);
    // A file name as the header shows it in `largeur`: whole on one line when it fits, else on two
    // lines, shortened in the middle when even two are too short.
    [[nodiscard]] static QString surDeuxLignes(const QString& nom, const QFontMetrics& mesures, int largeur);
    // The label of a stored orientation ("Paysage" for an unknown one), in French.
    [[nodiscard]] static QString libelleDOrientation(const QString& orientationRaw);

Q_SIGNALS:
    void dpiChange();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void relire();
    void ecrireLeNom();
    void fermerLeChamp();

    EnvironnementDeLInspecteur env;
    std::shared_ptr<Photo> photo;
    std::optional<int> dpi_;
    std::optional<QString> nomSaisi_;
    bool renommageSuspendu_ = false;
    std::optional<QUuid> nomPour;
    std::optional<QString> cheminLu;
    std::optional<TachePrincipale<void>> lecture;
    ApercuDeLEntete* apercu_;
    QLabel* nom_;
    QWidget* ligneDuChamp;
    QLineEdit* champDuNom_;
    QLabel* extension_;
    QLabel* faits_;
    StatusBadge* badge_;
    SuiviContinu* suivi = nullptr;
};

// The preview of the header: the photo fitted to its aspect ratio, at most 260 points high,
// centred, in a rounded rectangle with a hairline border. A single click (once the double-click
// interval has passed without a second one) runs `clic`; a double click runs `doubleClic` only.
class ApercuDeLEntete final : public QWidget {
    Q_OBJECT
public:
    ApercuDeLEntete(Horloge& horloge, QWidget* parent = nullptr);
    ~ApercuDeLEntete() override;

    void setPhoto(std::shared_ptr<Photo> photo);
    [[nodiscard]] QRect cadre() const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int largeur) const override;
    [[nodiscard]] QSize sizeHint() const override;

    std::function<void()> clic;
    std::function<void()> doubleClic;

protected:
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void placer();

    Horloge& horloge;
    std::shared_ptr<Photo> photo;
    QWidget* image;
    struct Attente;
    std::unique_ptr<Attente> attente;
};
