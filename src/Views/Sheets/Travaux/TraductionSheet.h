// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Sheets/Travaux/DecompteDeTraduction.h"
#include "Views/Sheets/Travaux/EnvironnementDesFeuilles.h"
#include "Views/Sheets/Travaux/FeuilleDeLancement.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/TachePrincipale.h"

#include <QList>
#include <QPointer>
#include <QSize>

#include <memory>
#include <optional>

class NoteASymbole;
class Photo;
class QLabel;
class QPushButton;
class QUndoStack;
class TraductionCoordinator;

// The sheet that sets up the translation of `photos` into one metadata language and follows it:
// before the start, the photos to translate for the effective target, the cost against the
// balance and why the others are left out; then the coordinator's progress, its end and its
// failures. The start hands the photos and the target to `onStart`; the presenter starts the
// coordinator and closes the sheet on `onClose`. Follows the coordinator, the account, the
// settings and the photos through the change feeds, one refresh per turn of the event loop.
//
// The main window opens it window-modal over itself with its coordinator, the photos the work
// commands act on and its undo stack (for "Tout relancer").
class TraductionSheet : public FeuilleDeLancement {
    Q_OBJECT
public:
    using Decompte = DecompteDeTraduction;
    static constexpr QSize taille{560, 520};

    TraductionSheet(std::shared_ptr<TraductionCoordinator> coordinator, QList<std::shared_ptr<Photo>> photos,
        QUndoStack* annulation, EnvironnementDesFeuilles environnement, QWidget* parent = nullptr);
    ~TraductionSheet() override;

    enum class Champ : int { cible, lancee, annonceEnLecture };
    [[nodiscard]] std::optional<MetadataLanguage> cible() const;
    void setCible(std::optional<MetadataLanguage> cible);
    [[nodiscard]] std::optional<MetadataLanguage> proposee() const { return proposee_; }
    [[nodiscard]] bool lancee() const;
    [[nodiscard]] bool annonceEnLecture() const;

    // The photos to act on, when the window's targets change while the sheet is shown.
    void setPhotos(QList<std::shared_ptr<Photo>> nouvelles);

    // The start button's action.
    void lancer();

    [[nodiscard]] QWidget* configuration() const { return parties.reglage; }
    [[nodiscard]] NoteASymbole* rien() const { return rien_; }
    [[nodiscard]] NoteASymbole* deja() const { return deja_; }
    [[nodiscard]] NoteASymbole* inverses() const { return inverses_; }
    [[nodiscard]] NoteASymbole* nonServies() const { return nonServies_; }
    [[nodiscard]] NoteASymbole* vides() const { return vides_; }

Q_SIGNALS:
    void onStart(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue);
    void onClose();

protected:
    void annuler() override;

private:
    struct Derive;
    [[nodiscard]] Derive deriver() const;
    void construire();
    void rafraichir();
    void montrerLaConfiguration(const Derive& d);
    void lireLOffre();

    std::shared_ptr<TraductionCoordinator> coordinator;
    QList<std::shared_ptr<Photo>> photos;
    QPointer<QUndoStack> annulation;
    EnvironnementDesFeuilles env;

    std::optional<MetadataLanguage> cible_;
    std::optional<MetadataLanguage> proposee_;
    bool lancee_ = false;
    bool annonceEnLecture_ = true;
    ChampsObserves<Champ> champs;

    std::optional<TachePrincipale<void>> offre;

    NoteASymbole* rien_ = nullptr;
    NoteASymbole* deja_ = nullptr;
    NoteASymbole* inverses_ = nullptr;
    NoteASymbole* nonServies_ = nullptr;
    NoteASymbole* vides_ = nullptr;
};
