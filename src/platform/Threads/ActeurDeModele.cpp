// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/ActeurDeModele.h"

#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/LacherHorsDuFil.h"

// Ties a context to one thread by making, using and dropping it only in work queued on the actor's
// own queue. Both constructors queue its creation first, so later work finds either the context or
// the stored failure.
ActeurDeModele::ActeurDeModele(
    std::shared_ptr<ModelContainer> conteneur, const QString& nom, QThread::Priority priorite)
    : conteneur(std::move(conteneur)), file(nom, priorite)
{
    faireLeContexte();
}

ActeurDeModele::ActeurDeModele(
    std::shared_ptr<ModelContainer> conteneur, const QString& nom, PrioriteDuFil::Gentillesse gentillesse)
    : conteneur(std::move(conteneur)), file(nom, gentillesse)
{
    faireLeContexte();
}

void ActeurDeModele::faireLeContexte()
{
    file.ajouter([this] {
        try {
            contexte = this->conteneur->nouveauContexte();
        } catch (...) {
            // Kept, since the constructor does not wait for this work; leContexte() throws it
            // again for each work item.
            echec = std::current_exception();
        }
    });
}

ActeurDeModele::~ActeurDeModele()
{
    // Queued behind the work already there, which still finds its context.
    file.ajouter([this] { contexte.reset(); });
    file.attendre();
}

ModelContext& ActeurDeModele::leContexte()
{
    if (!contexte)
        std::rethrow_exception(echec);
    return *contexte;
}

void lacherLActeurHorsDuFil(std::unique_ptr<ActeurDeModele> acteur)
{
    if (!acteur)
        return;
    // Emptied by the work itself, whichever copy of the work goes last.
    auto boite = std::make_shared<std::unique_ptr<ActeurDeModele>>(std::move(acteur));
    LacherHorsDuFilDetail::surLeFilDesLachers([boite] { boite->reset(); });
}
