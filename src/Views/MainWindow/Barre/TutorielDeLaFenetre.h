// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/EtapeTutoriel.h"
#include "platform/Threads/Horloge.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Photo;
class RootView;

// Where the tutorial's overlay goes: a transparent child of the window's content, covering it and
// kept above its other children (the toolbar stays outside it; the tutorial's ring is drawn there
// by the tutorial itself). Outside a step every click and drop passes through it to the content
// below. Main thread only.
class HoteDuTutoriel : public QWidget {
    Q_OBJECT
public:
    HoteDuTutoriel(RootView& etat, QWidget& contenu);
    ~HoteDuTutoriel() override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void rattacher();
    void suivreLEtape();

    RootView& etat;
    QPointer<QWidget> contenu;
};

// The tutorial in the main window: its start 0.7 s after the welcome window has been seen (once
// per installation), its start on demand, and the selection as the steps go: the inspector's step
// selects a photo (the first demo photo over an empty library, else the first visible photo when
// nothing is selected), and the end of the tutorial over an empty library empties the selection.
// Main thread only.
class TutorielDeLaFenetre : public QObject {
    Q_OBJECT
public:
    using PhotosDeDemo = std::function<QList<std::shared_ptr<Photo>>()>;

    static constexpr Horloge::Duree delaiDuDepart{700};

    TutorielDeLaFenetre(RootView& etat, Horloge& horloge, QObject* parent = nullptr);
    ~TutorielDeLaFenetre() override;

    // The demo photos the tutorial shows over an empty library (none by default).
    void setPhotosDeDemo(PhotosDeDemo photos) { photosDeDemo = std::move(photos); }
    // The start on demand (the help button): the first step, whether seen before or not.
    void demarrer();
    // The automatic start is waiting for its delay.
    [[nodiscard]] bool departEnAttente() const { return depart.estArmee(); }

private:
    void programmerLeDepart();
    void apresLEtape(std::optional<EtapeTutoriel> ancienne, std::optional<EtapeTutoriel> nouvelle);

    RootView& etat;
    Horloge& horloge;
    PhotosDeDemo photosDeDemo;
    Alarme depart;
    std::optional<EtapeTutoriel> etapeVue;
};
