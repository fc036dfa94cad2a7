// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/Operations/MiseDesFichiers.h"
#include "platform/Store/PersistentIdentifier.h"
#include "platform/Threads/TachePrincipale.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AccesAuDisque;
class AppSettings;
class BanniereDEtape;
class ListeDesEtiquettes;
class ModelContext;
class Photo;
class QMimeData;
class QUndoStack;
class RootView;
struct DialoguesContribues;

// The main window's operations on photos that change the library and can be undone: removing
// photos from it, moving their files to the Trash, erasing their metadata, tagging them and
// placing them in the grid's custom order. Each saves through Enregistrement, registers its step
// on the window's undo stack (none without one) and sets the window's banner; the views follow
// through the change feeds. Main thread only.
class OperationsSurLesPhotos : public QObject {
    Q_OBJECT
public:
    struct Environnement {
        RootView& etat;
        ModelContext& contexte;
        QUndoStack* annulations;
        AppSettings& settings;
        ListeDesEtiquettes& etiquettes;
        // The file system seam of the Trash (the real one unless a test gives its own).
        MiseDesFichiers::Mettre mettre = Trash::mettre;
        const AccesAuDisque* disque = nullptr;
    };

    explicit OperationsSurLesPhotos(Environnement environnement, QObject* parent = nullptr);
    ~OperationsSurLesPhotos() override;

    // The title of the removal's confirmation for `photos`, out of `total` in the library.
    [[nodiscard]] static QString titreDuRetrait(qsizetype photos, qsizetype total);

    // Takes the photos out of the library, their files untouched; the undo puts each back with
    // every stored value it had. An empty list does nothing.
    void retirerLesPhotos(const QList<std::shared_ptr<Photo>>& photos);
    // Moves the photos' files to the Trash and takes out of the library the photos whose files
    // all went; the undo brings the files back and the photos with them.
    void mettreALaCorbeille(const QList<std::shared_ptr<Photo>>& photos);
    // Empties the photos' metadata, back to "à traiter", the defaults of the settings refilled.
    void effacerLesMetadonnees(const QList<std::shared_ptr<Photo>>& photos);
    // Puts the tag on (`ajouter`) or takes it off the photos of the library with these identifiers.
    void etiqueter(const QList<QUuid>& photos, const QString& nom, bool ajouter);
    // Places the dragged photos before (or after) the target in the grid's custom order, computed
    // over the photos of the filter with the search left out; true when a new order was set.
    bool deplacer(const QList<QUuid>& photos, const QUuid& cible, bool apres);

    // The notice `pictavoEffacerMetadonnees`: the photos of the library with these identifiers,
    // in library order, wait for the erase's confirmation (none found: nothing changes).
    void demanderLEffacement(const QList<QUuid>& photos);
    // A drop's photos: false when the drop carries no text; otherwise the text is decoded off the
    // main thread and, when it names photos, `puis` receives them later on the main thread.
    bool chargerLesPhotosGlissees(const QMimeData& donnees, std::function<void(const QList<QUuid>&)> puis);

    // The confirmations of the erase and of the Trash, for the window's chain: each takes the
    // photos pending when it is made and runs the operation on them when accepted.
    void contribuer(DialoguesContribues& dialogues);

private:
    // Leaves a batch filter that no photo of the library shows any more.
    void filtreApresRetrait();
    // The same by the library's counts, once they have taken in the saves of a large removal.
    void filtreApresUnGrandRetrait();
    void annoncerLeRetrait(qsizetype n);
    // A removal of many photos, written off the main thread (RetraitEnFond), with their
    // identifiers and their rows in the same order.
    void retirerEnFond(
        const QList<std::shared_ptr<Photo>>& photos, QList<QUuid> ordre, QList<PersistentIdentifier> lignes);
    // What the main thread does around the work of a large removal or of its redo: as the work
    // starts, the photos `partantes` gives leave the library's list ahead of the saves; once the
    // saves are in, those a refused save left come back in their places; after both, a batch
    // filter that shows no photo any more is left. The work's start, then its end.
    std::pair<std::function<void()>, std::function<void(qsizetype)>> autourDuGrandRetrait(
        std::function<QList<std::shared_ptr<Photo>>()> partantes);

    Environnement env;
    // The banners of the operations, which go when their step is undone.
    BanniereDEtape* annonce;
    std::vector<TachePrincipale<void>> chargements;
};
