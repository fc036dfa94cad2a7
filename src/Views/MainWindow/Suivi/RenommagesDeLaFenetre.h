// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files/Renommage/RenameService.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>

class BanniereDEtape;
class ModelContext;
class QUndoStack;
class RootView;

// The main window's renames: one photo's file renamed in place (the grid and the inspector's
// file name), the files of several photos renamed as the rename sheet planned them (one undo step
// "Renommage" that gives the old names back), and an import batch renamed from the alert
// "Renommer le lot" (no undo step). Each reports in the window's banner. Main thread.
class RenommagesDeLaFenetre : public QObject {
    Q_OBJECT
public:
    RenommagesDeLaFenetre(RootView& etat, ModelContext& contexte, QUndoStack* annulations, QObject* parent = nullptr);

    // The alert's confirmation: renames the batch `lotRenomme` to `nouveauNomDeLot` (trimmed),
    // unless the typed name is the batch's name as shown.
    void renommerLeLot();
    // The typed name of one photo's file, cleaned into a base name and planned alone.
    void renommerUnePhoto(const std::shared_ptr<Photo>& photo, const QString& saisie);
    // Carries out the planned renames, registers the undo step and sets the banner.
    void appliquerLesRenommages(const QList<RenameService::Projet>& projets);
    // Gives the photos of `noms` (identifier to base name) those names again, as the rename sheet
    // plans them; photos that left the library are skipped. Reports nothing.
    static void remettreLesNoms(const QHash<QUuid, QString>& noms, ModelContext& contexte);

private:
    RootView& etat;
    ModelContext& contexte;
    QPointer<QUndoStack> annulations;
    // The banner of a rename, which goes when its step is undone.
    BanniereDEtape* annonce;
};
