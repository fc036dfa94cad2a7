// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/FeuilleDeTravail.h"

#include "Views/Kit/Disposition/Filet.h"
#include "Views/Sheets/Travaux/Teintes.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

// Gives the job sheets their frame, their background and their handling of keys and closing. The
// ways a user can dismiss a sheet lead to `annuler`, which a subclass overrides: Escape goes
// through reject, and a close from the window system through closeEvent. A subclass either calls
// construireCadre and fills the widgets it returns, or installs a layout of its own.
FeuilleDeTravail::FeuilleDeTravail(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setModal(false);
}

// Call it at most once, and not on a sheet that already has a layout, since it installs the
// top-level one. The title and the note come back empty for the caller to fill.
FeuilleDeTravail::Cadre FeuilleDeTravail::construireCadre()
{
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);

    auto* tete = new QVBoxLayout;
    tete->setContentsMargins(20, 20, 20, 20);
    tete->setSpacing(4);
    auto* titre = nouveauLibelle({}, StyleDeTexte::title3, QFont::DemiBold, this);
    auto* note = nouveauLibelle({}, StyleDeTexte::callout, std::nullopt, this);
    note->setWordWrap(true);
    teinter(note, Teinte::secondaire);
    tete->addWidget(titre);
    tete->addWidget(note);
    racine->addLayout(tete);
    racine->addWidget(separateur());

    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to what it holds.
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(18);
    defilement->setWidget(contenu);
    // The stretch of 1 gives the scroll area the spare height, so the head and the bar keep
    // theirs.
    racine->addWidget(defilement, 1);
    racine->addWidget(separateur());

    auto* barre = new QHBoxLayout;
    barre->setContentsMargins(16, 16, 16, 16);
    racine->addLayout(barre);
    suivreLApparence(this, [this, defilement] {
        reteindre(this);
        // The sheet's background under the scroll area too.
        QPalette fond = defilement->viewport()->palette();
        fond.setColor(QPalette::Window, fondDeFenetre(this));
        defilement->viewport()->setPalette(fond);
        defilement->widget()->setPalette(fond);
    });
    return {titre, note, defilement, colonne, barre};
}

// A push button inside a QDialog is auto-default unless told otherwise, and would then answer
// Return when focused. The button has no parent yet: the caller must put it in a layout or give it
// one.
QPushButton* FeuilleDeTravail::bouton(const QString& texte)
{
    auto* b = new QPushButton(texte);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QWidget* FeuilleDeTravail::separateur()
{
    return new Filet;
}

// Replaces QDialog's version, which would hide the dialog.
void FeuilleDeTravail::reject()
{
    annuler();
}

void FeuilleDeTravail::setBoutonParDefaut(QPushButton* bouton)
{
    // Not owned; while it is null, Return is swallowed without effect.
    parDefaut = bouton;
}

void FeuilleDeTravail::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), fondDeFenetre(this));
}

void FeuilleDeTravail::keyPressEvent(QKeyEvent* evenement)
{
    // The Enter key of the numeric keypad comes with KeypadModifier, so that one is let through
    // too.
    if (evenement->modifiers() == Qt::NoModifier || evenement->modifiers() == Qt::KeypadModifier) {
        switch (evenement->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (parDefaut != nullptr && parDefaut->isVisible() && parDefaut->isEnabled())
                parDefaut->click();
            // Accepted even when no button was pressed, so the key does not travel on to a parent.
            evenement->accept();
            return;
        case Qt::Key_Escape:
            reject();
            evenement->accept();
            return;
        default: break;
        }
    }
    // Calls QWidget's handler and not QDialog's, which has its own treatment of Return and Escape.
    QWidget::keyPressEvent(evenement);
}

void FeuilleDeTravail::closeEvent(QCloseEvent* evenement)
{
    // Only the presenter closes a sheet (close(), hide() or delete): a close asked by the window
    // system becomes the cancel action.
    if (!evenement->spontaneous()) {
        evenement->accept();
        return;
    }
    // Ignoring the event keeps the sheet open while `annuler` decides what happens.
    evenement->ignore();
    annuler();
}
