// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/BoiteDeCout.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Indicateurs/LigneDeCout.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Sheets/Travaux/FeuilleDeTravail.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Lays out the cost box once, then lets two methods refresh it in place as the sheet's choices
// change. The labels, the buy button and the note live as long as the box, while the language menu
// is rebuilt whenever its list of languages changes. That is why the language row is kept as a
// field: a new menu has to be added to its end. A pick in the menu leaves as langueChoisie, and
// the selection to show is handed back through montrerLesLangues.
BoiteDeCout::BoiteDeCout(const QString& libelleDeLangue, QWidget* parent) : QGroupBox(parent)
{
    auto* contenu = new QVBoxLayout(this);
    contenu->setContentsMargins(6, 6, 6, 6);
    contenu->setSpacing(10);
    cout_ = new LigneDeCout({}, 0, this);
    auto* rangeeCout = new QHBoxLayout;
    rangeeCout->addWidget(cout_);
    rangeeCout->addStretch(1);
    contenu->addLayout(rangeeCout);
    rangeeDeLangue = new QHBoxLayout;
    rangeeDeLangue->addWidget(nouveauLibelle(libelleDeLangue, StyleDeTexte::callout, std::nullopt, this));
    rangeeDeLangue->addStretch(1);
    contenu->addLayout(rangeeDeLangue);
    contenu->addWidget(FeuilleDeTravail::separateur());
    auto* rangeeSolde = new QHBoxLayout;
    rangeeSolde->addWidget(nouveauLibelle(traduire(u"Solde du compte"_s), StyleDeTexte::callout, std::nullopt, this));
    rangeeSolde->addStretch(1);
    solde_ = nouveauLibelle({}, StyleDeTexte::callout, QFont::DemiBold, this);
    rangeeSolde->addWidget(solde_);
    acheter_ = new QToolButton(this);
    acheter_->setAutoRaise(true);
    acheter_->setToolTip(traduire(u"Acheter des crédits"_s));
    acheter_->setIconSize(QSize(16, 16));
    rangeeSolde->addWidget(acheter_);
    contenu->addLayout(rangeeSolde);
    manque_ = new NoteASymbole(u"exclamationmark.triangle.fill"_s, StyleDeTexte::caption, Teinte::orange, this);
    contenu->addWidget(manque_);

    // The icon is made with the accent colour resolved at that moment, so the drawing sits in the
    // callback and can be repeated.
    suivreLApparence(
        this, [this] { acheter_->setIcon(Symboles::icone(u"plus.circle"_s, couleurDeTeinte(Teinte::accent, this))); });
}

void BoiteDeCout::montrerLesLangues(const QList<MetadataLanguage>& langues, MetadataLanguage selection)
{
    // The null test matters for a first call with an empty list: it equals the initial
    // languesDuMenu, and the other branch would then use a menu that does not exist.
    if (langues != languesDuMenu || menu_ == nullptr) {
        languesDuMenu = langues;
        QList<ChoixDeMenu> choix;
        for (const MetadataLanguage langue : langues)
            choix.append({QVariant(int(langue)), libelle(langue)});
        // Deleting the old menu also takes it out of the row and drops its connection, so a
        // pointer got earlier from menu() must not be kept across this call.
        delete menu_;
        menu_ = new MenuDeroulant(QVariant(int(selection)), choix, false);
        // Added after the stretch, the menu sits at the right end of the row, and the layout gives
        // it its parent.
        rangeeDeLangue->addWidget(menu_);
        connect(menu_, &MenuDeroulant::selectionModifiee, this,
            [this](const QVariant& valeur) { Q_EMIT langueChoisie(MetadataLanguage(valeur.toInt())); });
    } else if (menu_->selection() != QVariant(int(selection))) {
        menu_->setSelection(QVariant(int(selection)));
    }
}

void BoiteDeCout::montrerLeSolde(qint64 credits, qsizetype n)
{
    solde_->setText(formaterTraduit(
        selonLeNombre(credits, u"%@ crédit disponible"_s, u"%@ crédits disponibles"_s), {nombreFormate(credits)}));
    // A balance equal to the cost covers it: 5 credits for 5 give the accent tint and no note,
    // while 3 for 5 give orange and a note of 2 missing.
    teinter(solde_, credits >= n ? Teinte::accent : Teinte::orange);
    manque_->setVisible(credits < n);
    if (credits < n) {
        const qint64 manque = n - credits;
        manque_->setTexte(
            formaterTraduit(selonLeNombre(manque, u"Il manque %d crédit. Rechargez votre compte depuis les réglages."_s,
                                u"Il manque %d crédits. Rechargez votre compte depuis les réglages."_s),
                {manque}));
    }
}
