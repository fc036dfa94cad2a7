// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Liaison.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class GardeDeSaisie;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The field that edits a text property of a photo in place. Every keystroke is written straight
// into the bound value, yet each edit, from the moment the field takes the keyboard focus to the
// moment it gives it up, makes a single undo step: on leaving, the undo hook is called once with
// the value from before and the value after, and the per-keystroke undo history of the text
// control is thrown away. `affichage` changes only what the field shows while it is not being
// edited: an edit starts from the stored text (or the default text as given), so what is typed is
// what is stored. Typing exactly the default text stores "". What an edit may bring in is watched
// by a GardeDeSaisie: no control character, and no text beyond its bound, a paste above it being
// refused whole with a sentence under the field rather than cut. Switching to another window and back,
// a context menu, or the menu bar taking the keyboard (a menu closed with Escape, the Alt key) does
// not end the edit: the menu bar lends the focus back, and the edit ends only once the focus goes
// on to anything else. Main thread only.
class ChampDeSaisie final : public QWidget {
    Q_OBJECT
public:
    using Affichage = std::function<QString(const QString&)>;
    using ParDefaut = std::function<QString()>;
    // Called with (value before, value after) when an edit that changed the value closes.
    using Annuler = std::function<void(const QString&, const QString&)>;

    // `lignes` absent: one line; n: a field that grows downwards from n lines. `affichage` gives
    // the display form of a value (callers that need none pass the identity); `parDefaut` the
    // text shown while the value is empty; `invite` the placeholder shown while the field's text is
    // empty; `cible` the identity of the edited object.
    ChampDeSaisie(Liaison<QString> valeur, std::optional<int> lignes, const QFont& police, Affichage affichage,
        ParDefaut parDefaut, std::optional<QString> invite, Annuler annuler, std::optional<QUuid> cible,
        QWidget* parent = nullptr);
    ~ChampDeSaisie() override;
    ChampDeSaisie(const ChampDeSaisie&) = delete;
    ChampDeSaisie& operator=(const ChampDeSaisie&) = delete;

    // The field is handed another object: an open edit closes, reporting to the hook it began
    // with, and a new one opens on the new object when the field still has the focus. With the
    // same `cible` the binding and hook are only replaced.
    void changerDeCible(Liaison<QString> valeur, Annuler annuler, std::optional<QUuid> cible);
    // The bound value (or what the display depends on) changed from outside: while idle the field
    // shows the new display text; while editing it adopts a value it did not write itself.
    void actualiser();

    // The text shown while idle: affichage(parDefaut()) when the value is empty and a default is
    // given, else affichage(value).
    [[nodiscard]] QString texteAffiche() const;
    // The text an edit starts from: parDefaut() when the value is empty and a default is given,
    // else the value, neither transformed.
    [[nodiscard]] QString texteEnEdition() const;
    // The working text: what the field shows and edits.
    [[nodiscard]] QString brouillon() const;
    [[nodiscard]] bool enEdition() const;
    // An edit is open and the value differs from where it began: leaving the field would register
    // a step.
    [[nodiscard]] bool changementEnCours() const;
    // The field of this window whose open edit has lent the keyboard focus to the menu bar; none
    // while no field has.
    [[nodiscard]] static ChampDeSaisie* preteALaBarre(const QWidget* fenetre);
    // The text control inside (a line edit, or a plain-text edit when `lignes` is given).
    [[nodiscard]] QWidget* editeur() const;
    // A field of several lines grows up to `nombre` lines, then scrolls (no bound by default).
    void setLignesAuPlus(int nombre);
    [[nodiscard]] std::optional<int> lignesAuPlus() const { return auPlus; }
    // The notice under the control, shown when an edit was refused.
    [[nodiscard]] QLabel* avis() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    struct Cible;

    void ecrireLeBrouillon(const QString& texte);
    void montrer(const QString& texte);
    void ouvrirLEdition();
    void fermerLEdition();
    void ajusterLaHauteur();
    // The menu bar has taken the focus from the open edit (or given it back).
    void preter();
    void reprendre();
    friend void terminerLaSaisie();

    Liaison<QString> valeur;
    std::optional<int> lignes;
    std::optional<int> auPlus;
    Affichage affichage;
    ParDefaut parDefaut;
    Annuler annuler;
    std::optional<QUuid> cible;

    bool actif = false;
    QString brouillonCourant;
    std::optional<QString> auDebut;
    std::shared_ptr<Cible> enCours;
    std::optional<QString> dernierEcrit;
    // The value last seen, to tell an outside change from a refresh with nothing new.
    QString valeurVue;
    bool miseAJourInterne = false;

    QMetaObject::Connection suiviDuPret;

    QLineEdit* ligne = nullptr;
    QPlainTextEdit* zone = nullptr;
    GardeDeSaisie* garde = nullptr;
};

// The main window, recorded by the main window when its content is placed in it; only
// terminerLaSaisie() reads it. Main thread only.
extern QPointer<QWidget> fenetrePrincipale;

// Ends the editing of a text field in the main window, so that it commits before the caller acts
// on the selection; a search field being typed in keeps the focus. Nothing happens while no main
// window is recorded.
void terminerLaSaisie();

// A one-line or multi-line text field the user types into (a line edit, or the multi-line editor
// of a ChampDeSaisie), as opposed to a document's text view.
[[nodiscard]] bool estUnChampDeTexte(const QWidget* widget);
