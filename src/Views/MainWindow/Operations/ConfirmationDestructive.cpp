// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Operations/ConfirmationDestructive.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Lays out a question, an optional explanation and two buttons, and holds the callback that does
// the work. Both ways of saying yes, the button and a direct call, meet in accept(), which runs
// the callback and then closes the dialog.
ConfirmationDestructive::ConfirmationDestructive(const QString& titre, const QString& message, const QString& action,
    std::function<void()> confirmer, QWidget* parent)
    : QDialog(parent), confirmer(std::move(confirmer))
{
    setWindowTitle(titre);
    // Wide enough for the desktop's title bar to show the question whole; inside, it wraps.
    setFixedWidth(std::max(420, PlaceDansLEcran::largeurPourLeTitre(parent, titre)));
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(20, 20, 20, 20);
    pile->setSpacing(12);
    titre_ = new QLabel(titre, this);
    titre_->setObjectName(u"titre"_s);
    titre_->setFont(police(StyleDeTexte::headline));
    titre_->setWordWrap(true);
    pile->addWidget(titre_);
    message_ = new QLabel(message, this);
    message_->setObjectName(u"message"_s);
    message_->setFont(police(StyleDeTexte::callout));
    message_->setWordWrap(true);
    // An empty message is hidden, so that the layout gives it neither height nor spacing.
    message_->setVisible(!message.isEmpty());
    pile->addWidget(message_);
    // The palette is read when the callback runs, not captured here, so that each run uses the
    // colours of the moment.
    suivreLApparence(this, [this] { colorerLeTexte(message_, Palette::texteSecondaire(palette())); });

    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(8);
    boutons->addStretch(1);
    annuler = new QPushButton(traduire(u"Annuler"_s), this);
    destructif = new QPushButton(action, this);
    destructif->setObjectName(u"destructif"_s);
    boutons->addWidget(annuler);
    boutons->addWidget(destructif);
    pile->addSpacing(4);
    pile->addLayout(boutons);
    // Enter cancels. Qt makes the buttons of a dialog auto-default, so without the last of these
    // lines, tabbing to the destructive button would make Enter accept.
    annuler->setDefault(true);
    annuler->setAutoDefault(true);
    destructif->setAutoDefault(false);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(destructif, &QPushButton::clicked, this, &QDialog::accept);
}

QString ConfirmationDestructive::titre() const
{
    return titre_->text();
}

QString ConfirmationDestructive::message() const
{
    return message_->text();
}

// The member is emptied before the callback runs, so that an accept() made from inside it finds
// nothing to run. The dialog is still open during the callback and closes only afterwards.
void ConfirmationDestructive::accept()
{
    // Once, even when accepted twice.
    if (auto action = std::exchange(confirmer, nullptr))
        action();
    QDialog::accept();
}
