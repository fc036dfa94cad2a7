// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/EnvironnementDeLInspecteur.h"

#include <QList>
#include <QScrollArea>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <memory>

class AvisDEchec;
enum class LangueInterface : std::uint8_t;
class AvisFichierIntrouvable;
class BoutonEffacerMetadonnees;
class CategoryPicker;
class ChampDeSaisie;
class DescriptionDeLaPhoto;
class DonneesTechniques;
class EditionsDUnePhoto;
class EnteteDeLaPhoto;
class GroupeInspecteur;
class LabeledField;
class LigneDeDate;
class LignesDuLieu;
class MenuDeroulant;
class Photo;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class RetenueDesSuivis;
class SuiviContinu;

// The inspector of one photo: a vertical scroll area holding, 14 points apart in a margin of 18,
// the header, the missing-file notice while the file is missing, the analysis-failure notice
// while an analysis error is set (even empty), the six groups (their open states in the user
// defaults, only "Description" open on a fresh install) and the erase button. Every field edits
// the photo through EditionsDUnePhoto, one undo step per edit. Another photo is shown in place:
// a pending rename is committed for its own photo first; nothing is rebuilt.
class SinglePhotoInspector final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int marge = 18;
    static constexpr int espacement = 14;

    // The groups, in order: title and key of the open state.
    struct DefinitionDeGroupe {
        const char16_t* titre;
        const char16_t* cle;
        bool ouvertParDefaut;
    };
    static const std::array<DefinitionDeGroupe, 6> groupes;

    SinglePhotoInspector(EnvironnementDeLInspecteur environnement, std::shared_ptr<Photo> photo,
        ActionDeRelier onLocate, QWidget* parent = nullptr);
    ~SinglePhotoInspector() override;

    void montrer(std::shared_ptr<Photo> photo);
    // Hidden (its edits end) and no longer following its photo: a change of the photo or of the
    // settings is kept, to be read when the page is taken back.
    void mettreDeCote();
    // Shown again after it was set aside: the photo as a new inspector shows it, with what changed
    // meanwhile, scrolled to the top, with the languages of that photo alone.
    void reprendre(std::shared_ptr<Photo> photo);
    [[nodiscard]] bool misDeCote() const;
    [[nodiscard]] const std::shared_ptr<Photo>& photo() const;

    [[nodiscard]] EditionsDUnePhoto& editions() const { return *editions_; }
    [[nodiscard]] EnteteDeLaPhoto* entete() const { return entete_; }
    [[nodiscard]] AvisFichierIntrouvable* avisIntrouvable() const { return avisIntrouvable_; }
    [[nodiscard]] AvisDEchec* avisDEchec() const { return avisDEchec_; }
    [[nodiscard]] const QList<GroupeInspecteur*>& groupesMontres() const { return groupes_; }
    [[nodiscard]] DescriptionDeLaPhoto* description() const { return description_; }
    [[nodiscard]] LigneDeDate* ligneDeDate() const { return ligneDeDate_; }
    [[nodiscard]] QLabel* texteDuGPS() const { return gps_; }
    [[nodiscard]] QWidget* ligneDuGPS() const { return ligneGPS; }
    [[nodiscard]] MenuDeroulant* menuDOrigine() const { return origine_; }
    [[nodiscard]] DonneesTechniques* donneesTechniques() const { return techniques_; }
    [[nodiscard]] BoutonEffacerMetadonnees* boutonEffacer() const { return effacer_; }
    [[nodiscard]] const QList<QCheckBox*>& autorisations() const { return autorisations_; }
    // The blocks of the column, top to bottom, those hidden included.
    [[nodiscard]] QList<QWidget*> blocs() const;

    // "GPS 48.39000, -4.48000".
    [[nodiscard]] static QString texteGPS(const Photo& photo);

private:
    struct ChampLie;
    void relire();
    void brancher();
    [[nodiscard]] ChampDeSaisie* nouveauChamp(ChampLie& lie);
    [[nodiscard]] MenuDeroulant* nouveauMenuDOrigine();

    EnvironnementDeLInspecteur env;
    ActionDeRelier onLocate;
    EditionsDUnePhoto* editions_;
    std::shared_ptr<Photo> photo_;
    QVBoxLayout* colonne;
    EnteteDeLaPhoto* entete_;
    AvisFichierIntrouvable* avisIntrouvable_;
    AvisDEchec* avisDEchec_;
    QList<GroupeInspecteur*> groupes_;
    DescriptionDeLaPhoto* description_;
    CategoryPicker* categorie_;
    CategoryPicker* sousCategorie_;
    MenuDeroulant* origine_;
    std::optional<LangueInterface> langueDuMenu;
    QList<LabeledField*> lignesDuClassement;
    LignesDuLieu* lieu_;
    QWidget* ligneGPS;
    QLabel* gps_;
    LigneDeDate* ligneDeDate_;
    QList<QCheckBox*> autorisations_;
    std::vector<std::unique_ptr<ChampLie>> champs;
    DonneesTechniques* techniques_;
    BoutonEffacerMetadonnees* effacer_;
    SuiviContinu* suivi = nullptr;
    // Holds the page's trackers, its rows' included, while it is set aside. Last: it goes first.
    std::unique_ptr<RetenueDesSuivis> retenue;
};
