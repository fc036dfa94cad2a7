// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/MainWindow/ActionsDuTravail.h"
#include "Views/MainWindow/ActionsSurLaSelection.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/MainWindow/MenuSurgissant.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

class BarreDeLaFenetre;
class CibleDuDepot;
class DemandeDAnalyse;
class FichiersDeLaSelection;
class FichiersDesPhotos;
class FenetrePrincipale;
class HoteDuTutoriel;
class ImportDeLaFenetre;
class Photo;
class PublicationDesActions;
class TutorielDeLaFenetre;
struct EnvironnementDeLaFenetre;
struct EtatDesCommandes;
enum class MetadataLanguage : std::uint8_t;

// The main window's work: its bar, the two command records it publishes for the menus, the job
// starts (the analysis request, the analysis and translation starts the sheets call, the import
// panel, the renaming), the import of files, and the tutorial's anchors, host and start. It reads
// the window's state, the account, the jobs and the updates through the change feeds and brings
// the bar and the records up to date once per turn of the event loop. Main thread only.
class TravauxDeLaFenetre : public QObject {
    Q_OBJECT
public:
    TravauxDeLaFenetre(FenetrePrincipale& fenetre, const EnvironnementDeLaFenetre& environnement);
    ~TravauxDeLaFenetre() override;

    // The bar, for the top-level window to install; it is freed with this object.
    [[nodiscard]] BarreDeLaFenetre& barre() const;
    [[nodiscard]] PublicationDesActions& publication() const { return *publication_; }
    [[nodiscard]] const AncresDuTutoriel& ancres() const { return ancres_; }
    [[nodiscard]] AncresDuTutoriel& ancres() { return ancres_; }
    [[nodiscard]] HoteDuTutoriel& hoteDuTutoriel() const;
    [[nodiscard]] ImportDeLaFenetre& import() const { return *import_; }
    [[nodiscard]] CibleDuDepot& cibleDuDepot() const { return *cible_; }
    [[nodiscard]] TutorielDeLaFenetre& tutoriel() const { return *tutoriel_; }

    // The records as the last evaluation built them.
    [[nodiscard]] const ActionsDuTravail& actionsDuTravail() const { return dernierTravail; }
    [[nodiscard]] const ActionsSurLaSelection& actionsSurLaSelection() const { return derniereSelection; }

    // The analysis request: the sheet at once while a job runs or without target, else the sheet
    // at the first target photo not complete in the settings' language, or the notice that there
    // is nothing to complete.
    void ouvrirAnalyse();
    // The start actions of the analysis and translation sheets. A translation first fills the
    // photos' empty default fields from the settings.
    void demarrerAnalyse(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue, bool remplacer);
    void demarrerTraduction(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue);
    // The import panel, then the import of what was chosen.
    void importerDepuisLePanneau();
    // Files and folders to import (drops, the desktop's hand-over).
    void importer(const QList<QUrl>& urls);
    // The sort menu at the pointer.
    void afficherLeMenuDeTri();
    // The settings button: the tab it asks for, then the settings window.
    void ouvrirLesReglages();

    // The version an update check found (none by default).
    void setVersionDisponible(std::function<std::optional<QString>()> lecture);
    // The import panel (choisirDesPhotos by default) and the pop-up menu (afficherMenuSurgissant).
    std::function<QList<QUrl>()> choisir;
    std::function<void(const QList<MenuSurgissant::Item>&)> montrerLeMenu;

    // One evaluation now: the bar, the records, the anchors.
    void actualiser();
    // The files of a selection let go on a worker when the selection changes, from this count.
    static constexpr qsizetype lacherLesFichiersHorsDuFilDes = 4'096;

private:
    void programmer();
    [[nodiscard]] ActionsSurLaSelection construireLaSelection(
        const QList<std::shared_ptr<Photo>>& selectionnees, QList<QUrl> adresses) const;
    [[nodiscard]] ActionsDuTravail construireLeTravail(bool analyseOff, bool traductionOff, bool exportPossible) const;
    [[nodiscard]] std::optional<QString> versionDisponible() const;

    FenetrePrincipale& fenetre;
    const EnvironnementDeLaFenetre& env;
    std::unique_ptr<EtatDesCommandes> commandes;
    std::unique_ptr<DemandeDAnalyse> demande;
    QPointer<BarreDeLaFenetre> barre_;
    PublicationDesActions* publication_;
    AncresDuTutoriel ancres_;
    QPointer<HoteDuTutoriel> hote_;
    ImportDeLaFenetre* import_;
    CibleDuDepot* cible_;
    FichiersDesPhotos* fichiers;
    FichiersDeLaSelection* fichiersDeLaSelection;
    // The count of visible photos with their file, and what it was counted for (the visible list's
    // computation, the files' generation, the library's count of missing files).
    qsizetype ciblesVisibles = 0;
    std::tuple<qint64, qint64, qint64> cleDesCibles{-1, -1, -1};
    TutorielDeLaFenetre* tutoriel_;
    std::function<std::optional<QString>()> lectureDeLaVersion;
    bool programme = false;
    ActionsDuTravail dernierTravail;
    ActionsSurLaSelection derniereSelection;
};
