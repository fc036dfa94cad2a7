// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QUuid>

// The one application-wide sender of the "pictavo…" notifications that tie the windows together
// (menus, main window, left column, grid, inspector). A poster emits the signal on `centre()`;
// an observer connects to it. Main thread only. ("pictavoFinDuGlisser" has its own sender,
// FinDuGlisser.)
class NotificationsPictavo final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static NotificationsPictavo& centre();

Q_SIGNALS:
    // Left column → grid: the section is about to change.
    void pictavoAvantChangementDeRubrique();
    // Zoom commands → grid: the change of thumbnail size (+30 or -30; 0 leaves it as it is).
    void pictavoTailleDesVignettes(double changement);
    // Main window → grid: start the inline rename of this photo.
    void pictavoRenommerUne(const QUuid& photo);
    // Inspector or grid → main window: erase the metadata of these photos, after confirmation.
    void pictavoEffacerMetadonnees(const QList<QUuid>& photos);
    // Delete-key monitor → main window: Delete or Backspace pressed in the main window, outside
    // any text.
    void pictavoToucheSupprimer();
    // Menu commands → main window.
    void openPictavoSettings();
    void pictavoRemoveExported();
    void pictavoRemoveAll();

private:
    NotificationsPictavo() = default;
};
