// SPDX-License-Identifier: GPL-3.0-or-later
// A change of the interface language as the user makes it: the program's main window (as the
// program builds it, with Qt's own translations following the language) over 100,000 analysed
// photos read from their store as at a start, offscreen, 1600 × 1000, and its settings window
// opened by Ctrl+, on the Interface page, in front; the language chosen in that page's list by clicks, from
// French to English and back, each from the click on the language until the windows have painted
// it (the tabs, the Interface page, the menus) and the loop has been calm half a second, as the
// program's stall watch sees the change.
// Goal: no stretch of the main thread over one frame (16 ms). Reported: the longest stretch, the
// most processor time within one, the end of the last stretch over a frame and the main thread's
// processor time. PICTAVO_BANC_TOURS sets the number of changes (4 by default, more for a
// profile). With PICTAVO_BANC_COEURS_OCCUPES=1 the cores the program may not use (taskset)
// are kept busy meanwhile.
#include "App/TraductionsDeQt.h"
#include "BancDeVues.h"
#include "CoeursOccupes.h"
#include "FenetreEtReglagesDeBanc.h"
#include "JusquALaPeinture.h"
#include "Models/Langues/LangueInterface.h"
#include "PhotosAnalysees.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/GroupeDeReglages.h"
#include "Views/Settings/SettingsView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreDePhotos = 100'000;
constexpr int calmeMs = 500;

struct Banc : BancDeVues::Partage<Banc>, FenetreEtReglagesDeBanc {
    std::unique_ptr<TraductionsDeQt> traductionsDeQt;

    Banc()
    {
        magasin.remplir(nombreDePhotos, PhotosAnalysees::photo);
        // As at a start: the photos read from the file, what they keep out of memory not yet;
        // Qt's own texts follow the language.
        ouvrirParLaFabrique([this] { traductionsDeQt = std::make_unique<TraductionsDeQt>(settings); });
        ouvrirLesReglages();
    }
    ~Banc()
    {
        fermer();
        traductionsDeQt.reset();
    }

    // The settings window's language list as its Interface page holds it now.
    static MenuDeroulant* listeDesLangues()
    {
        auto* reglages = qobject_cast<SettingsView*>(fenetreDesReglages());
        auto* page = reglages != nullptr ? qobject_cast<AppearanceSettings*>(reglages->page(5)) : nullptr;
        return page != nullptr ? page->menuDeLangue() : nullptr;
    }

    // Opens the list with a click; the item of `langue` in the menu it opened.
    static std::pair<QMenu*, QAction*> ouvrirLaListe(LangueInterface langue)
    {
        MenuDeroulant* liste = listeDesLangues();
        if (liste == nullptr)
            qFatal("The settings window shows no language list");
        // The settings window in front, as the user has it when choosing there (the offscreen
        // platform leaves the main window active).
        QWidget* reglages = liste->window();
        reglages->activateWindow();
        if (!attendreQue([reglages] { return QApplication::activeWindow() == reglages; }, 5000))
            qFatal("The settings window does not come in front");
        QTest::mouseClick(liste, Qt::LeftButton, {}, liste->rect().center());
        if (!attendreQue([liste] { return liste->menuOuvert() != nullptr && liste->menuOuvert()->isVisible(); }, 5000))
            qFatal("The language list did not open");
        QMenu* menu = liste->menuOuvert();
        for (QAction* action : menu->actions())
            if (action->text() == Langues::nomPropre(langue))
                return {menu, action};
        qFatal("The language list has no item for the language");
    }

    // Whether both windows show the language's texts: the settings' tabs and the Interface page
    // shown, the main window's menus.
    bool toutEn(LangueInterface langue) const
    {
        if (langueCourante() != langue)
            return false;
        auto* reglages = qobject_cast<SettingsView*>(fenetreDesReglages());
        if (reglages == nullptr || reglages->onglets() == nullptr
            || reglages->onglets()->tabText(reglages->onglets()->count() - 1) != traduire(QStringLiteral("Interface")))
            return false;
        const auto* page = qobject_cast<AppearanceSettings*>(reglages->onglets()->currentWidget());
        const QList<GroupeDeReglages*> groupes = page != nullptr ? page->groupes() : QList<GroupeDeReglages*>{};
        if (groupes.size() < 2 || groupes.at(1)->entete()->text() != traduire(QStringLiteral("Valeurs par défaut")))
            return false;
        const QMenuBar* barre = application->findChild<QMenuBar*>();
        return barre != nullptr && !barre->actions().isEmpty()
            && barre->actions().constFirst()->text() == traduire(QStringLiteral("&Fichier"));
    }
};

void BM_ChangerDeLangue(benchmark::State& state)
{
    Banc& banc = Banc::partage();
    const CoeursOccupes occupes;
    MesuresDuBanc mesures(state);
    for (auto _ : state) {
        const LangueInterface cible = banc.settings.langueInterface() == LangueInterface::francais
            ? LangueInterface::anglais
            : LangueInterface::francais;
        const auto [menu, item] = Banc::ouvrirLaListe(cible);
        const MesureJusquALaPeinture mesure = mesurerJusquALaPeinture(
            *banc.application,
            [menu, item] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center()); },
            [&] { return banc.toutEn(cible); }, 60'000, calmeMs);
        if (!mesures.garder(mesure, "the window did not paint after the change of language"))
            break;
    }
    mesures.rapporter();
    banc.settings.setLangueInterface(LangueInterface::francais);
    state.counters["coeurs_occupes"] = occupes.nombre();
}
BENCHMARK(BM_ChangerDeLangue)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(qEnvironmentVariableIntValue("PICTAVO_BANC_TOURS") > 0
            ? qEnvironmentVariableIntValue("PICTAVO_BANC_TOURS")
            : 4);

} // namespace

int main(int argc, char** argv)
{
    return BancDeVues::executer<Banc>(argc, argv);
}
