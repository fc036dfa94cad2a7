// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/LibelleDuKit.h"

#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString texteLong = QStringLiteral(
    "Glissez des photos sur un tag de la colonne de gauche pour le leur donner, ou sur un dossier pour les y ranger.");

// A plain QLabel set as the kit's label is: the heights the kit's label must give.
void memeReglage(const LibelleDuKit& modele, QLabel& reference)
{
    reference.setText(modele.text());
    reference.setFont(modele.font());
    reference.setWordWrap(modele.wordWrap());
    reference.setContentsMargins(modele.contentsMargins());
    reference.setMargin(modele.margin());
    reference.setIndent(modele.indent());
    reference.setTextFormat(modele.textFormat());
}

} // namespace

// The kit's label gives QLabel's height for every width, asked again and again, and after each
// change of what the height depends on: a height kept from before the change would cut or pad
// the text.
TEST(TheKitsLabel, givesQLabelsHeightForEachWidthAfterEachChange)
{
    struct Changement {
        const char* nom;
        std::function<void(QLabel&)> appliquer;
    };
    const Changement changements[] = {
        {"as made", [](QLabel&) {}},
        {"another text", [](QLabel& l) { l.setText(texteLong + texteLong); }},
        {"a larger font",
            [](QLabel& l) {
                QFont f = l.font();
                f.setPixelSize(24);
                l.setFont(f);
            }},
        {"margins", [](QLabel& l) { l.setContentsMargins(20, 4, 30, 6); }},
        {"a margin", [](QLabel& l) { l.setMargin(9); }},
        {"an indent", [](QLabel& l) { l.setIndent(40); }},
        {"no wrapping", [](QLabel& l) { l.setWordWrap(false); }},
        {"wrapping again, as rich text",
            [](QLabel& l) {
                l.setWordWrap(true);
                l.setTextFormat(Qt::RichText);
                l.setText(QStringLiteral("<b>Glissez</b> des photos<br>sur un tag"));
            }},
    };
    LibelleDuKit libelle(texteLong);
    libelle.setWordWrap(true);
    const int largeurs[] = {80, 140, 260, 80, 600, 140};
    for (const Changement& changement : changements) {
        SCOPED_TRACE(changement.nom);
        changement.appliquer(libelle);
        QLabel reference;
        memeReglage(libelle, reference);
        for (int tour = 0; tour < 2; ++tour) {
            for (const int largeur : largeurs)
                EXPECT_EQ(reference.heightForWidth(largeur), libelle.heightForWidth(largeur)) << largeur;
        }
    }
}

TEST(TheKitsLabel, laysItsTextOutOncePerWidthWhileNothingChanges)
{
    LibelleDuKit libelle(texteLong);
    libelle.setWordWrap(true);
    for (int tour = 0; tour < 5; ++tour) {
        (void)libelle.heightForWidth(120);
        (void)libelle.heightForWidth(300);
    }
    EXPECT_EQ(2, libelle.miseEnPages());
    libelle.setText(texteLong + QStringLiteral(" Encore."));
    (void)libelle.heightForWidth(120);
    EXPECT_EQ(3, libelle.miseEnPages());
}
