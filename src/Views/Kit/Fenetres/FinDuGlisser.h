// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The application notification "pictavoFinDuGlisser": the photo grid posts it when a drag out of
// it ends and on every mouse press, mouse move, key press and scroll it sees. Observers take it
// to mean that no drag is in progress any more (the keyword editor ends a chip drag dropped
// outside the chips). Main thread only.
class FinDuGlisser final : public QObject {
    Q_OBJECT
public:
    // The one sender of the notification, for connecting to it.
    [[nodiscard]] static FinDuGlisser& centre();
    // Posts the notification.
    static void publier();

Q_SIGNALS:
    void pictavoFinDuGlisser();

private:
    FinDuGlisser() = default;
};
