// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/Horloge.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class BarrageDesEntrees;
class Bibliotheque;
class DelegueDeLApp;
class FeuilleDeDemarrage;
class InstanceUnique;
struct EchecDOuverture;
class MisesAJour;
class ModelContainer;
struct StockageOuvert;
class PVAccount;
class QWidget;
class SuiviDuTheme;
class ThemeDuSysteme;
namespace FinDemandee {
enum class Suite : std::uint8_t;
}

// The library store's failure at this start, for the main window's blocking banner; none when
// the store opened. Set at most once, at start-up.
[[nodiscard]] const std::optional<EchecDOuverture>& erreurDOuvertureDeLaBibliotheque();
// The store file this start opened (or tried to open); none before. The uninstall reads it.
[[nodiscard]] const std::optional<QString>& emplacementOuvertDeLaBibliotheque();

// The start of the program and what lives as long as it: the updates, the single running copy
// (a later launch hands its files and "pictavo:" addresses over and leaves with status 0), the
// settings and the account, the library store (an empty store in memory when the file cannot be
// opened), the thumbnail folder and its move, the one-shot migrations, the sending layer, the
// recovery of held batches, the settings sync, the palette and the theme. Main thread only.
//
// The main window plugs in through `FabriqueDeFenetre`: once the library's store is open, `lancer`
// makes it with this object at hand (container, library, delegate for the files and the
// activation), shows it at once and runs the event loop, while the photo list is read apart; the
// window takes no input until the list has come, and the start's chores that use the library
// begin then. Without a factory, the program reads the list, says how many photos the library
// holds and ends.
class PictavoApp : public QObject {
    Q_OBJECT
public:
    using FabriqueDeFenetre = std::function<QWidget*(PictavoApp& app)>;

    // Runs the start in order, then the window's event loop; the process's exit status. Call it
    // after the application object is made. `arguments`: the launch's own, without the program's
    // name.
    static int lancer(const QStringList& arguments, const FabriqueDeFenetre& fabrique = {});
    // The start of `lancer` without its event loop, for a caller that runs the loop itself: the
    // process's exit status when the program ends there (handed over to the running copy, a store
    // that cannot be opened, no window to make); none once the window is made and shown. The
    // start's objects are then `enCours()`, its window `fenetre()`.
    static std::optional<int> demarrer(const QStringList& arguments, const FabriqueDeFenetre& fabrique);
    // The objects of the start that `demarrer` made last; none before.
    [[nodiscard]] static PictavoApp* enCours();
    // At the program's end, once nothing saves any more: the store and the photo list are left to
    // the end of the process, which gives their memory back at once, instead of freeing every
    // record one by one. The store's file needs nothing more: each save is already in it.
    static void laisserLaBibliothequeALaFinDuProcessus();

    [[nodiscard]] AppSettings& settings() const;
    [[nodiscard]] PVAccount& account() const;
    [[nodiscard]] MisesAJour& misesAJour() const;
    [[nodiscard]] const std::shared_ptr<ModelContainer>& container() const { return container_; }
    [[nodiscard]] Bibliotheque& bibliotheque() const { return *bibliotheque_; }
    [[nodiscard]] DelegueDeLApp& delegue() const { return *delegue_; }
    [[nodiscard]] SuiviDuTheme& theme() const { return *suiviDuTheme; }
    // The window the factory made; none without one, or once it is gone.
    [[nodiscard]] QWidget* fenetre() const;

    // The desktop session asks the program to save before it ends (the session manager's request,
    // QGuiApplication::commitDataRequest), as a quit does: the field being typed in commits and the
    // library saves; when that fails and the session allows it (`interactionPermise`, asked only
    // then), the quit's question over the window, whose "Ne pas quitter" asks to cancel the
    // logout (FinDemandee::pourLaSession).
    FinDemandee::Suite finDeLaSession(const std::function<bool()>& interactionPermise);
    // A signal asks the program to end (SIGTERM, SIGHUP, SIGINT, from the main loop): the field
    // being typed in commits, the save is tried once, and the loop ends with status 0, or 1 when
    // the save failed (logged). The first signal only; the next ones find the end under way.
    void finParSignal(int signal);

    ~PictavoApp() override;

Q_SIGNALS:
    // The photo list of the library has come: the window takes input from then on.
    void bibliothequeLue();
    // The one-shot migrations of this start are done.
    void migrationsFinies();

private:
    PictavoApp();
    void prendreLeStockage(const StockageOuvert& ouvert);
    // The window made by the factory over the library, and shown.
    void montrerLaFenetre();
    // Once the list has come: the window, made again over the store in memory when the list read
    // as damaged, takes input; the chores begin.
    void apresLaLecture();
    // The start's chores that read or write the library, in order, with the launch's files.
    void poursuivre();
    void lancerLesMigrations();
    // The progress sheet over `fenetre`, when the migrations run on past half a second.
    void montrerLaFeuilleSiLongue(QWidget* fenetre);
    // The signals that ask the program to end, and the desktop session's request to save, answered
    // from now on.
    void suivreLesFinsDemandees();

    QDateTime debut = QDateTime::currentDateTime();
    DelegueDeLApp* delegue_;
    InstanceUnique* instance = nullptr;
    std::shared_ptr<ModelContainer> container_;
    std::shared_ptr<Bibliotheque> bibliotheque_;
    ThemeDuSysteme* themeDuSysteme = nullptr;
    SuiviDuTheme* suiviDuTheme = nullptr;
    struct Demenagement;
    std::unique_ptr<Demenagement> demenagement;
    QPointer<QObject> fenetre_;
    FabriqueDeFenetre fabrique_;
    std::unique_ptr<BarrageDesEntrees> barrage; // while the photo list is on its way
    QStringList arguments_;
    bool migrationsFaites = false;
    Alarme alarmeDeLaFeuille;
    QPointer<FeuilleDeDemarrage> feuilleDeDemarrage;
    bool finEnCours = false;
};
