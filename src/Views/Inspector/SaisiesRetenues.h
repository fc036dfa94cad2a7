// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;
class QWidget;

// The user's input to a form held while the form waits for what it is to show: from retenir() on,
// the keys, the text of the input method and the mouse buttons that reach `zone` or a widget in it
// are kept instead of delivered (the focus still moves where the user clicks); relacher() delivers
// them in order to the widgets still there, once the form shows its new content, and abandonner()
// drops them. Main thread.
class SaisiesRetenues final : public QObject {
    Q_OBJECT
public:
    explicit SaisiesRetenues(QWidget& zone, QObject* parent = nullptr);
    ~SaisiesRetenues() override;

    void retenir();
    void relacher();
    void abandonner();
    [[nodiscard]] bool enCours() const { return enCours_; }
    [[nodiscard]] qsizetype retenues() const { return qsizetype(evenements.size()); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct Retenu {
        QPointer<QObject> cible;
        std::unique_ptr<QEvent> evenement;
    };

    void arreter();

    QPointer<QWidget> zone;
    bool enCours_ = false;
    std::vector<Retenu> evenements;
};
