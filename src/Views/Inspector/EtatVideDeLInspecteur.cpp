// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EtatVideDeLInspecteur.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace {

// Builds a centred column of labels and symbols once, then leaves it in place and only recolours
// and rewrites it. The constructor creates the labels empty; one callback, tied to the appearance,
// sets the secondary colour, and another, run under a tracker, calls ecrire() to fill in the
// texts. The tips come from a constant table, and astuces_ holds their labels in the table's
// order, so the two are matched by index.
struct Astuce {
    const char16_t* symbole;
    const char16_t* texte;
};

// The texts are the French source strings, handed to traduire() at each writing. The constructor
// makes one row per entry, so a tip added here needs no other change.
constexpr std::array lesAstuces{
    Astuce{u"space", u"Espace ouvre la photo en grand ; ← → passent à la voisine."},
    Astuce{u"cursorarrow.click.2", u"Un double-clic sur le nom le modifie."},
    Astuce{u"tag", u"Glissez des photos sur un tag de la colonne de gauche pour les y ranger."},
};

} // namespace

EtatVideDeLInspecteur::EtatVideDeLInspecteur(AppSettings& settings, QWidget* parent)
    : QWidget(parent), settings(settings), titre_(nouveauLibelle(QString(), StyleDeTexte::callout, QFont::Medium)),
      explication_(nouveauLibelle(QString(), StyleDeTexte::caption))
{
    QFont symbolique = police(StyleDeTexte::body, QFont::Light);
    // Replaces the size that came with the body style; its light weight stays.
    symbolique.setPixelSize(30);
    auto* symbole = new VueDeSymbole(QStringLiteral("sidebar.right"), symbolique,
        [](const QWidget* w) { return Palette::texteTertiaire(w->palette()); });
    titre_->setAlignment(Qt::AlignCenter);
    explication_->setAlignment(Qt::AlignCenter);
    explication_->setWordWrap(true);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(marge, marge, marge, marge);
    colonne->setSpacing(espacement);
    // This stretch and the equal one after the list share the spare height, which keeps the block
    // centred vertically.
    colonne->addStretch(1);
    colonne->addWidget(symbole, 0, Qt::AlignHCenter);
    colonne->addWidget(titre_);
    colonne->addWidget(explication_);
    auto* liste = new QVBoxLayout;
    liste->setSpacing(6);
    // The column already puts espacement before the list: 10 + (14 - 10) gives a gap of 14 under
    // the explanation.
    liste->setContentsMargins(0, 14 - espacement, 0, 0);
    QList<VueDeSymbole*> symboles;
    for (const Astuce& astuce : lesAstuces) {
        auto* ligne = new QHBoxLayout;
        ligne->setSpacing(8);
        auto* vue = new VueDeSymbole(QString::fromUtf16(astuce.symbole), police(StyleDeTexte::caption),
            [](const QWidget* w) { return Palette::texteSecondaire(w->palette()); });
        // A box of fixed width around each symbol makes the tips start at the same x, however wide
        // their symbols are.
        auto* boite = new QWidget;
        boite->setFixedWidth(16);
        auto* dansLaBoite = new QHBoxLayout(boite);
        dansLaBoite->setContentsMargins(0, 0, 0, 0);
        dansLaBoite->addWidget(vue, 0, Qt::AlignHCenter | Qt::AlignTop);
        QLabel* texte = nouveauLibelle(QString(), StyleDeTexte::caption);
        texte->setWordWrap(true);
        ligne->addWidget(boite, 0, Qt::AlignTop);
        ligne->addWidget(texte, 1);
        liste->addLayout(ligne);
        // Appended in table order, which ecrire() relies on.
        astuces_.append(texte);
    }
    colonne->addLayout(liste);
    colonne->addStretch(1);
    // Set up after the loop, so that astuces_ is complete whenever the callback runs.
    suivreLApparence(this, [this] {
        const QColor secondaire = Palette::texteSecondaire(palette());
        colorerLeTexte(explication_, secondaire);
        for (QLabel* astuce : std::as_const(astuces_))
            colorerLeTexte(astuce, secondaire);
    });
    suivreEnContinu(this, [this] { ecrire(); });
}

EtatVideDeLInspecteur::~EtatVideDeLInspecteur() = default;

void EtatVideDeLInspecteur::ecrire()
{
    // Read under the tracker: a change of interface language writes the texts again.
    (void)settings.langueInterface();
    titre_->setText(traduire(QStringLiteral("Sélectionnez une photo")));
    explication_->setText(
        traduire(QStringLiteral("Ctrl-clic pour en ajouter, ⇧-clic pour une plage.\nAvec plusieurs photos "
                                "sélectionnées, les champs s'appliquent à tout le lot.")));
    // Label i takes the text of entry i.
    for (qsizetype i = 0; i < astuces_.size(); ++i)
        astuces_.at(i)->setText(traduire(QString::fromUtf16(lesAstuces.at(static_cast<std::size_t>(i)).texte)));
}
