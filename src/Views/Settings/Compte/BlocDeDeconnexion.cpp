// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/BlocDeDeconnexion.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/Compte/BoutonDuCompte.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Lays out two bordered buttons, centred on one row above a wrapped caption, and ties all three to
// the page. The clicks take different routes: one runs the page's sign-out at once, the other only
// raises a request flag on the page, so this block closes no device itself. The caption goes the
// other way, from the page's observed result to the label. The callbacks hold `page` by reference,
// so the page must outlive them.
BlocDeDeconnexion::BlocDeDeconnexion(AccountSettings& page, QWidget* parent)
    : QWidget(parent),
      deconnecter_(new BoutonDuCompte(BoutonDuCompte::Genre::borde, traduire(u"Se déconnecter"_s), StyleDeTexte::body)),
      autres_(new BoutonDuCompte(
          BoutonDuCompte::Genre::borde, traduire(u"Déconnecter les autres appareils"_s), StyleDeTexte::body)),
      bilan_(nouveauLibelle({}, StyleDeTexte::caption))
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(6);
    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(10);
    deconnecter_->setSymbole(u"rectangle.portrait.and.arrow.right"_s);
    autres_->setSymbole(u"laptopcomputer.and.iphone"_s);
    for (BoutonDuCompte* bouton : {deconnecter_, autres_})
        bouton->setMarges(12, 8);
    // Equal stretches at both ends keep the pair centred whatever the column's width.
    ligne->addStretch(1);
    ligne->addWidget(deconnecter_);
    ligne->addWidget(autres_);
    ligne->addStretch(1);
    pile->addLayout(ligne);
    bilan_->setAlignment(Qt::AlignHCenter);
    bilan_->setWordWrap(true);
    pile->addWidget(bilan_);

    connect(deconnecter_, &QPushButton::clicked, this, [&page] { page.seDeconnecter(); });
    connect(autres_, &QPushButton::clicked, this, [&page] { page.setDemandeDeconnexionAutres(true); });
    suivreLApparence(this, [this] { colorerLeTexte(bilan_, CouleursDuCompte::secondaire(this)); });
    // Without a result the caption is hidden, which also frees its place in the layout, and its
    // text is emptied so that an earlier result cannot linger.
    suivreEnContinu(this, [this, &page] {
        const std::optional<QString>& bilan = page.bilanAutresMac();
        bilan_->setVisible(bilan.has_value());
        bilan_->setText(bilan.value_or(QString()));
    });
}
