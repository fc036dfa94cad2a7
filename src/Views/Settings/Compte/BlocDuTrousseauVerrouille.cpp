// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/BlocDuTrousseauVerrouille.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/Compte/BoutonDuCompte.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "platform/Observation/SuiviContinu.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Stacks a wrapped explanation over one prominent button and drives both from the account's state.
// The click goes to the page, which runs the unlocking; the block itself only reads the account.
// The callbacks hold the page and its account by reference, so both must outlive them.
BlocDuTrousseauVerrouille::BlocDuTrousseauVerrouille(AccountSettings& page, QWidget* parent)
    : QWidget(parent),
      texte_(nouveauLibelle(
          traduire(
              u"Le trousseau de clés est verrouillé : votre session y est gardée. Déverrouillez-le pour la retrouver."_s),
          StyleDeTexte::callout)),
      deverrouiller_(new BoutonDuCompte(
          BoutonDuCompte::Genre::proeminent, traduire(u"Déverrouiller le trousseau de clés"_s), StyleDeTexte::body))
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(10);
    texte_->setWordWrap(true);
    texte_->setAlignment(Qt::AlignHCenter);
    deverrouiller_->setSymbole(u"lock.shield"_s);
    deverrouiller_->setMarges(12, 8);
    pile->addWidget(texte_);
    pile->addWidget(deverrouiller_, 0, Qt::AlignHCenter);
    // The vertical policy makes the size hint a floor: the layout may give the block more height,
    // not less.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    connect(deverrouiller_, &QPushButton::clicked, this, [&page] { page.deverrouillerLeTrousseau(); });
    suivreLApparence(this, [this] { colorerLeTexte(texte_, CouleursDuCompte::secondaire(this)); });
    PVAccount& account = page.account();
    suivreEnContinu(this, [this, &account] {
        // Both conditions count: a locked keychain does not bring the block up once an account is
        // signed in. Showing a widget that has no parent would open it as a separate window.
        setVisible(account.trousseauVerrouille() && !account.isSignedIn());
        deverrouiller_->setEnabled(!account.isWorking());
    });
}
