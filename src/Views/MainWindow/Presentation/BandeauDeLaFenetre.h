// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QUuid>
#include <QWidget>

class CroixDeFermeture;
class QLabel;
class RootView;
class VueDeSymbole;

// The banner of the main window: a card floating over the window's content, centred at its top
// 12 points down, at most 520 points wide, drawn only while the state's `banner` is set. A row of
// the icon (an orange triangle for an error, a green check mark otherwise), the title (callout,
// semibold) over the message (caption, secondary; left out when empty), and the close button
// ("Masquer ce bandeau"), on a rounded card with its border and a drop shadow. Each banner `id`
// gets one alarm of 6 s on the clock that then lowers `banner`; a new id replaces the alarm, an
// equal banner keeps it, and the close button lowers `banner` at once. Main thread only.
class BandeauDeLaFenetre : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurMaximale = 520;
    static constexpr int marge = 12;
    static constexpr Horloge::Duree duree{6000};

    // Over `hote` (the window's content), following `etat`.
    BandeauDeLaFenetre(RootView& etat, Horloge& horloge, QWidget* hote);

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* message() const { return message_; }
    [[nodiscard]] VueDeSymbole* icone() const { return icone_; }
    [[nodiscard]] CroixDeFermeture* fermeture() const { return fermeture_; }
    // The banner whose alarm is armed, if any.
    [[nodiscard]] std::optional<QUuid> idArme() const;

    // The icon's colour of a banner in an appearance.
    [[nodiscard]] static QColor couleurDeLIcone(bool erreur, const QWidget* vue);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void suivre();
    void placer();

    RootView& etat;
    Horloge& horloge;
    QWidget* hote;
    VueDeSymbole* icone_;
    QLabel* titre_;
    QLabel* message_;
    CroixDeFermeture* fermeture_;
    std::optional<QUuid> montre;
    bool erreur = false;
    Alarme alarme;
};
