// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/LigneDErreurDuCompte.h"

#include "Service/PVAccount.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

// Binds a warning symbol and a wrapping label to the account's last error. Two followers started
// in the constructor do the lasting work: one recolours the text when the appearance changes, the
// other copies the message and shows or hides the whole row.
LigneDErreurDuCompte::LigneDErreurDuCompte(PVAccount& account, QWidget* parent)
    : QWidget(parent), texte_(nouveauLibelle({}, StyleDeTexte::callout)),
      symbole_(new VueDeSymbole(u"exclamationmark.triangle.fill"_s, police(StyleDeTexte::callout),
          [](const QWidget* w) { return CouleursDuCompte::orange(w); }))
{
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(6);
    ligne->addWidget(symbole_, 0, Qt::AlignTop);
    ligne->addWidget(texte_, 1);
    texte_->setWordWrap(true);
    texte_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The symbol was given its colour as a function of the widget; the label has none, so it is
    // recoloured here.
    suivreLApparence(this, [this] { colorerLeTexte(texte_, CouleursDuCompte::orange(this)); });
    suivreEnContinu(this, [this, &account] {
        const std::optional<QString> message = account.lastError();
        texte_->setText(message.value_or(QString()));
        // Visibility follows the optional and not the text: an empty message that is present still
        // shows the symbol.
        setVisible(message.has_value());
    });
}
