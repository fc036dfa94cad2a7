// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// When the environment sets PICTAVO_MARQUES_DE_LANCEMENT, the program writes to its standard error
// the monotonic clock (CLOCK_MONOTONIC, in nanoseconds) at moments of its start, one line each:
//
//     pictavo-marque magasin-ouvert <ns>     the library's store is open (its list not read yet)
//     pictavo-marque premiere-image <ns>     the window's first frame has been drawn and handed over
//     pictavo-marque premieres-photos <ns>   the first frame of the grid with photos in it
//     pictavo-marque liste-peinte <ns>       the first frame of the grid that shows the whole list
//
// A launcher that read the same clock just before it started the program knows how long the user
// waited, without capturing the screen. Each frame's moment is noted once the frame's paint is
// over (the next turn of the main loop), so that the frame's own cost is counted. Main thread.
class MarquesDuLancement : public QObject {
public:
    // Follows `fenetre` and its photo grid `grille` when the environment asks for the marks;
    // `photosVenues` holds once the grid has photos to show, `listeVenue` once it has the whole
    // photo list. Nothing otherwise.
    static void suivre(
        QWidget& fenetre, QWidget& grille, std::function<bool()> photosVenues, std::function<bool()> listeVenue);
    // Writes the mark of `moment` now, when the environment asks for the marks.
    static void noter(const char* moment);

    // The line of a mark, as written.
    [[nodiscard]] static QByteArray ligne(const char* moment, long long nanosecondes);
    // The monotonic clock now, in nanoseconds.
    [[nodiscard]] static long long maintenant();
    // Writes `texte` to the standard error at once.
    static void ecrire(const QByteArray& texte);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    MarquesDuLancement(
        QWidget& fenetre, QWidget& grille, std::function<bool()> photosVenues, std::function<bool()> listeVenue);
    // Writes the mark once the main loop turns again, after the paint that asked for it.
    void marquerApresLaPeinture(const char* moment);

    QPointer<QWidget> fenetre;
    QPointer<QWidget> grille;
    std::function<bool()> photosVenues;
    std::function<bool()> listeVenue;
    bool imageMarquee = false;
    bool photosMarquees = false;
    bool listeMarquee = false;
};
