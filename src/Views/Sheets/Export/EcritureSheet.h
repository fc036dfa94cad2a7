// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Export/Banner.h"
#include "Views/Sheets/Export/DestinationDEcriture.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class BoiteDuRapport;
class CarteDeDestination;
class EnvoiCoordinator;
class EnvoiEnCours;
class MenuDeroulant;
class ModelContext;
class Photo;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class RegistreDeDestinations;
class SectionServeurs;
class ServeursDEnvoi;
class ServeursSheet;
class TravailDEcriture;
class UserDefaults;
struct RapportDEcriture;

// The export sheet of the main window, a window-modal dialog of 600 × 560: the metadata language
// of the current field set, the destination (the photo files, copies in a folder kept in user
// defaults under "dossierDesCopies", or a saved server), the write run with its progress and
// report, and the send to a server through the main window's send queue, with stop and retry.
// The servers sheet takes the export page's place when the server section asks for it.
//
// Every write and send takes the current field set with all twenty fields. The sheet closes only
// through `onClose` (its "Fermer", Escape, the window's close button, and itself after a write run
// without errors); the main window answers with fermer(). A write run goes on, cut short, when the
// sheet goes away (TravailDEcriture); a send goes on in the main window. Main thread.
class EcritureSheet : public QDialog {
    Q_OBJECT
public:
    using Destination = DestinationDEcriture;
    using Page = PageDEcriture;

    // What the sheet reads from the application; standard() gives the application's own.
    struct Environnement {
        ModelContext* context = nullptr;
        AppSettings* settings = nullptr;
        ServeursDEnvoi* serveurs = nullptr;
        const RegistreDeDestinations* registre = nullptr;
        UserDefaults* defaults = nullptr;
        // The folder panel: the folder chosen, none when cancelled.
        std::function<std::optional<QString>(QWidget* parent, const QString& depart)> choisirUnDossier;
        std::function<void(const QString& titre, const QString& message)> notifier;
        QString maison; // the user's home folder, shown as "~"
        // Opens on the last send's detail when items of it were not sent (the sending strip's
        // "Détails"), where they can be sent again.
        bool surLEnvoi = false;

        [[nodiscard]] static Environnement standard(ModelContext& context);
    };

    EcritureSheet(QList<std::shared_ptr<Photo>> photos, std::shared_ptr<EnvoiCoordinator> envoi,
        std::function<void()> onClose, std::function<void(const Banner&)> onFinished, Environnement environnement,
        QWidget* parent = nullptr);
    ~EcritureSheet() override;

    // The main window's answer to onClose: the sheet goes away (and is deleted).
    void fermer();

    // The actions of the sheet, as its buttons run them.
    void choisirLaLangue(int langueEcrite);
    void choisirLaDestination(Destination destination);
    void choisirLeServeur(const QUuid& id);
    void choisirLeDossier();
    void ecrire();
    void lancerLEcriture(bool garderLesExistants);
    void envoyer();
    void montrerLesServeurs();

    // State, as the tests read it.
    [[nodiscard]] Page page() const { return page_; }
    [[nodiscard]] Destination destination() const { return destination_; }
    [[nodiscard]] bool isWorking() const { return isWorking_; }
    [[nodiscard]] bool modeDEnvoi() const;
    [[nodiscard]] int sansLaLangue() const { return sansLaLangue_; }
    [[nodiscard]] std::optional<QUuid> serveurChoisi() const { return serveurChoisi_; }
    [[nodiscard]] const QString& dossierDesCopies() const { return dossierDesCopies_; }
    [[nodiscard]] const std::shared_ptr<TravailDEcriture>& travail() const { return travail_; }

    // Widgets, as the tests reach them.
    [[nodiscard]] QLabel* titre() const { return titre_; }
    [[nodiscard]] QLabel* sousTitre() const { return sousTitre_; }
    [[nodiscard]] MenuDeroulant* menuDeLangue() const { return menuDeLangue_; }
    [[nodiscard]] QLabel* avertissement() const { return avertissement_; }
    [[nodiscard]] QList<CarteDeDestination*> cartes() const { return cartes_; }
    [[nodiscard]] QLabel* texteDeLaDestination() const { return texteOriginaux_; }
    [[nodiscard]] QLabel* dossierMontre() const { return dossierMontre_; }
    [[nodiscard]] QPushButton* boutonChoisir() const { return choisir_; }
    [[nodiscard]] QLabel* noteRAW() const { return noteRAW_; }
    [[nodiscard]] SectionServeurs* sectionServeurs() const { return section_; }
    [[nodiscard]] BoiteDuRapport* rapport() const { return rapport_; }
    [[nodiscard]] QProgressBar* progression() const { return progression_; }
    [[nodiscard]] QLabel* texteDeProgression() const { return texteDeProgression_; }
    [[nodiscard]] QPushButton* boutonFermer() const { return fermer_; }
    [[nodiscard]] QPushButton* boutonDAction() const { return action_; }
    [[nodiscard]] QPushButton* boutonArreter() const { return arreter_; }
    [[nodiscard]] QPushButton* boutonReessayer() const { return reessayer_; }
    [[nodiscard]] EnvoiEnCours* envoiEnCours() const { return envoiEnCours_; }
    [[nodiscard]] ServeursSheet* serveursSheet() const { return serveursSheet_; }
    // The same-name dialog while it is shown.
    [[nodiscard]] QMessageBox* dialogueDesConflits() const;

public Q_SLOTS:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    // Tab goes through the sheet as the screen reads (OrdreDeLecture): the servers' page column by
    // column.
    bool focusNextPrevChild(bool suivant) override;

private:
    QWidget* construireLaPage();
    QWidget* construireLeBlocDeLangue();
    QWidget* construireLaDestination();
    QWidget* construireLesBarres();
    void rafraichir();
    void relireLaLangue();
    void montrerLaProgression(int fait, int total);
    void montrerLeRapport(const RapportDEcriture& rapport);
    void lancerLEnvoi();
    void detacherLEcriture();

    QList<std::shared_ptr<Photo>> photos;
    std::shared_ptr<EnvoiCoordinator> envoi;
    std::function<void()> onClose;
    std::function<void(const Banner&)> onFinished;
    Environnement env;

    Page page_ = Page::export_;
    bool isWorking_ = false;
    std::optional<std::pair<int, int>> writeProgress;
    Destination destination_ = Destination::originaux;
    std::optional<QUuid> serveurChoisi_;
    QString dossierDesCopies_;
    bool envoiLance = false;
    int sansLaLangue_ = 0;
    std::shared_ptr<TravailDEcriture> travail_;

    QStackedWidget* pile;
    QLabel* titre_;
    QLabel* sousTitre_;
    QScrollArea* defilement;
    QWidget* contenuDExport;
    MenuDeroulant* menuDeLangue_ = nullptr;
    QLabel* avertissement_ = nullptr;
    QList<CarteDeDestination*> cartes_;
    QLabel* texteOriginaux_ = nullptr;
    QWidget* rangeeDuDossier = nullptr;
    QPushButton* choisir_ = nullptr;
    QLabel* dossierMontre_ = nullptr;
    QLabel* texteDesCopies = nullptr;
    SectionServeurs* section_ = nullptr;
    QLabel* noteRAW_ = nullptr;
    BoiteDuRapport* rapport_ = nullptr;
    QWidget* barreDEcriture = nullptr;
    QWidget* attente = nullptr;
    QProgressBar* progression_ = nullptr;
    QLabel* texteDeProgression_ = nullptr;
    QPushButton* fermer_ = nullptr;
    QPushButton* action_ = nullptr;
    QWidget* barreDEnvoi = nullptr;
    QPushButton* arreter_ = nullptr;
    QPushButton* reessayer_ = nullptr;
    EnvoiEnCours* envoiEnCours_ = nullptr;
    ServeursSheet* serveursSheet_ = nullptr;
    QPointer<QDialog> conflits_;
};
