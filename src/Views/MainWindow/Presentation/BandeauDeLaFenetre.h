// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class CroixDeFermeture;
class OmbreEtFondu;
class QLabel;
class QVariantAnimation;
class RootView;
class VueDeSymbole;

// The banner of the main window: a card floating over the window's content, centred at its top
// 12 points down, at most 520 points wide, and always within the pane it reports on (the first
// shown of the panes given, else the whole content): narrowed to its width, moved aside into it.
// It is drawn only while the state's `banner` is set. A row of the icon (an orange triangle for an
// error, a green check mark otherwise), the title (callout, semibold) over the message (caption,
// secondary; left out when empty), and the close button ("Masquer ce bandeau"), on a rounded card
// with its border and a drop shadow. Each banner `id` gets one alarm of 6 s on the clock that
// then lowers `banner`; a new id replaces the alarm, an equal banner keeps it, and the close
// button lowers `banner` at once. The card comes in from the top edge while it fades in; when
// its 6 s are over it leaves the same way; the close button, and anything else that lowers
// `banner`, take it away at once. Main thread only.
class BandeauDeLaFenetre : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurMaximale = 520;
    static constexpr int marge = 12;
    static constexpr Horloge::Duree duree{6000};
    static constexpr int dureeDeLaTransitionMs = 300;

    // Over `hote` (the window's content), following `etat`.
    BandeauDeLaFenetre(RootView& etat, Horloge& horloge, QWidget* hote);

    // The panes the card reports on, by preference: the first of them shown bounds the card.
    void setPanneaux(const QList<QWidget*>& vues);

    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* message() const { return message_; }
    [[nodiscard]] VueDeSymbole* icone() const { return icone_; }
    [[nodiscard]] CroixDeFermeture* fermeture() const { return fermeture_; }
    // The banner whose alarm is armed, if any.
    [[nodiscard]] std::optional<QUuid> idArme() const;
    // The coming in (towards 1) or the leaving (towards 0) of the card; its value is how far in
    // the card is: its opacity, and the part of its height shown below the top edge.
    [[nodiscard]] QVariantAnimation* transition() const { return transition_; }
    [[nodiscard]] double presence() const { return presence_; }

    // The icon's colour of a banner in an appearance.
    [[nodiscard]] static QColor couleurDeLIcone(bool erreur, const QWidget* vue);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void suivre();
    void placer();
    void animer(double vers);

    RootView& etat;
    Horloge& horloge;
    QWidget* hote;
    QList<QPointer<QWidget>> panneaux;
    VueDeSymbole* icone_;
    QLabel* titre_;
    QLabel* message_;
    CroixDeFermeture* fermeture_;
    std::optional<QUuid> montre;
    bool erreur = false;
    Alarme alarme;
    OmbreEtFondu* ombre;
    QVariantAnimation* transition_;
    double presence_ = 0;
    // The next lowering of `banner` is the end of the 6 s: the card leaves with its transition.
    bool sortieAnimee = false;
};
