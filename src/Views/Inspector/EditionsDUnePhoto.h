// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Annulations/NomDEtape.h"
#include "Views/Kit/Base/Liaison.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ModelContext;
class Photo;
class QUndoStack;
class SuiviContinu;
enum class MetadataLanguage : std::uint8_t;

// The edits of the single-photo inspector, without any widget: the bindings its rows write
// through, the commit of each kind of edit as one undo step on the window's stack (through
// Annulations) and the step after every edit (apresModification: a photo still to process whose
// description is complete becomes "pret", then the library is saved).
//
// It also watches the tracked fields of the photo shown (EtatSuivi): whatever changes one of them
// (an edit, an undo, a background write taken into the main context), apresModification runs,
// once per turn of the event loop. Showing another photo runs nothing.
//
// Undo steps name their photo by identifier and fetch it again in `contexte`, so they stay valid
// once another photo is shown. Without an undo stack every edit is applied and saved, none is
// undoable. Main thread only; the context, the stack and the settings outlive the object, and the
// object outlives the rows built on it (a field being edited commits when it goes).
class EditionsDUnePhoto final : public QObject {
    Q_OBJECT
public:
    using LecteurDeTexte = QString (Photo::*)() const;
    using PoseurDeTexte = void (Photo::*)(const QString&);
    using LecteurDeDrapeau = bool (Photo::*)() const;
    using PoseurDeDrapeau = void (Photo::*)(const bool&);
    // The undo hook of a text field: (text at the start of the edit, text at its end).
    using CrochetDeTexte = std::function<void(const QString&, const QString&)>;
    // The after-change hook of a keyword editor: (list before, list after, manual keywords before).
    using CrochetDeMotsCles = std::function<void(const QStringList&, const QStringList&, const QStringList&)>;

    // The fields whose change, for the same photo, runs apresModification.
    struct EtatSuivi {
        QUuid id;
        QString captionEN;
        QString captionFR;
        QString city;
        QStringList tagsEN;
        QByteArray autresLangues;
        friend bool operator==(const EtatSuivi&, const EtatSuivi&) = default;
    };
    [[nodiscard]] static EtatSuivi etatSuivi(const Photo& photo);

    EditionsDUnePhoto(ModelContext& contexte, QUndoStack* annulation, AppSettings& settings, QObject* parent = nullptr);
    ~EditionsDUnePhoto() override;

    // The photo shown (none: nothing shown). Announces photoChangee when it is another record;
    // saves nothing.
    void montrer(std::shared_ptr<Photo> photo);
    // Follows the photo shown afresh, as when it was first shown: what changed while it was not
    // followed (its page set aside) triggers nothing.
    void suivreDeNouveau();
    [[nodiscard]] const std::shared_ptr<Photo>& photo() const { return photo_; }
    [[nodiscard]] ModelContext& contexte() const { return contexte_; }
    [[nodiscard]] QUndoStack* annulation() const { return annulation_; }
    [[nodiscard]] AppSettings& settings() const { return settings_; }

    // Display of texts under the character rules of the settings (ASCII only, forbidden
    // characters, upper case): the text as it will be written into the files. Unchanged while no
    // rule is on. The rules are read, observed, at each call.
    [[nodiscard]] bool reglesDeTexteActives() const;
    [[nodiscard]] QString affichage(const QString& texte) const;
    // The title offered while a language's title is empty: its caption cut at a word to 64
    // characters.
    [[nodiscard]] static QString titreParDefaut(const Photo& photo, MetadataLanguage langue);
    // The sub-category when `secondaire`, else the category.
    [[nodiscard]] static QString categorie(const Photo& photo, bool secondaire);

    // A text property of `photo`: writing stores the value, with no step and no save.
    [[nodiscard]] static Liaison<QString> liaisonTexte(
        std::shared_ptr<Photo> photo, LecteurDeTexte lecteur, PoseurDeTexte poseur);
    // A yes/no property of the photo shown, written through poserBooleen.
    [[nodiscard]] Liaison<bool> liaisonDrapeau(
        LecteurDeDrapeau lecteur, PoseurDeDrapeau poseur, const Annulations::NomDEtape& nom);
    // A text chosen in a menu, written through poserTexte.
    [[nodiscard]] Liaison<QString> liaisonChoix(
        LecteurDeTexte lecteur, PoseurDeTexte poseur, const Annulations::NomDEtape& nom);
    // The category (`secondaire` false) or sub-category of the photo shown, written through
    // changerCategorie: what a CategoryPicker of the inspector is bound to.
    [[nodiscard]] Liaison<QString> liaisonCategorie(bool secondaire);
    // A keyword list of `photo`, written through poserMotsCles.
    [[nodiscard]] static Liaison<QStringList> liaisonMotsCles(std::shared_ptr<Photo> photo, MetadataLanguage langue);

    // The undo hook of a text field of `photo` (the photo the field was given): one step `nom`
    // restoring the property through restaurerTexte, then apresModification. Compares nothing.
    [[nodiscard]] CrochetDeTexte crochetDeTexte(
        std::shared_ptr<Photo> photo, PoseurDeTexte poseur, const Annulations::NomDEtape& nom);
    void inscrireModificationDeTexte(const std::shared_ptr<Photo>& photo, PoseurDeTexte poseur,
        const Annulations::NomDEtape& nom, const QString& avant, const QString& apres);
    // The undo hook of the country-code field: the step "Modification de « Code du pays »".
    void validerCodePays(const std::shared_ptr<Photo>& photo, const QString& avant, const QString& apres);

    // A yes/no property or a text chosen in a menu: nothing when the value is already stored;
    // else writes it, one step `nom`, then apresModification.
    void poserBooleen(
        bool valeur, LecteurDeDrapeau lecteur, PoseurDeDrapeau poseur, const Annulations::NomDEtape& nom);
    void poserTexte(const QString& valeur, LecteurDeTexte lecteur, PoseurDeTexte poseur,
        const Annulations::NomDEtape& nom);

    // A topic picked for the category (`secondaire` false) or the sub-category: the pair it
    // gives is written as one step "Changement de catégorie", unless it is the stored pair.
    void changerCategorie(const QString& code, bool secondaire);

    // Writes a keyword list and keeps the hand-entered keywords in step; no step, no save.
    static void poserMotsCles(Photo& photo, MetadataLanguage langue, const QStringList& liste);
    // The keyword editor's hook for `photo`: one step "Modification des mots-clés" restoring the
    // list and the hand-entered keywords, then apresModification.
    [[nodiscard]] CrochetDeMotsCles crochetDeMotsCles(std::shared_ptr<Photo> photo, MetadataLanguage langue);
    void inscrireModificationDeMotsCles(const std::shared_ptr<Photo>& photo, MetadataLanguage langue,
        const QStringList& avant, const QStringList& apres, const QStringList& manuelsAvant);

    // A date picked: sets it and clears the uncertainty, one step "Changement de date" restoring
    // both, then apresModification. Every date picked makes a step.
    void changerDate(const QDateTime& date);

    // After every edit: promotes a photo still to process (or of no known status) whose
    // description is complete to "pret", then saves the context. The promotion is not undone.
    void apresModification(Photo& photo);

Q_SIGNALS:
    // Another photo is shown.
    void photoChangee();

private:
    // An edit of `photo` already applied: one undo step `nom` on the window's stack, then
    // apresModification.
    void inscrireEtape(const Annulations::NomDEtape& nom, Photo& photo, std::function<void()> annuler,
        std::function<void()> refaire);
    void suivreLaPhoto();
    void surChangementSuivi();

    ModelContext& contexte_;
    QUndoStack* annulation_;
    AppSettings& settings_;
    std::shared_ptr<Photo> photo_;
    std::optional<EtatSuivi> dernierEtat;
    SuiviContinu* suivi = nullptr;
};
