// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/RenommagesDeLaFenetre.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Calculs/LibraryStats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/MainWindow/Operations/BanniereDEtape.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/BannieresDuSuivi.h"

#include <QFileInfo>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

// The name of the photo's main file without its extension.
QString nomSansExtension(const Photo& photo)
{
    // Only the last extension goes: "plage.v2.jpg" gives "plage.v2".
    return QFileInfo(photo.filePath()).completeBaseName();
}

} // namespace

// Carries the window's renames from the typed or planned name to the banner. RenameService plans
// and applies them, and this class compares the names before and after to learn what an undo step
// must cover. Renames of files, whether of one photo or several, meet in `appliquerLesRenommages`;
// a batch rename takes its own path and leaves no step. Undo and redo both go through
// `remettreLesNoms`, which finds the photos again by identifier.
RenommagesDeLaFenetre::RenommagesDeLaFenetre(
    RootView& etat, ModelContext& contexte, QUndoStack* annulations, QObject* parent)
    : QObject(parent), etat(etat), contexte(contexte), annulations(annulations),
      annonce(new BanniereDEtape(etat, annulations, this))
{
}

void RenommagesDeLaFenetre::renommerLeLot()
{
    // A copy, because the getter returns a reference to the field that is cleared below.
    const auto lot = etat.lotRenomme();
    if (!lot)
        return;
    const QString ancien = *lot;
    const QString saisie = etat.nouveauNomDeLot();
    // Cleared before any early return, so the alert closes whatever the typed name leads to.
    etat.setLotRenomme(std::nullopt);
    // The comparison is with the name as displayed, which can differ from the stored one:
    // confirming the alert untouched must not write the displayed name into the photos.
    if (saisie == nomAfficheDuLot(ancien))
        return;
    const int nombre = RenameService::renommerLeLot(ancien, saisie, etat.bibliotheque().photos(), contexte);
    if (nombre == 0)
        return;
    const QString nouveau = saisie.trimmed();
    // A window filtered on this batch follows it to its new name; it would otherwise go on
    // filtering by the old one.
    if (etat.filter() == LibraryFilter::batch(ancien))
        etat.setFilter(LibraryFilter::batch(nouveau));
    etat.setBanner(BannieresDuSuivi::lotRenomme(nombre, nouveau));
}

void RenommagesDeLaFenetre::renommerUnePhoto(const std::shared_ptr<Photo>& photo, const QString& saisie)
{
    const auto projet = RenameService::projet(photo, RenameService::nettoyer(saisie), {}, {});
    if (projet.empechement) {
        etat.setBanner(BannieresDuSuivi::renommageImpossible(photo->fileName(), *projet.empechement));
        return;
    }
    // A name that comes out the same ends here, without a banner or an undo step.
    if (projet.ancien != projet.nouveau)
        appliquerLesRenommages({projet});
}

void RenommagesDeLaFenetre::appliquerLesRenommages(const QList<RenameService::Projet>& projets)
{
    // The old names must be read before `appliquer`, which changes the paths they come from.
    QHash<QUuid, QString> avant;
    for (const auto& projet : projets)
        if (projet.changeQuelqueChose())
            avant.insert(projet.photo->identifier(), nomSansExtension(*projet.photo));
    const auto bilan = RenameService::appliquer(projets, contexte);
    if (bilan.renommees == 0 && bilan.echecs.isEmpty())
        return;
    QHash<QUuid, QString> apres;
    for (const auto& projet : projets) {
        const auto ancien = avant.constFind(projet.photo->identifier());
        // Only photos whose name really changed enter the step: if one of three renames fails and
        // its file keeps its name, undo covers the other two.
        if (ancien != avant.cend() && nomSansExtension(*projet.photo) != *ancien)
            apres.insert(projet.photo->identifier(), projet.base);
    }
    // The stack is held by a QPointer and may be absent or already destroyed; the renames then
    // stand without a step.
    const bool etape = !apres.isEmpty() && annulations;
    if (etape) {
        QHash<QUuid, QString> retour;
        for (auto it = apres.cbegin(); it != apres.cend(); ++it)
            retour.insert(it.key(), avant.value(it.key()));
        // The callbacks capture the context and their own copies of the names, not `this`, so they
        // can run after this object is gone. The context itself must outlive the stack's steps.
        ModelContext* ctx = &contexte;
        Annulations::inscrire(
            u"Renommage"_s, annulations, [retour, ctx] { remettreLesNoms(retour, *ctx); },
            [apres, ctx] { remettreLesNoms(apres, *ctx); });
    }
    // The banner also comes when every rename failed; `etape` tells it whether there is a step to
    // follow.
    annonce->annoncer(BannieresDuSuivi::renommage(bilan), etape);
}

void RenommagesDeLaFenetre::remettreLesNoms(const QHash<QUuid, QString>& noms, ModelContext& contexte)
{
    const QSet<QUuid> ids(noms.keyBegin(), noms.keyEnd());
    // The photos are looked up again at each undo or redo, so the step keeps none of them alive;
    // if the lookup yields nothing, no name is touched.
    auto photos = photosAvecIdentifiants(ids, contexte);
    if (!photos)
        return;
    QList<std::pair<std::shared_ptr<Photo>, QString>> paires;
    for (const auto& photo : *photos)
        paires.push_back({photo, noms.value(photo->identifier())});
    (void)RenameService::appliquer(RenameService::projets(paires), contexte);
}
