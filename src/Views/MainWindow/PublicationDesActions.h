// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/ActionsDuTravail.h"
#include "Views/MainWindow/ActionsSurLaSelection.h"

#include <QObject>

#include <optional>

// Where the main window publishes its two command records for the menus: the window sets them
// whenever its state changes, clears them when it goes; the menus read them when built and again
// when an item fires. Main thread only.
class PublicationDesActions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<ActionsSurLaSelection>& selection() const { return selection_; }
    [[nodiscard]] const std::optional<ActionsDuTravail>& travail() const { return travail_; }

    void publier(ActionsSurLaSelection selection, ActionsDuTravail travail)
    {
        selection_ = std::move(selection);
        travail_ = std::move(travail);
        Q_EMIT change();
    }
    void retirer()
    {
        selection_.reset();
        travail_.reset();
        Q_EMIT change();
    }

Q_SIGNALS:
    void change();

private:
    std::optional<ActionsSurLaSelection> selection_;
    std::optional<ActionsDuTravail> travail_;
};
