// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/BandeauDEnregistrement.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"
#include "Views/Kit/Base/Palette.h"
#include "platform/Observation/SuiviContinu.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// Mirrors Enregistrement's problem as a single child banner and hides itself when there is none.
// Changes of the problem and of the language both go through suivre, which skips a text equal to
// `montre` unless told to rebuild.
BandeauDEnregistrement::BandeauDEnregistrement(ModelContext& contexte, QWidget* parent)
    : QWidget(parent), contexte(contexte), pile(new QVBoxLayout(this))
{
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    hide();
    suivreEnContinu(this, [this] { suivre(false); });
}

void BandeauDEnregistrement::suivre(bool refaire)
{
    const std::optional<QString> probleme = Enregistrement::shared().probleme();
    if (probleme == montre && !refaire)
        return;
    montre = probleme;
    // deleteLater instead of delete: the retry button inside this banner starts a save, whose
    // outcome may bring us back here while its click is still being handled.
    if (bandeau_) {
        bandeau_->hide();
        bandeau_->deleteLater();
        bandeau_ = nullptr;
    }
    if (probleme) {
        auto* reessayer = new QPushButton(traduire(u"Réessayer"_s));
        connect(reessayer, &QPushButton::clicked, this, [this] { Enregistrement::save(contexte); });
        bandeau_ = new BandeauDeProbleme(traduire(u"Bibliothèque non enregistrée"_s), *probleme,
            Palette::couleur(CouleurSysteme::rouge), u"externaldrive.badge.exclamationmark"_s, {}, {reessayer});
        bandeau_->setObjectName(u"bibliothequeNonEnregistree"_s);
        pile->addWidget(bandeau_);
    }
    setVisible(probleme.has_value());
}

void BandeauDEnregistrement::changeEvent(QEvent* evenement)
{
    // The title and the button were translated when the banner was built, so the same problem
    // needs a new banner.
    if (evenement->type() == QEvent::LanguageChange)
        suivre(true);
    QWidget::changeEvent(evenement);
}
