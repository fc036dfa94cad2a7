// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/FeuilleDeDemarrage.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds a window-modal sheet with a line of text above a busy bar. Nothing updates it once it is
// built: it stays up, refusing every reject(), until its owner calls terminer().
FeuilleDeDemarrage::FeuilleDeDemarrage(QWidget* fenetre) : QDialog(fenetre)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Pictavo"_s);
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(20, 20, 20, 20);
    racine->setSpacing(12);
    texte_ = nouveauLibelle(
        traduire(u"Rangement des textes de la bibliothèque par langue…"_s), StyleDeTexte::body, QFont::Normal, this);
    texte_->setWordWrap(true);
    racine->addWidget(texte_);
    barre = new QProgressBar(this);
    barre->setRange(0, 0); // moves on its own
    barre->setTextVisible(false);
    racine->addWidget(barre);
    setFixedWidth(360);
}

QString FeuilleDeDemarrage::texte() const
{
    return texte_->text();
}

void FeuilleDeDemarrage::terminer()
{
    // Set before accept(), so that a reject() arriving from then on reaches QDialog.
    termine = true;
    accept();
}

// Closing from the title bar comes here too, since QDialog's close event calls reject() and is
// ignored while the dialog stays visible.
void FeuilleDeDemarrage::reject()
{
    // Escape does not take the sheet away while the chore runs.
    if (termine)
        QDialog::reject();
}
