// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Liaison.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CategoryPicker;
class ChampDeSaisie;
class LabeledField;
class MenuDeroulant;
class QLabel;
class Photo;
class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QToolButton;
class QVBoxLayout;
class TagEditor;
class UserDefaults;
struct ResumeDuLot;
struct SaisieDuLot;
enum class MetadataLanguage : std::uint8_t;

// The form of the multi-photo inspector: the fields of one batch entry in foldable groups
// ("Description", "Classement", "Lieu et date", "Autorisations", "Auteur et droits"), whose open
// state is kept in user defaults under "inspecteur.groupe." + `cle` + the group's suffix. Every
// control writes into the bound entry; a text field whose photos disagree shows "Valeurs
// multiples" in grey while it is empty. The form applies nothing: it calls `valider` when a typed
// text is to be applied, on Return (which never makes a new line) and when the keyboard focus
// leaves one of its text fields for another widget; a window losing the focus calls nothing.
// Main thread only.
class ChampsDuLot final : public QWidget {
    Q_OBJECT
public:
    using LecteurDeTexte = QString (Photo::*)() const;
    // The languages whose title, caption and common keywords are shown, and the caption limit.
    struct Description {
        QList<MetadataLanguage> langues;
        int limiteLegende = 0;
        friend bool operator==(const Description&, const Description&) = default;
    };
    // The three choices of a three-state row, in order.
    enum class Etat : std::uint8_t { inchange, oui, non };

    static constexpr int espacementDesGroupes = 14;
    static constexpr int espacementDesLignes = 10;
    // The title fields grow from 1 to 3 lines, the caption fields from 3 to 8; beyond, they scroll.
    static constexpr int lignesDuTitre = 3;
    static constexpr int lignesDeLaLegende = 8;

    ChampsDuLot(Liaison<SaisieDuLot> saisie, UserDefaults& defaults, QString cle, std::function<void()> valider,
        QWidget* parent = nullptr);
    ~ChampsDuLot() override;

    // The selection, its summary (none while there is none) and the description shown (none: no
    // "Description" group). Updates the fields and prompts.
    void mettreAJour(QList<std::shared_ptr<Photo>> photos, std::shared_ptr<const ResumeDuLot> resume,
        std::optional<Description> description);
    // Before the first summary: the "Description" group with the rows of `description`, showing the
    // entry, so that the summary that comes then fills them instead of building them (rows already
    // made are kept). Nothing once a summary is shown.
    void preparerDescription(Description description);
    // The entry changed from outside: every control shows it again.
    void actualiser();

    // The grey prompt of a text field over the property: "Valeurs multiples" or nothing.
    [[nodiscard]] QString invite(LecteurDeTexte propriete) const;

    // The text field under its label (as shown), none when there is no such field.
    [[nodiscard]] ChampDeSaisie* champ(const QString& libelle) const;
    [[nodiscard]] LabeledField* ligne(const QString& libelle) const;
    [[nodiscard]] TagEditor* motsCles(MetadataLanguage langue) const;
    [[nodiscard]] CategoryPicker* categorie() const { return categorie_; }
    [[nodiscard]] CategoryPicker* sousCategorie() const { return sousCategorie_; }
    [[nodiscard]] MenuDeroulant* origine() const { return origine_; }
    [[nodiscard]] QCheckBox* imposerDate() const { return imposerDate_; }
    [[nodiscard]] QDateEdit* date() const { return date_; }
    // The button of one choice of the row of `modele` (0), `propriete` (1) or `editorial` (2).
    [[nodiscard]] QToolButton* choix(int rangee, Etat etat) const;
    // The header button of a group, by its suffix (".description", ".classement"...).
    [[nodiscard]] QAbstractButton* entete(const QString& suffixe) const;
    [[nodiscard]] bool ouvert(const QString& suffixe) const;
    [[nodiscard]] const std::optional<Description>& description() const { return description_; }

    // Choosing a category, or a sub-category, with their coupling.
    void choisirCategorie(const QString& code);
    void choisirSousCategorie(const QString& code);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct Groupe;
    struct TexteLie;

    Groupe* ajouterGroupe(const QString& titre, const QString& suffixe, bool ouvertParDefaut);
    LabeledField* ajouterTexte(QWidget* conteneur, const QString& libelle, Liaison<QString> valeur,
        LecteurDeTexte propriete, std::optional<int> lignes, std::optional<int> auPlus = std::nullopt);
    // Makes the rows of the description shown that are missing, keeps the others, and puts them in
    // its order.
    void construireDescription();
    // The title, caption and common keywords of `langue`, in a block of their own.
    [[nodiscard]] QWidget* construireLangue(MetadataLanguage langue);
    void construireClassement();
    void construireLieu();
    void construireAutorisations();
    void construireDroits();
    void relireLesInvites();
    void relireLesCompteurs();
    void surFocus(QWidget* ancien, QWidget* nouveau);
    [[nodiscard]] bool estUnDeNosChamps(const QWidget* widget) const;
    void appelerValider();

    Liaison<SaisieDuLot> saisie;
    UserDefaults& defaults;
    QString cle;
    std::function<void()> valider;
    QList<std::shared_ptr<Photo>> photos;
    std::shared_ptr<const ResumeDuLot> resume;
    std::optional<Description> description_;

    QVBoxLayout* colonne;
    QList<Groupe*> groupes;
    Groupe* groupeDescription = nullptr;
    QWidget* lignesDeDescription = nullptr;
    QHash<MetadataLanguage, QWidget*> blocsDeLangue;
    QList<TexteLie> textes;
    QHash<MetadataLanguage, TagEditor*> editeursDeMotsCles;
    QHash<MetadataLanguage, LabeledField*> legendes;
    CategoryPicker* categorie_ = nullptr;
    CategoryPicker* sousCategorie_ = nullptr;
    MenuDeroulant* origine_ = nullptr;
    QCheckBox* imposerDate_ = nullptr;
    QLabel* libelleDeLaDate = nullptr;
    QDateEdit* date_ = nullptr;
    QList<QList<QToolButton*>> troisEtats;
    bool relecture = false;
    // Our field that lent the keyboard focus to the menu bar, its entry not yet validated.
    QPointer<QWidget> pretALaBarre;
};
