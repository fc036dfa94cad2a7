// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/AvisDEchec.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/support/Instantanes.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Builds the notice in French, checks its three texts, compares one pixel of its rendered ground
// with the expected colour, then empties the error.
TEST(AnAnalysisFailureNotice, showsTheStoredErrorBetweenItsTitleAndItsAdviceOnAnOrangeGround)
{
    definirLangueCourante(LangueInterface::francais);
    AvisDEchec avis(u"Le service a refusé l'image."_s);
    avis.resize(320, avis.sizeHint().height());
    EXPECT_EQ(u"Échec de l'analyse"_s, avis.titre()->text());
    EXPECT_EQ(u"Le service a refusé l'image."_s, avis.erreur()->text());
    EXPECT_EQ(u"Les champs restent modifiables à la main."_s, avis.conseil()->text());
    const QImage image = rendu(avis);
    // The ground is orange at a tenth of full opacity, so the opaque colour to expect is its blend
    // with the window's own colour.
    const QColor fond = melange(
        Palette::avecAlpha(Palette::couleur(CouleurSysteme::orange), 0.1f), avis.palette().color(QPalette::Window));
    // Sampled 4 pixels from the right edge at mid-height, away from the start of the text.
    EXPECT_TRUE(memeCouleur(fond, couleurA(image, avis.width() - 4, avis.height() / 2)));
    enregistrerInstantanes(avis, u"AvisDEchec"_s);

    // An empty error still shows the notice, its middle line empty.
    avis.setErreur(QString());
    EXPECT_TRUE(avis.erreur()->text().isEmpty());
    EXPECT_TRUE(avis.isVisible());
}
