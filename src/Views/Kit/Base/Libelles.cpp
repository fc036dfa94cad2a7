// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Libelles.h"

#include "Views/Kit/Base/LibelleDuKit.h"

#include <QLabel>

QLabel* nouveauLibelle(const QString& texte, StyleDeTexte style, std::optional<QFont::Weight> poids, QWidget* parent)
{
    auto* libelle = new LibelleDuKit(texte, parent);
    libelle->setTextFormat(Qt::PlainText);
    libelle->setFont(police(style, poids));
    return libelle;
}

void colorerLeTexte(QWidget* enfant, const QColor& couleur)
{
    QPalette p = enfant->palette();
    p.setColor(QPalette::WindowText, couleur);
    p.setColor(QPalette::Text, couleur);
    enfant->setPalette(p);
}
