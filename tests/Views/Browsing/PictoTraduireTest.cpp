// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PictoTraduire.h"
#include "Views/support/Encre.h"
#include "Views/support/Instantanes.h"

#include <QPalette>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What may happen to the picture once shown, before its paint.
struct CasDuPicto {
    const char* nom;
    std::function<void(QWidget& fenetre, PictoTraduire& picto, const QColor& autre)> avantLaPeinture;
    bool actif;
    bool autreCouleur;
};

} // namespace

// The bubble behind, with its "文" from a fallback font, is drawn on a worker once the picture knows
// its colours: the paint on the main thread draws no text of that font, in whatever colour group it
// is painted, also after its palette changed.
TEST(LePictoTraduirePrepare, paintsItsBubbleBehindDrawnAheadOnAWorker)
{
    const CasDuPicto cas[] = {
        {"as shown", [](QWidget&, PictoTraduire&, const QColor&) {}, true, false},
        {"disabled once shown", [](QWidget&, PictoTraduire& picto, const QColor&) { picto.setEnabled(false); }, false,
            false},
        {"given another palette once shown",
            [](QWidget& fenetre, PictoTraduire&, const QColor& autre) {
                QPalette palette = fenetre.palette();
                palette.setColor(QPalette::WindowText, autre);
                fenetre.setPalette(palette);
            },
            true, true},
    };
    int rang = 0;
    for (const CasDuPicto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Colours of this case alone, that no picture drew before.
        ++rang;
        const QColor couleur(20 + rang, 90, 160);
        const QColor autre(160, 20 + rang, 90);
        QWidget fenetre;
        QPalette palette = fenetre.palette();
        palette.setColor(QPalette::WindowText, couleur);
        fenetre.setPalette(palette);
        auto* picto = new PictoTraduire;
        (new QVBoxLayout(&fenetre))->addWidget(picto);
        disposer(fenetre);
        c.avantLaPeinture(fenetre, *picto, autre);
        QThreadPool::globalInstance()->waitForDone();

        const int dessinsAvant = PictoTraduire::calquesDessinesSurCeFil();
        const QImage image = rendu(*picto);
        EXPECT_EQ(PictoTraduire::calquesDessinesSurCeFil(), dessinsAvant);
        EXPECT_EQ(picto->isEnabled(), c.actif);
        EXPECT_EQ(picto->palette().color(QPalette::Active, picto->foregroundRole()).rgb(),
            (c.autreCouleur ? autre : couleur).rgb());
        // The bubble behind is there: its part right of the front one differs from the clear corner.
        const QColor fond = couleurA(image, 19, 0);
        int encres = 0;
        for (int y = 8; y < 17; ++y)
            for (int x = 12; x < 20; ++x)
                encres += couleurA(image, x, y) != fond ? 1 : 0;
        EXPECT_GT(encres, 6);
    }
}
