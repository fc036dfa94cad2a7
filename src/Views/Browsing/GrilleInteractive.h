// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/DepotSurUnePhoto.h"
#include "Views/Browsing/PhotoGridView.h"

#include <QStringList>

class ChampDeRenommage;
class DepartDuGlisser;
class MenuDesVignettes;
class QMenu;

// The photo grid as the main window shows it: PhotoGridView with the inline rename of a photo's
// name, the thumbnails' context menu (show in the file manager, open with, selection, tags,
// rename, erase, remove), the drag of the photos' files out of it and the drop of its own photos
// on a cell to reorder them. The main window's actions are its signals. Main thread.
class GrilleInteractive final : public PhotoGridView {
    Q_OBJECT
public:
    explicit GrilleInteractive(
        ModeleDeLaGrille& modele, Horloge& horloge = Horloge::systeme(), QWidget* parent = nullptr);
    ~GrilleInteractive() override;

    // Inline rename.
    [[nodiscard]] bool renommageEnCours() const override { return renamingID_.has_value(); }
    void commencerRenommage(const std::shared_ptr<Photo>& photo) override;
    void validerRenommage() override;
    void annulerRenommage();
    // The context menu's rename: one photo is renamed in place, several go to onRenameMany.
    void demanderRenommage(const QList<std::shared_ptr<Photo>>& cibles);
    [[nodiscard]] const std::optional<QUuid>& renamingID() const { return renamingID_; }
    [[nodiscard]] const QString& renameText() const { return renameText_; }
    [[nodiscard]] ChampDeRenommage* champDeRenommage() const { return champ; }

    // The context menu of a shown photo (the caller owns it); nullptr for another identifier.
    [[nodiscard]] QMenu* menuContextuel(const QUuid& photo);
    [[nodiscard]] MenuDesVignettes& menuDesVignettes() { return *menu_; }

    [[nodiscard]] DepartDuGlisser& departDuGlisser() { return *depart_; }
    // The drop point the drop bar shows.
    [[nodiscard]] const std::optional<PointDeDepot>& cibleDuDepot() const { return cibleDuDepot_; }
    // The drop bar, in the viewport's coordinates, while a drop point is shown.
    [[nodiscard]] std::optional<QRect> barreDuDepot();

Q_SIGNALS:
    void onRenameOne(const std::shared_ptr<Photo>& photo, const QString& texte);
    void onRenameMany(const QList<std::shared_ptr<Photo>>& photos);
    void onEtiqueter(const QList<std::shared_ptr<Photo>>& photos, const QString& etiquette, bool ajouter);
    void onNouveauTag(const QList<std::shared_ptr<Photo>>& photos);
    void onRemove(const QList<std::shared_ptr<Photo>>& photos);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void placerLeChamp();
    void fermerLeChamp();
    [[nodiscard]] std::optional<SuiviDeLaGrille::Cadre> cadreSous(const QPoint& pointDeLaVue);
    [[nodiscard]] std::optional<QRectF> cadreDe(const QUuid& photo);
    bool evenementDeGlisser(QEvent* evenement);
    void majIndicateur();
    [[nodiscard]] DepotSurUnePhoto depotSur(const SuiviDeLaGrille::Cadre& cadre);

    Horloge& horloge_;
    std::optional<QUuid> renamingID_;
    QString renameText_;
    ChampDeRenommage* champ = nullptr;
    MenuDesVignettes* menu_;
    DepartDuGlisser* depart_;
    std::optional<PointDeDepot> cibleDuDepot_;
    std::optional<QUuid> survolee;
    QWidget* indicateur;
    Alarme effacerLeDepot;
};
