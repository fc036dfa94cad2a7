// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class Photo;
class PhotoThumbnail;
class QPainter;
class QWidget;
struct ReglesDeTexte;
enum class PhotoStatus : std::uint8_t;

// One cell of the photo grid, painted: the thumbnail at its row's size with its corner badges,
// the selected state as the cell's background, and, when captions are shown, the file name with
// the tag dots and a one-line summary. Stateless; the grid paints every visible cell through it.
class PhotoCell {
public:
    // What the cell draws.
    struct Etat {
        bool selectionnee = false;
        bool avecLegendes = true;
        // Captions' height below the thumbnail, as the grid's tracker keeps it.
        double legende = 34;
    };

    // The corner badges that fit a thumbnail `largeur` wide: the first of the four arrangements
    // whose row of badges (each at its ideal size, 5 points of margin around) fits.
    struct Badges {
        std::optional<PhotoStatus> statut; // none for `pret`
        bool compact = true;
        bool format = false;   // the RAW / RAW+JPEG capsule
        bool manquant = false; // the missing-file badge
        QSizeF taille;
    };
    [[nodiscard]] static Badges badges(const Photo& photo, double largeur);

    // The summary line and the accessibility label.
    [[nodiscard]] static QString resume(const Photo& photo, const ReglesDeTexte& regles);
    [[nodiscard]] static QString resume(const Photo& photo);
    [[nodiscard]] static QString descriptionAccessible(const Photo& photo);
    // The cell's tooltip: the file name, a line break, then the summary line.
    [[nodiscard]] static QString infobulle(const Photo& photo);
    // A text as it is written into the files under the character rules.
    [[nodiscard]] static QString commeEcrit(const QString& texte, const ReglesDeTexte& regles);
    [[nodiscard]] static PhotoStatus statut(const Photo& photo);

    // The captions' height below the thumbnail (5 + name line + 1 + summary line).
    [[nodiscard]] static double hauteurDesLegendes();

    // Paints the cell whose outer rectangle (margins included) is `cadre`, over the grid's surface.
    static void peindre(QPainter& peintre, const QRectF& cadre, const Photo& photo, const PhotoThumbnail* vignette,
        const Etat& etat, const QWidget* vue);
};
