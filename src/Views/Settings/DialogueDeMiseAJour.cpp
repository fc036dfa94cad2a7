// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/DialogueDeMiseAJour.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Logos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the stages of an update without doing any of the work. Each public montrer… method
// prepares its texts, and the bar where it matters, then goes through the private montrer, which
// records the state and derives from it what is visible and what the close button says. User
// actions leave as signals: installerDemande for the install button, annulationDemandee when the
// dialog is rejected during a search or a download.
DialogueDeMiseAJour::DialogueDeMiseAJour(QWidget* parent)
    : QDialog(parent), titre_(nouveauLibelle({}, StyleDeTexte::headline)),
      message_(nouveauLibelle({}, StyleDeTexte::body)), barre_(new QProgressBar), installer_(new QPushButton),
      fermer_(new QPushButton)
{
    setWindowTitle(traduire(QStringLiteral("Mises à jour")));
    setMinimumWidth(420);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titre_->setWordWrap(true);
    barre_->setTextVisible(false);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 20, 20, 16);
    colonne->setSpacing(10);
    auto* haut = new QHBoxLayout;
    haut->setSpacing(14);
    haut->addWidget(new Symbole(48), 0, Qt::AlignTop);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(6);
    textes->addWidget(titre_);
    textes->addWidget(message_);
    textes->addWidget(barre_);
    haut->addLayout(textes, 1);
    colonne->addLayout(haut);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(fermer_);
    boutons->addWidget(installer_);
    colonne->addLayout(boutons);
    installer_->setText(traduire(QStringLiteral("Installer")));
    installer_->setDefault(true);
    // Relays the click and leaves the state alone; the dialog changes when a montrer… method is
    // next called.
    connect(installer_, &QPushButton::clicked, this, &DialogueDeMiseAJour::installerDemande);
    connect(fermer_, &QPushButton::clicked, this, &DialogueDeMiseAJour::reject);
    // Needed before the first display: fermer_ has no text until montrer runs, and the widgets'
    // visibility is set there too.
    montrerRecherche();
}

void DialogueDeMiseAJour::reject()
{
    // The signal goes out before the base class closes the dialog, so directly connected receivers
    // run while it is still open. In the other states nothing is running and closing emits no
    // cancellation.
    if (etat_ == Etat::telechargement || etat_ == Etat::recherche)
        Q_EMIT annulationDemandee();
    QDialog::reject();
}

QString DialogueDeMiseAJour::titre() const
{
    return titre_->text();
}

QString DialogueDeMiseAJour::message() const
{
    return message_->text();
}

void DialogueDeMiseAJour::montrer(Etat etat, const QString& titre, const QString& message)
{
    etat_ = etat;
    titre_->setText(titre);
    message_->setText(message);
    // A hidden label takes no room in the layout, so a state without a message leaves no gap under
    // the title.
    message_->setVisible(!message.isEmpty());
    barre_->setVisible(etat == Etat::recherche || etat == Etat::telechargement);
    installer_->setVisible(etat == Etat::trouvee);
    const bool enCours = etat == Etat::recherche || etat == Etat::telechargement;
    // One button serves both purposes, and its click always ends in reject, which tests the same
    // two states.
    fermer_->setText(traduire(enCours ? QStringLiteral("Annuler") : QStringLiteral("Fermer")));
    fermer_->setDefault(etat != Etat::trouvee);
}

void DialogueDeMiseAJour::montrerRecherche()
{
    // A range from 0 to 0 turns a QProgressBar into a busy indicator.
    barre_->setRange(0, 0);
    montrer(Etat::recherche, traduire(QStringLiteral("Recherche des mises à jour…")), {});
}

void DialogueDeMiseAJour::montrerTrouvee(const QString& version)
{
    montrer(Etat::trouvee, formaterTraduit(QStringLiteral("La version %@ est disponible."), {version}),
        traduire(QStringLiteral("Elle est téléchargée puis vérifiée avant d'être installée.")));
}

void DialogueDeMiseAJour::montrerAucune()
{
    montrer(Etat::aucune, traduire(QStringLiteral("Pictavo est à jour.")), {});
}

void DialogueDeMiseAJour::montrerEchec(const QString& titre, const QString& raison)
{
    // Both texts are shown as received; an empty raison leaves the title alone.
    montrer(Etat::echec, titre, raison);
}

void DialogueDeMiseAJour::montrerProgression(const QString& version, qint64 recus, qint64 total)
{
    if (total > 0) {
        // The bar counts in thousandths: a range of bytes could pass an int.
        barre_->setRange(0, 1000);
        // Multiplying first matters in integer division: 3,000,000 of 4,000,000 bytes gives 750,
        // where dividing first would give 0. The clamp covers more bytes received than announced.
        barre_->setValue(int(std::clamp<qint64>(recus * 1000 / total, 0, 1000)));
    } else {
        // Without a total above 0 there is no ratio to show, so the bar turns busy again.
        barre_->setRange(0, 0);
    }
    // Goes through montrer at each step, so the first call also hides the install button and
    // brings back the bar.
    montrer(Etat::telechargement, formaterTraduit(QStringLiteral("Téléchargement de la version %@…"), {version}), {});
}

void DialogueDeMiseAJour::montrerTerminee(const QString& texte)
{
    montrer(Etat::terminee, traduire(QStringLiteral("La nouvelle version est vérifiée.")), texte);
}
