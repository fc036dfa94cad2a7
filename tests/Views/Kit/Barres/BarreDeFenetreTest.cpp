// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Barres/ElementsDeBarre.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Fenetres/ApresLeRendu.h"
#include "Views/Kit/Survol.h"
#include "Views/support/Instantanes.h"

#include "Models/Langues/LangueInterface.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

BoutonDeBarre* nouveauBouton(bool toujoursOuvert, bool nomAGauche, std::optional<QColor> couleur = std::nullopt,
    std::function<void()> action = {})
{
    auto* icone = new VueDeSymbole(u"magnifyingglass"_s, police(StyleDeTexte::body),
        [](const QWidget* w) { return Palette::textePrincipal(w->palette()); });
    return new BoutonDeBarre(u"Importer"_s, couleur, toujoursOuvert, nomAGauche, std::move(action), icone);
}

// The width the title takes in the laid out button.
int largeurDuTitre(BoutonDeBarre& bouton)
{
    bouton.adjustSize();
    return bouton.titreDeroulant()->width();
}

// Pixels of the image within `rectangle` whose colour is `couleur` (within a tolerance).
int pixelsDeCouleur(const QImage& image, const QRect& rectangle, const QColor& couleur)
{
    int trouves = 0;
    for (int y = rectangle.top(); y <= rectangle.bottom(); ++y)
        for (int x = rectangle.left(); x <= rectangle.right(); ++x)
            if (memeCouleur(couleur, image.pixelColor(x, y), 40))
                ++trouves;
    return trouves;
}

} // namespace

TEST(ABarButton, measuresItsTitleWithTheWiderPaddingAwayFromTheIcon)
{
    for (const bool gauche : {true, false}) {
        std::unique_ptr<BoutonDeBarre> bouton(nouveauBouton(true, gauche));
        const double texte = std::ceil(QFontMetricsF(bouton->font()).horizontalAdvance(u"Importer"_s));
        EXPECT_DOUBLE_EQ(texte + 8 + 6, bouton->largeurTexte()) << gauche;
        EXPECT_EQ(u"Importer"_s, bouton->accessibleName());

        // A larger font measures the title again.
        QFont grande = bouton->font();
        grande.setPointSizeF(grande.pointSizeF() * 2);
        bouton->setFont(grande);
        EXPECT_DOUBLE_EQ(
            std::ceil(QFontMetricsF(grande).horizontalAdvance(u"Importer"_s)) + 14, bouton->largeurTexte());
    }
}

TEST(ABarButton, alwaysOpenShowsItsTitleInFullAndIgnoresThePointer)
{
    std::unique_ptr<BoutonDeBarre> bouton(nouveauBouton(true, false));
    const int pleine = int(std::ceil(bouton->largeurTexte()));
    EXPECT_EQ(pleine, largeurDuTitre(*bouton));
    entrer(*bouton);
    EXPECT_EQ(QAbstractAnimation::Stopped, bouton->animation()->state());
    sortir(*bouton);
    EXPECT_EQ(QAbstractAnimation::Stopped, bouton->animation()->state());
    EXPECT_EQ(pleine, largeurDuTitre(*bouton));
}

TEST(ABarButton, unrollsItsTitleWhileThePointerIsOverItAndRollsItBackWhenItLeaves)
{
    std::unique_ptr<BoutonDeBarre> bouton(nouveauBouton(false, false));
    const int pleine = int(std::ceil(bouton->largeurTexte()));
    EXPECT_EQ(0, largeurDuTitre(*bouton));
    EXPECT_EQ(0.0, bouton->ouvert());

    entrer(*bouton);
    QVariantAnimation& animation = *bouton->animation();
    ASSERT_EQ(QAbstractAnimation::Running, animation.state());
    EXPECT_EQ(220, animation.duration());
    EXPECT_EQ(QEasingCurve::OutCubic, animation.easingCurve().type());
    EXPECT_EQ(1.0, animation.endValue().toDouble());

    animation.setCurrentTime(110);
    const int aMiChemin = largeurDuTitre(*bouton);
    EXPECT_GT(bouton->ouvert(), 0.5); // easing out: more than half of the way at half the time
    EXPECT_LT(bouton->ouvert(), 1.0);
    EXPECT_GT(aMiChemin, 0);
    EXPECT_LT(aMiChemin, pleine);

    animation.setCurrentTime(220);
    EXPECT_EQ(1.0, bouton->ouvert());
    EXPECT_EQ(pleine, largeurDuTitre(*bouton));

    sortir(*bouton);
    ASSERT_EQ(QAbstractAnimation::Running, animation.state());
    EXPECT_EQ(1.0, animation.startValue().toDouble());
    EXPECT_EQ(0.0, animation.endValue().toDouble());
    animation.setCurrentTime(220);
    EXPECT_EQ(0.0, bouton->ouvert());
    EXPECT_EQ(0, largeurDuTitre(*bouton));
}

TEST(ABarButton, placesItsTitleOnTheSideItIsGivenAgainstTheIcon)
{
    for (const bool gauche : {true, false}) {
        std::unique_ptr<BoutonDeBarre> bouton(nouveauBouton(false, gauche));
        entrer(*bouton);
        bouton->animation()->setCurrentTime(110); // partly unrolled
        bouton->adjustSize();
        const QRect titre = bouton->titreDeroulant()->geometry();
        const QRect icone = bouton->icone()->geometry();
        if (gauche)
            EXPECT_EQ(icone.left(), titre.right() + 1) << "the title's right edge stays against the icon";
        else
            EXPECT_EQ(icone.right() + 1, titre.left()) << "the title's left edge stays against the icon";
    }
}

TEST(ABarButton, drawsItsTitleInItsColourOrInThePrimaryTextColour)
{
    AvecApparence claire(Apparence::claire);
    const QColor rouge = Palette::couleur(CouleurSysteme::rouge);
    const struct {
        const char* cas;
        std::optional<QColor> couleur;
        QColor attendue;
    } cas[]
        = {{"own colour", rouge, rouge}, {"no colour", std::nullopt, Palette::textePrincipal(QApplication::palette())}};
    for (const auto& c : cas) {
        std::unique_ptr<BoutonDeBarre> bouton(nouveauBouton(true, false, c.couleur));
        const QImage image = rendu(*bouton);
        EXPECT_GT(pixelsDeCouleur(image, bouton->titreDeroulant()->geometry(), c.attendue), 3) << c.cas;
    }
}

TEST(ABarButton, runsItsActionWhenClicked)
{
    int actions = 0;
    std::unique_ptr<BoutonDeBarre> bouton(nouveauBouton(true, true, std::nullopt, [&] { ++actions; }));
    bouton->adjustSize();
    QTest::mouseClick(bouton.get(), Qt::LeftButton, {}, bouton->rect().center());
    EXPECT_EQ(1, actions);
}

TEST(ABarButton, snapshots)
{
    QWidget barre;
    auto* ouvert = nouveauBouton(true, true, Palette::couleur(CouleurSysteme::bleu));
    auto* ferme = nouveauBouton(false, false);
    ouvert->setParent(&barre);
    ferme->setParent(&barre);
    barre.resize(200, 30);
    ouvert->adjustSize();
    ferme->adjustSize();
    ferme->move(ouvert->width() + 10, 0);
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        SCOPED_TRACE(apparence == Apparence::sombre ? "dark" : "light");
        AvecApparence dans(apparence);
        const QImage image = rendu(barre);
        // The always open title is drawn in its colour left of the icon.
        const QRect titre(ouvert->titreDeroulant()->mapTo(&barre, QPoint(0, 0)), ouvert->titreDeroulant()->size());
        EXPECT_LE(titre.right(), ouvert->icone()->geometry().left());
        int bleus = 0;
        for (int y = titre.top(); y <= titre.bottom(); ++y)
            for (int x = titre.left(); x <= titre.right(); ++x)
                bleus += memeCouleur(Palette::couleur(CouleurSysteme::bleu), couleurA(image, x, y), 40) ? 1 : 0;
        EXPECT_GT(bleus, 10);
        // The rolled up title takes no room and draws nothing: right of the icon is the window.
        EXPECT_EQ(0, ferme->titreDeroulant()->width());
        const Encre apres = encreDans(image, QRect(ferme->geometry().right() + 1, 0, 10, barre.height()));
        EXPECT_TRUE(apres.vide());
        // Both icons show at 3:1 against the window, side by side without overlapping.
        for (const BoutonDeBarre* bouton : {ouvert, ferme}) {
            const Encre icone = encreDans(image, bouton->icone()->geometry().translated(bouton->pos()));
            EXPECT_GE(icone.contraste, 3.0);
            EXPECT_GE(icone.boite.width(), 6.0);
        }
        EXPECT_FALSE(ouvert->geometry().intersects(ferme->geometry()));
    }
    enregistrerInstantanes(barre, u"BoutonDeBarre"_s);
}

TEST(TheBarSideWidth, isTheWidestTranslatedTitleRaisedToWholePointsWithItsMargins)
{
    definirLangueCourante(LangueInterface::anglais);
    const QFontMetricsF mesures(police(StyleDeTexte::body));
    double plusLarge = 0;
    for (const auto& titre : {u"Import"_s, u"Analyse"_s, u"Translate"_s, u"Export"_s, u"Remove"_s})
        plusLarge = std::max(plusLarge, std::ceil(mesures.horizontalAdvance(titre)) + 14);
    EXPECT_DOUBLE_EQ(plusLarge + 190 + 8, largeurDeCoteDeBarre());
    definirLangueCourante(LangueInterface::francais);
}

TEST(TheBarSideWidth, isComputedOncePerLanguageAndKeepsOneEntry)
{
    const QFont depart = QApplication::font();
    definirLangueCourante(LangueInterface::allemand);
    const double allemand = largeurDeCoteDeBarre();

    // A larger system font: the cached width stays until the key changes.
    QFont grande = depart;
    grande.setPointSizeF(depart.pointSizeF() * 2);
    QApplication::setFont(grande);
    EXPECT_EQ(allemand, largeurDeCoteDeBarre());

    definirLangueCourante(LangueInterface::espagnol);
    const double espagnol = largeurDeCoteDeBarre();
    EXPECT_GT(espagnol, allemand);
    // Back to German: the one entry held Spanish, so German is measured again, in the larger font.
    definirLangueCourante(LangueInterface::allemand);
    EXPECT_GT(largeurDeCoteDeBarre(), allemand);

    QApplication::setFont(depart);
    definirLangueCourante(LangueInterface::francais);
}

TEST(TheBarPieces, leaveTheirContentAsItIsAndCentreTheSearchOnTheViewByDefault)
{
    QWidget vue;
    vue.resize(300, 20);
    EXPECT_EQ(&vue, VerreDeBarre(&vue));
    EXPECT_EQ(&vue, SansZoneDeTitre(&vue));
    EXPECT_EQ(150.0, centreDeLaRecherche(vue));
    setCentreDeLaRecherche(vue, 42);
    EXPECT_EQ(42.0, centreDeLaRecherche(vue));
}

TEST(AnActionAfterTheRender, runsOnceOnTheMainThreadAfterTheLoopHasFinishedItsPass)
{
    int executions = 0;
    QThread* fil = nullptr;
    QEventLoop boucle;
    apresLeRendu([&] {
        ++executions;
        fil = QThread::currentThread();
        boucle.quit();
    });
    EXPECT_EQ(0, executions) << "never during the call";
    QCoreApplication::processEvents(); // a pass that does not go to wait
    EXPECT_EQ(0, executions);

    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
    garde.start(10'000); // only against a hang: the action quits the loop first
    boucle.exec();
    EXPECT_EQ(1, executions);
    EXPECT_EQ(QCoreApplication::instance()->thread(), fil);

    // Once only.
    QEventLoop encore;
    QTimer::singleShot(0, &encore, &QEventLoop::quit);
    encore.exec();
    EXPECT_EQ(1, executions);
}

// Two works made a slice at a time, each slice asking for the next: their slices take turns, one
// per pass of the loop, in the order asked, and what a slice posts is handled before the next one.
TEST(AnActionAfterTheRender, runsOneActionPerPassInTheOrderAsked)
{
    QStringList ordre;
    QEventLoop boucle;
    std::function<void(QString, int)> tranche = [&](const QString& nom, int reste) {
        ordre << nom + QString::number(reste);
        // An event the slice posts (a paint it asked for) comes before any other slice.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&ordre, nom] { ordre << u"posted-"_s + nom; }, Qt::QueuedConnection);
        if (reste > 1)
            apresLeRendu([&tranche, nom, reste] { tranche(nom, reste - 1); });
        else if (nom == u"b"_s)
            apresLeRendu([&boucle] { boucle.quit(); });
    };
    apresLeRendu([&] { tranche(u"a"_s, 2); });
    apresLeRendu([&] { tranche(u"b"_s, 2); });
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
    garde.start(10'000); // only against a hang
    boucle.exec();
    EXPECT_EQ(u"a2 posted-a b2 posted-b a1 posted-a b1 posted-b"_s, ordre.join(u' '));
}
