// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/AideMotsCles.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QLabel>
#include <QVBoxLayout>

// Shows one translated help sentence in a word-wrapped label that fills the widget, and recolours
// it through the callback given to suivreLApparence.
AideMotsCles::AideMotsCles(QWidget* parent)
    : QWidget(parent),
      texte(new QLabel(traduire(QStringLiteral("Faites glisser la pastille pour la déplacer. Les premiers mots-clés "
                                               "comptent le plus pour les banques d'images.")),
          this))
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(texte);
    texte->setWordWrap(true);
    texte->setFont(police(StyleDeTexte::caption));
    suivreLApparence(this, [this] {
        // Starts from the label's own palette so that its other roles stay as they are. The new
        // colour comes from this widget's palette, which the label's override does not touch.
        QPalette couleurs = texte->palette();
        couleurs.setColor(QPalette::WindowText, Palette::texteSecondaire(palette()));
        texte->setPalette(couleurs);
    });
}

QLabel* AideMotsCles::etiquette() const
{
    return texte;
}
