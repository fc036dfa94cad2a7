// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QUuid>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

// The host of the thumbnails' context menu, over the grid's viewport: a right press on a
// thumbnail is kept from the grid's click handling, and the mouse's context-menu request then
// shows the menu built for the photo under the pointer. A request from the keyboard, a request
// over a text field (the inline rename) or over no photo, and a photo without a menu go on
// unchanged. It never changes the selection. Main thread.
class MenuDesVignettes final : public QObject {
    Q_OBJECT
public:
    explicit MenuDesVignettes(QWidget& vue);

    // The photo whose thumbnail lies under a point of the view; none until set.
    std::function<std::optional<QUuid>(const QPoint&)> photoSous = [](const QPoint&) { return std::nullopt; };
    // The menu of a photo (the host deletes it once closed); none until set.
    std::function<QMenu*(const QUuid&)> construire = [](const QUuid&) { return nullptr; };
    // Shows the menu at a global point until it closes; QMenu::exec by default.
    std::function<void(QMenu&, const QPoint&)> montrer;

    // Whether a mouse request at this point of the view goes on (true) or showed a menu (false).
    bool traiter(const QPoint& point, const QPoint& global);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    [[nodiscard]] bool surUnChamp(const QPoint& point) const;

    QWidget& vue;
};
