// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/ContenuDesApercus.h"

#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "Views/Sheets/Travaux/AnalysisSheet.h"
#include "Views/Sheets/Travaux/TraductionSheet.h"
#include "Views/Tutoriel/OutilsDeDemo.h"
#include "Views/Tutoriel/PhotosDeDemo.h"
#include "platform/Store/ModelContainer.h"

namespace {

// The demo library, or an empty one in memory when it cannot be had.
DemoDesApercus lireLaDemo(const EnvironnementDesApercus& env)
{
    // An unset `demo` function gives an empty value, handled below just like a library that could
    // not be built.
    DemoDesApercus demo = env.demo ? env.demo() : DemoDesApercus{};
    if (!demo.conteneur) {
        static std::shared_ptr<ModelContainer> vide; // kept for the life of the process
        // Opened by the first call that lacks a store and shared with later ones, since `demo`
        // only receives a copy of the pointer.
        if (!vide)
            vide = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
        // Photos that came without their store are dropped, so that the list and the store handed
        // to a sheet agree.
        demo.photos.clear();
        demo.conteneur = vide;
    }
    QList<QUuid> identifiants;
    for (const auto& photo : demo.photos)
        identifiants.append(photo->identifier());
    // Registered before the caller builds its view, so that `estDeDemo` already knows these photos
    // when the view uses them.
    PhotosDeDemo::inscrire(identifiants);
    return demo;
}

} // namespace

// Only the three sheets read the demo library; the settings pages get by with `pages`. Each call
// makes a new widget, which the caller must take over.
QWidget* contenuDeLApercu(ApercuTutoriel apercu, const EnvironnementDesApercus& env)
{
    const ContexteDesPages pages{env.settings, env.compte, env.pageInterface};
    switch (apercu) {
    case ApercuTutoriel::analyse: {
        DemoDesApercus demo = lireLaDemo(env);
        return new AnalysisSheet(OutilsDeDemo::shared().analyse, demo.photos, false,
            EnvironnementDesFeuilles{env.settings, env.compte, demo.conteneur, env.ouvrir});
    }
    case ApercuTutoriel::traduction: {
        DemoDesApercus demo = lireLaDemo(env);
        return new TraductionSheet(OutilsDeDemo::shared().traduction, demo.photos, nullptr,
            EnvironnementDesFeuilles{env.settings, env.compte, demo.conteneur, env.ouvrir});
    }
    case ApercuTutoriel::export_: {
        DemoDesApercus demo = lireLaDemo(env);
        // Built on the demo store's context, then pointed at the main window's own settings and
        // defaults.
        auto environnement = EcritureSheet::Environnement::standard(demo.conteneur->mainContext());
        environnement.settings = &env.settings;
        environnement.defaults = &env.defauts;
        return new EcritureSheet(
            demo.photos, env.envoi, [] {}, [](const Banner&) {}, std::move(environnement));
    }
    // The index picks the settings page; it goes from 3 to 5 below because no preview uses page 4.
    case ApercuTutoriel::compte: return nouvellePageDesReglages(0, pages);
    case ApercuTutoriel::reglagesAnalyse: return nouvellePageDesReglages(1, pages);
    case ApercuTutoriel::categories: return nouvellePageDesReglages(2, pages);
    case ApercuTutoriel::caracteres: return nouvellePageDesReglages(3, pages);
    case ApercuTutoriel::interface: return nouvellePageDesReglages(5, pages);
    }
    // Without a `default` label a compiler can warn about a preview that has no case.
    return nullptr;
}
