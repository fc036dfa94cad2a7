// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Sheets/Travaux/EnvironnementDesFeuilles.h"
#include "Views/Sheets/Travaux/FeuilleDeLancement.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/TachePrincipale.h"

#include <QList>
#include <QSize>

#include <memory>
#include <optional>

class AnalysisCoordinator;
class FondArrondi;
class NoteASymbole;
class Photo;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sheet that sets up an analysis of `photos` and follows it: before the start, the cost for
// the chosen language against the balance, the context, the notes on the photos left out and the
// replace option; then the coordinator's progress, its end and its failures. It never starts the
// run: the start stores the typed context and hands the photos to `onStart`; the presenter starts
// the coordinator and closes the sheet on `onClose`. It follows the coordinator, the account, the
// settings and the photos through the change feeds, one refresh per turn of the event loop.
//
// The main window opens it window-modal over itself with its own coordinator, the photos the work
// commands act on and whether the user already chose to replace the fields.
class AnalysisSheet : public FeuilleDeLancement {
    Q_OBJECT
public:
    static constexpr QSize taille{560, 560};

    AnalysisSheet(std::shared_ptr<AnalysisCoordinator> coordinator, QList<std::shared_ptr<Photo>> photos,
        bool remplacerAuDepart, EnvironnementDesFeuilles environnement, QWidget* parent = nullptr);
    ~AnalysisSheet() override;

    // The sheet's own state, observed.
    enum class Champ : int { remplacer, langue, contexte, lancee, annonceEnLecture };
    [[nodiscard]] bool remplacer() const;
    void setRemplacer(bool remplacer);
    [[nodiscard]] std::optional<MetadataLanguage> langue() const;
    void setLangue(std::optional<MetadataLanguage> langue);
    [[nodiscard]] std::optional<QString> contexte() const;
    void setContexte(std::optional<QString> contexte);
    [[nodiscard]] bool lancee() const;
    [[nodiscard]] bool annonceEnLecture() const;

    // The photos to act on, when the window's targets change while the sheet is shown.
    void setPhotos(QList<std::shared_ptr<Photo>> nouvelles);

    // The start button's action: the context stored, the sheet marked started, `onStart` called.
    void lancer();

    // Its widgets, for the window and the tests.
    [[nodiscard]] QLabel* note() const { return note_; }
    [[nodiscard]] QWidget* options() const { return parties.reglage; }
    [[nodiscard]] QPlainTextEdit* champContexte() const { return champContexte_; }
    [[nodiscard]] FondArrondi* toutesCompletes() const { return toutesCompletes_; }
    [[nodiscard]] NoteASymbole* texteToutesCompletes() const { return texteToutesCompletes_; }
    [[nodiscard]] QPushButton* annulerCompletes() const { return annulerCompletes_; }
    [[nodiscard]] QPushButton* remplacerLesChamps() const { return remplacerLesChamps_; }
    [[nodiscard]] NoteASymbole* rien() const { return rien_; }
    [[nodiscard]] NoteASymbole* completes() const { return completes_; }
    [[nodiscard]] NoteASymbole* lieu() const { return lieu_; }
    [[nodiscard]] QCheckBox* caseRemplacer() const { return caseRemplacer_; }
    [[nodiscard]] QLabel* noteGPS() const { return noteGPS_; }
    // Runs of the refresh so far.
    [[nodiscard]] int rafraichissements() const { return rafraichissements_; }

Q_SIGNALS:
    void onStart(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue, bool remplacer);
    void onClose();

protected:
    void annuler() override;

private:
    struct Derive;
    [[nodiscard]] Derive deriver() const;
    void construire();
    void rafraichir();
    void montrerLesOptions(const Derive& d);
    void ajusterLeContexte();
    void lireLOffre();

    std::shared_ptr<AnalysisCoordinator> coordinator;
    QList<std::shared_ptr<Photo>> photos;
    bool remplacerAuDepart;
    EnvironnementDesFeuilles env;

    bool remplacer_ = false;
    std::optional<MetadataLanguage> langue_;
    std::optional<QString> contexte_;
    bool lancee_ = false;
    bool annonceEnLecture_ = true;
    ChampsObserves<Champ> champs;

    bool optionsMontrees = false;
    bool majDuContexte = false;
    int rafraichissements_ = 0;
    std::optional<TachePrincipale<void>> offre;

    QLabel* note_ = nullptr;
    QPlainTextEdit* champContexte_ = nullptr;
    FondArrondi* toutesCompletes_ = nullptr;
    NoteASymbole* texteToutesCompletes_ = nullptr;
    QPushButton* annulerCompletes_ = nullptr;
    QPushButton* remplacerLesChamps_ = nullptr;
    NoteASymbole* rien_ = nullptr;
    NoteASymbole* completes_ = nullptr;
    NoteASymbole* lieu_ = nullptr;
    QCheckBox* caseRemplacer_ = nullptr;
    QLabel* noteGPS_ = nullptr;
};
