// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class AppSettings;
class ModelContext;
class Photo;

// The default pseudonym, credit, source and copyright of the settings fill the photos' fields of
// the same meaning wherever those are empty; a text the photo already has is never overwritten.
// A text counts as empty when nothing is left once white space and line ends are trimmed from
// both ends, and a default is written trimmed. Main thread only.

// Fills the empty fields of `photos` from the defaults of `reglages` (the shared settings when
// none is given), as one background write of the undo engine (Annulations::suivre), so that open
// undo steps keep these values. Returns the number of photos that received at least one default.
// Saves nothing.
int appliquerLesValeursParDefaut(const QList<std::shared_ptr<Photo>>& photos, const AppSettings* reglages = nullptr);

// The same over every photo of `contexte`, then saves it when a photo changed. A failed fetch
// changes nothing and a failed save is left for the next one (the changes stay pending in the
// context); neither is reported.
void appliquerLesValeursParDefautATout(ModelContext& contexte, const AppSettings* reglages = nullptr);

// The same as a batch work (FileDesLots), so that a library of 100,000 photos never holds the main
// thread long: the context's pending changes are saved first, the photos with an empty field are
// found off the main thread in the store, then filled a few hundred per slice, each checked again
// as it stands then (a text the user gave it meanwhile stays), and saved in slices. A quit finishes
// the queued works first (FileDesLots::terminer), this one with them. Outside the main context,
// done at once as above.
void remplirLesValeursParDefautEnTranches(ModelContext& contexte, const AppSettings* reglages = nullptr);

// The notice "ValeursParDefautChangees": one of the four default texts changed, in the settings
// window or through settings synchronisation, which post it; the main window listens and fills
// its whole library again. A Qt signal of one process-wide object, emitted on the poster's thread
// (the main thread) and delivered at once to direct connections.
class ValeursParDefautChangees : public QObject {
    Q_OBJECT
public:
    static const QString& nom();
    static ValeursParDefautChangees& centre();
    // Posts the notice.
    static void poster();

Q_SIGNALS:
    void recue();

private:
    ValeursParDefautChangees() = default;
};
