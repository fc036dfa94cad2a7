// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The pieces of the settings pages drawn as a grouped form: the page itself on the palette's
// surface, its sections (a header over a card of rows) and the rows (a label at the leading edge,
// the control at the trailing one).

// A settings page: a scrolling column on the palette's surface colour (white in the light
// appearance, black in the dark one), with its sections from the top, 20 points from the edges.
class PageDeReglages : public QWidget {
    Q_OBJECT
public:
    explicit PageDeReglages(QWidget* parent = nullptr);

    // Adds a section (or any widget) under the last one.
    void ajouter(QWidget* section);
    // After the last section: the remaining room stays empty, and the help texts (texteDAide)
    // take the secondary colour, again at each change of appearance.
    void terminer();
    void colorerLesTextesSecondaires();

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QVBoxLayout* colonne;
};

// A section of a grouped form: its header, then a card (the palette's card colour, a one-point
// border, corners of 8 points) holding the rows, 12 points inside, 10 points apart; then an
// optional footer under the card, in the caption style and the secondary colour.
class SectionDeReglages : public QWidget {
    Q_OBJECT
public:
    explicit SectionDeReglages(const QString& titre, QWidget* parent = nullptr);

    void ajouter(QWidget* ligne);
    void setPied(const QString& texte);
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* pied() const { return pied_; }

private:
    QLabel* titre_;
    QWidget* carte;
    QVBoxLayout* lignes;
    QLabel* pied_ = nullptr;
};

// A labelled row: `libelle` (body style) at the leading edge, `valeur` at the trailing edge,
// centred vertically; `alignement` places the value's top when the value is taller than one line.
[[nodiscard]] QWidget* ligneDeReglage(
    const QString& libelle, QWidget* valeur, Qt::Alignment alignement = Qt::AlignVCenter);

// A help text of a form: caption style, wrapped over as many lines as it needs, in the secondary
// colour once its page is finished (PageDeReglages::terminer).
extern const char* const proprieteSecondaire;
[[nodiscard]] QLabel* texteDAide(const QString& texte);
