// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Bandeaux/BarreDeProgressionDuLot.h"

class EnvoiCoordinator;

// What the capsule shows of the send queue now (read through its observed fields).
[[nodiscard]] EtatDUnLot etatDeLEnvoi(const EnvoiCoordinator& coordinator);

// The send capsule of the main window: while a batch runs its progress, "Envoi 3 / 10", the
// server and the time left, "Détails" (`onOpen`) and "Arrêter"; after it the failed items, the
// hint to retry (or the message that ended the batch), "Détails" and a close button, and it hides
// itself 20 s after the pointer left it. Hiding sets the queue's `barreDesEchecsMasquee`; the
// main window shows the capsule while a batch runs or failures are left and not dismissed.
class EnvoiProgressBar : public BarreDeProgressionDuLot {
    Q_OBJECT
public:
    EnvoiProgressBar(std::shared_ptr<EnvoiCoordinator> coordinator, std::function<void()> onOpen,
        Horloge& horloge = Horloge::systeme(), QWidget* parent = nullptr);

    // Whether the main window shows the capsule (while the export sheet is closed): a batch runs,
    // or the last one left failed items the user has not dismissed. Reads observed fields.
    [[nodiscard]] static bool aMontrer(const EnvoiCoordinator& coordinator);
};
