// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/EtapeTutoriel.h"
#include "Views/Tutoriel/ContenuDesApercus.h"
#include "platform/Threads/Horloge.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class AncresDuTutoriel;
class CarteDEtape;
class QGraphicsOpacityEffect;
class QVariantAnimation;
class RootView;

// The tutorial over the main window's content. A child of `hote` that always covers it; with no
// step it draws nothing and lets every click through. With a step (RootView's etapeTutoriel) it
// dims the content (black at 42 %), cuts a hole around the step's element found in the anchors,
// outlines it in green, and shows the step's card beside that element, or, for a window step, the
// panel with the window's preview, centred. For a step of the window's bar it draws no hole: the
// ring goes around the bar's element (RepereDeBarre) and the card 16 points below the content's
// top, under the element. "Suivant", a click on the dimming (the hole included) and Return move
// to the next step (none after the last); "Précédent" to the one before; "Quitter" and
// "Terminer" end. The keyboard's focus stays in the card while a step is shown ("Suivant" has it
// at each step, Tab and Shift+Tab go round the card's buttons, Space presses the one that has
// it); at the end it goes back where it was before the tutorial. The card and the panel fade in over 0.2 s. The ring is placed again at each
// step change and, once the layouts have settled (a wait of 0 on the clock), after each resize or
// change to and from full screen of `fenetre`; it goes when the tutorial ends or the overlay does.
// The hole follows its element as the content's layout moves it.
// Main thread only.
class TutorielOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr int dureeDeNavigation = 200; // milliseconds

    TutorielOverlay(RootView& etat, QWidget* hote, QWidget* fenetre, AncresDuTutoriel* ancres,
        Horloge& horloge = Horloge::systeme());
    ~TutorielOverlay() override;

    // What the window previews read (without it they show the kit's background alone).
    void setEnvironnementDesApercus(EnvironnementDesApercus environnement);

    [[nodiscard]] std::optional<EtapeTutoriel> etape() const;
    void suivant();
    void precedent();
    void quitter();

    [[nodiscard]] CarteDEtape* carte() const { return carte_; }
    [[nodiscard]] std::optional<QRectF> surbrillance() const { return surbrillance_; }
    [[nodiscard]] std::optional<QRectF> cadreDeBarre() const { return cadreDeBarre_; }
    [[nodiscard]] QVariantAnimation* fondu() const { return fondu_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    // A change of interface language builds the card again in the new language.
    void changeEvent(QEvent* evenement) override;

private:
    QMetaObject::Connection suiviDuFocus;
    void appliquerEtape();
    void placerAnneau();
    void programmerAnneau();
    void disposer();
    // Lays the overlay out again on a later turn of the event loop (once, however often asked).
    void programmerDisposition();
    void suivreLaCible();
    [[nodiscard]] std::optional<QRectF> ancre(EtapeTutoriel etape) const;

    RootView& etat;
    QPointer<QWidget> hote;
    QPointer<QWidget> fenetre;
    AncresDuTutoriel* ancres;
    Horloge& horloge;
    std::optional<EnvironnementDesApercus> apercus;
    CarteDEtape* carte_ = nullptr;
    QGraphicsOpacityEffect* opacite = nullptr;
    QVariantAnimation* fondu_;
    std::optional<QRectF> surbrillance_;
    std::optional<QRectF> cadreDeBarre_;
    Alarme attenteDeLAnneau;
    // The element of the spotlit step, followed as it moves, changes size, shows or hides.
    QPointer<QWidget> cibleSuivie;
    QPointer<QWidget> focusAvant;
    bool dispositionProgrammee = false;
};
