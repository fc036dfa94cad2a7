// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/EmptyLibraryView.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Apparence.h"
#include "Views/Kit/Libelles.h"
#include "Views/Kit/Logos.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symboles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EmptyLibraryView::EmptyLibraryView(std::function<void()> onImport, QWidget* parent)
    : QWidget(parent),
      titre_(nouveauLibelle(traduire(u"Aucune photo pour le moment"_s), StyleDeTexte::title2, QFont::DemiBold)),
      explication_(nouveauLibelle(traduire(u"Déposez un dossier de photos dans la fenêtre, ou utilisez le bouton "
                                           u"Importer.\nLes fichiers ne sont pas copiés : Pictavo travaille "
                                           u"directement sur vos originaux."_s),
          StyleDeTexte::callout)),
      importer(new QPushButton(traduire(u"Importer des photos"_s)))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(40, 40, 40, 40);
    pile->setSpacing(24);
    pile->addStretch(1);
    pile->addWidget(new Symbole(84), 0, Qt::AlignHCenter);

    auto* textes = new QVBoxLayout;
    textes->setSpacing(8);
    titre_->setAlignment(Qt::AlignHCenter);
    explication_->setAlignment(Qt::AlignHCenter);
    explication_->setWordWrap(true);
    textes->addWidget(titre_);
    textes->addWidget(explication_);
    pile->addLayout(textes);

    // The prominent, large button: the accent filled, the title and symbol in white.
    importer->setFont(police(StyleDeTexte::body));
    importer->setIconSize(QSize(16, 16));
    importer->setMinimumHeight(32);
    importer->setMinimumWidth(importer->sizeHint().width() + 2 * 6);
    pile->addWidget(importer, 0, Qt::AlignHCenter);
    pile->addStretch(1);
    connect(importer, &QPushButton::clicked, this, [onImport = std::move(onImport)] {
        if (onImport)
            onImport();
    });

    suivreLApparence(this, [this] {
        colorerLeTexte(explication_, Palette::texteSecondaire(palette()));
        const QColor accent = Palette::couleur(CouleurDePalette::accent, this);
        QPalette couleurs = importer->palette();
        couleurs.setColor(QPalette::Button, accent);
        couleurs.setColor(QPalette::ButtonText, Qt::white);
        importer->setPalette(couleurs);
        importer->setIcon(Symboles::teinte(u"square.and.arrow.down"_s, 16, Qt::white, devicePixelRatio()));
    });
}
