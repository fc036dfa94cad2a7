// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/ImportDeLaFenetre.h"

#include "Files/Import/ImportService.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Calculs/BatchValues.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/MainWindow/Barre/BanniereDImport.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Observation/SuiviContinu.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// Sends files and folders to the window's import service one run at a time, whether they come
// through `importer` or from drops caught by an event filter on the target widget. While a run is
// busy, new addresses gather in `attente`. The end of a run, and the tracking of the service set
// up here, both queue `reprendre`, which launches all that waits as one run. The target widget
// must outlive this object, whose destructor removes the filter from it.
ImportDeLaFenetre::ImportDeLaFenetre(RootView& etat, ModelContext& contexte, const AppSettings& settings,
    Horloge& horloge, QWidget& cible, QObject* parent)
    : QObject(parent), etat(etat), contexte(contexte), settings(settings), horloge(horloge), cible(cible)
{
    cible.setAcceptDrops(true);
    cible.installEventFilter(this);
    // An import started elsewhere on the same service: what waits goes once it ends.
    suivreEnContinu(this, [this] {
        // The restart is queued to a later turn, where `reprendre` checks again, as another import
        // may have begun by then.
        if (!this->etat.importService().isImporting() && !tacheEnCours && !attente.isEmpty())
            QMetaObject::invokeMethod(
                this, [this] { reprendre(); }, Qt::QueuedConnection);
    });
}

ImportDeLaFenetre::~ImportDeLaFenetre()
{
    cible.removeEventFilter(this);
}

bool ImportDeLaFenetre::occupe() const
{
    // The flag covers a run started here until its banner is set; the service's own state also
    // covers imports started elsewhere.
    return tacheEnCours || etat.importService().isImporting();
}

void ImportDeLaFenetre::importer(const QList<QUrl>& urls)
{
    QList<QUrl> fichiers;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            fichiers << url;
    if (fichiers.isEmpty())
        return;
    if (occupe()) {
        // Arrival order and duplicates are kept: A and B, then C, leave as A, B, C.
        attente << fichiers;
        return;
    }
    lancer(std::move(fichiers));
}

void ImportDeLaFenetre::reprendre()
{
    if (occupe() || attente.isEmpty())
        return;
    // The queue is emptied before the launch, so arrivals during the new run start a fresh one.
    lancer(std::exchange(attente, {}));
}

void ImportDeLaFenetre::lancer(QList<QUrl> urls)
{
    QStringList chemins;
    for (const QUrl& url : urls)
        chemins << url.toLocalFile();
    // Raised before the task exists, so that calls made during the run are queued.
    tacheEnCours = true;
    tache.emplace([this, chemins](std::stop_token jeton) -> QCoro::Task<void> {
        auto& service = etat.importService();
        auto import = service.importFiles(chemins, BatchValues{}, std::nullopt, contexte, settings);
        const int importees = co_await std::move(import);
        if (jeton.stop_requested())
            co_return;
        std::optional<QString> probleme;
        // The problem's text is fetched only when the service reports a failed save; otherwise the
        // banner gets none.
        if (service.echecDEnregistrement())
            probleme = Enregistrement::shared().probleme();
        const AutresEcartsDImport autres{
            service.skippedTooLarge(), service.skippedUnnamable(), service.laissesParLArret()};
        etat.setBanner(
            banniereDImport(importees, service.skippedDuplicates(), service.skippedUnreadable(), probleme, autres));
        // Lowered after the banner and before the signal: receivers find the banner set and this
        // run no longer counted.
        tacheEnCours = false;
        Q_EMIT importTermine(importees);
        // What arrived meanwhile follows.
        QMetaObject::invokeMethod(
            this, [this] { reprendre(); }, Qt::QueuedConnection);
    });
}

QList<QUrl> ImportDeLaFenetre::fichiersDuDepot(const QMimeData& donnees)
{
    QList<QUrl> fichiers;
    if (!donnees.hasUrls())
        return fichiers;
    for (const QUrl& url : donnees.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            fichiers << url;
    return fichiers;
}

bool ImportDeLaFenetre::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != &cible)
        return QObject::eventFilter(objet, evenement);
    switch (evenement->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* glisser = static_cast<QDragMoveEvent*>(evenement);
        // Without a local file the event goes on to the widget, and the drop highlight is not
        // turned on.
        if (fichiersDuDepot(*glisser->mimeData()).isEmpty())
            return false;
        glisser->setDropAction(Qt::CopyAction);
        glisser->accept();
        etat.setIsTargetedForDrop(true);
        return true;
    }
    case QEvent::DragLeave: etat.setIsTargetedForDrop(false); return false;
    case QEvent::Drop: {
        auto* depot = static_cast<QDropEvent*>(evenement);
        // No DragLeave follows a drop, so the highlight is cleared here, for refused drops too.
        etat.setIsTargetedForDrop(false);
        const QList<QUrl> fichiers = fichiersDuDepot(*depot->mimeData());
        // The user's own photos, dragged out of the grid and back.
        if (fichiers.isEmpty() || DepartDuGlisser::glissementInterneRecent(horloge)) {
            // Returning true still ends the event here: the widget does not handle the refused
            // drop itself.
            depot->ignore();
            return true;
        }
        depot->setDropAction(Qt::CopyAction);
        depot->accept();
        // The import waits for a later turn, so the drop handler returns first. The addresses are
        // captured by copy, as the event's data does not outlast it.
        QMetaObject::invokeMethod(
            this, [this, fichiers] { importer(fichiers); }, Qt::QueuedConnection);
        return true;
    }
    default: return QObject::eventFilter(objet, evenement);
    }
}
