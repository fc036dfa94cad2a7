// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/LabeledField.h"

#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

LabeledField::LabeledField(const QString& title, QWidget* content, std::optional<QString> systemImage,
    std::optional<QString> hint, QWidget* parent)
    : QWidget(parent), titre_(nouveauLibelle(title, StyleDeTexte::caption, QFont::Medium)), contenu_(content)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(espacement);

    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(espacement);
    if (systemImage) {
        symbole_ = new VueDeSymbole(*systemImage, police(StyleDeTexte::caption2),
            [](const QWidget* w) { return Palette::texteTertiaire(w->palette()); });
        ligne->addWidget(symbole_, 0, Qt::AlignVCenter);
    }
    ligne->addWidget(titre_, 0, Qt::AlignVCenter);
    ligne->addStretch(1);
    colonne->addLayout(ligne);
    colonne->addWidget(contenu_);
    if (hint) {
        indication_ = nouveauLibelle(*hint, StyleDeTexte::caption2);
        indication_->setWordWrap(true);
        colonne->addWidget(indication_);
    }
    suivreLApparence(this, [this] {
        const QColor secondaire = Palette::texteSecondaire(palette());
        colorerLeTexte(titre_, secondaire);
        if (indication_ != nullptr)
            colorerLeTexte(indication_, secondaire);
    });
}
