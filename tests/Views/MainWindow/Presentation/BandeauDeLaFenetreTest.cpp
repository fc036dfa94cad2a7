// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/FenetreDeTest.h"

#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/MainWindow/Presentation/BandeauDeLaFenetre.h"

#include "Views/support/Encre.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Checks the banner card of the main window by assigning banners to the window's state and reading
// back both that state and the card. Two kinds of time are at work: the 6 s delay follows the fake
// clock and moves when a test advances it, while the slide and fade run in real time and need the
// event loop to turn. A test therefore advances the clock to end a delay, and waits for the
// transition before it measures or renders the card. The state is emptied as soon as the delay
// ends, before the card has left the screen.
struct UnBandeau : UneFenetreEtSaChaine {
    BandeauDeLaFenetre& bandeau() const { return chaine().bandeau(); }

    // The card's coming in has ended.
    void attendreLArrivee() const
    {
        // The 60000 ms are a ceiling, not a pause: the wait returns as soon as the animation
        // stops. It also returns at once if none has started, so a banner must be assigned first.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return bandeau().transition()->state() == QAbstractAnimation::Stopped; }, 60000));
    }

    static RootView::Banner banniere(const QString& titre, const QString& message = {}, bool erreur = false)
    {
        // A fresh identifier each time makes two banners with the same text distinct. To assign
        // the same banner twice, a test has to keep the returned value.
        return RootView::Banner{QUuid::createUuid(), titre, message, erreur};
    }
};

} // namespace

// The delay belongs to a banner's identifier: a new banner gets its own 6 s, the same one keeps
// the time it has already used.
TEST_F(UnBandeau, dureSixSecondesDepuisSonArriveeEtUnBandeauEgalGardeSonDelai)
{
    const auto premier = banniere(u"Import terminé"_s, u"3 photos"_s);
    etat().setBanner(premier);
    EXPECT_TRUE(bandeau().isVisible());
    horloge.avancer(4s);
    const auto second = banniere(u"Analyse terminée"_s, u"2 photos analysées"_s);
    etat().setBanner(second);
    // The second banner came at 4 s and is due at 10 s. The clock now stands at 9.9 s, well past
    // the first one's 6 s, and the next step of 200 ms takes it to 10.1 s.
    horloge.avancer(5900ms);
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->id, second.id) << "the first one's delay does not close the second";
    horloge.avancer(200ms);
    EXPECT_FALSE(etat().banner()) << "10 s after the first one appeared";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bandeau().isVisible(); }, 60000)) << "gone once it has left";

    // The same banner assigned again does not start its 6 s again.
    const auto egal = banniere(u"Envoi terminé"_s);
    etat().setBanner(egal);
    horloge.avancer(4s);
    etat().setBanner(egal);
    // Still armed for the same banner. The next step brings the clock to 6.1 s after the first
    // assignment, enough to close it; a delay begun again at 4 s would have lasted until 10 s.
    EXPECT_EQ(bandeau().idArme(), egal.id);
    horloge.avancer(2100ms);
    EXPECT_FALSE(etat().banner());
}

// The first banner is closed by hand at 3 s and the next one raised at once. At 7 s the first
// one's limit of 6 s has passed, but the second has used 4 s and must still be there.
TEST_F(UnBandeau, seFermeAuBoutonSansQueSonDelaiNeFermeLeSuivant)
{
    etat().setBanner(banniere(u"Import terminé"_s));
    horloge.avancer(3s);
    bandeau().fermeture()->click();
    EXPECT_FALSE(etat().banner()) << "at once";
    // The delay is disarmed together with the banner, so nothing is left running that could close
    // the following one.
    EXPECT_FALSE(bandeau().idArme());
    const auto suivant = banniere(u"Analyse terminée"_s);
    etat().setBanner(suivant);
    horloge.avancer(4s);
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->id, suivant.id);
    EXPECT_EQ(bandeau().fermeture()->toolTip(), u"Masquer ce bandeau"_s);
}

// The card comes in from the top edge while it fades in; at the end of its 6 s it leaves the same
// way; the close button takes it away at once.
TEST_F(UnBandeau, arriveDuHautEnFonduEtRepartDeMemeSaufALaFermeture)
{
    // One animation object serves both ways, so the pointer stays good for the whole test; its end
    // value tells the direction, 1.0 coming in and 0.0 leaving.
    QVariantAnimation* transition = bandeau().transition();
    etat().setBanner(banniere(u"Import terminé"_s, u"3 photos"_s));
    EXPECT_TRUE(bandeau().isVisible());
    EXPECT_EQ(transition->state(), QAbstractAnimation::Running);
    EXPECT_EQ(transition->duration(), BandeauDeLaFenetre::dureeDeLaTransitionMs);
    EXPECT_EQ(transition->endValue().toDouble(), 1.0);
    // Read without turning the event loop since the assignment, so the card is caught at the start
    // of its way in.
    EXPECT_LT(bandeau().presence(), 1.0);
    EXPECT_LT(bandeau().geometry().top(), BandeauDeLaFenetre::marge) << "above its place while it comes in";
    attendreLArrivee();
    EXPECT_EQ(bandeau().presence(), 1.0);
    EXPECT_EQ(bandeau().geometry().top(), BandeauDeLaFenetre::marge);

    // Its time over, it goes up and fades out, then hides.
    horloge.avancer(BandeauDeLaFenetre::duree);
    // The fake clock has just reached the end of the delay and the loop has not turned: the state
    // is already empty while the card is starting to leave.
    EXPECT_FALSE(etat().banner());
    EXPECT_TRUE(bandeau().isVisible()) << "still leaving";
    EXPECT_EQ(transition->state(), QAbstractAnimation::Running);
    EXPECT_EQ(transition->endValue().toDouble(), 0.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bandeau().isVisible(); }, 60000));
    EXPECT_EQ(bandeau().presence(), 0.0);

    // The close button: at once, without a transition.
    etat().setBanner(banniere(u"Analyse terminée"_s));
    attendreLArrivee();
    bandeau().fermeture()->click();
    // No wait stands between the click and this check, so the card has to be hidden within the
    // click itself.
    EXPECT_FALSE(bandeau().isVisible());
    EXPECT_EQ(transition->state(), QAbstractAnimation::Stopped);
}

TEST_F(UnBandeau, flotteEnHautAuCentreSur520PointsEtPasseALaLigne)
{
    etat().setBanner(banniere(u"Import terminé"_s));
    tourner();
    attendreLArrivee();
    // Measured after the arrival, since the card sits above its final place until then.
    const QRect cadre = bandeau().geometry();
    EXPECT_EQ(cadre.width(), BandeauDeLaFenetre::largeurMaximale);
    // Written as a number, not through the constant, so that a change of the margin shows up here.
    EXPECT_EQ(cadre.top(), 12);
    // QRect::center rounds down on both sides: in a window 1400 wide, a card of 520 starts at 440
    // and both centres are at x = 699.
    EXPECT_EQ(cadre.center().x(), fenetre->rect().center().x());
    EXPECT_TRUE(bandeau().message()->isHidden()) << "an empty message is left out";
    EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect*>(bandeau().graphicsEffect()), nullptr);
    // The height with a title alone, kept as the measure for the long message: wrapping must make
    // the card taller, not wider.
    const int hauteurCourte = cadre.height();
    enregistrerInstantanes(*fenetre, u"BandeauDeLaFenetre-court"_s);

    const QString longue = u"Ce message assez long pour ne pas tenir sur une ligne doit passer à la ligne dans la "
                           u"carte de 520 points au lieu de l'élargir, quelle que soit la taille de la fenêtre."_s;
    etat().setBanner(banniere(u"Envoi terminé avec des échecs"_s, longue, true));
    tourner();
    attendreLArrivee();
    EXPECT_EQ(bandeau().width(), BandeauDeLaFenetre::largeurMaximale);
    EXPECT_GT(bandeau().height(), hauteurCourte + 10);
    EXPECT_TRUE(bandeau().message()->isVisible());
    EXPECT_LE(bandeau().message()->geometry().right(), bandeau().width());
}

// The error flag picks the symbol and its colour. An error is the same orange in both appearances,
// while a success has a green of its own for each.
TEST_F(UnBandeau, peintSonIconeAuxCouleursDeLApparence)
{
    struct Cas {
        Apparence apparence;
        bool erreur;
        QColor attendue;
    };
    const Cas cas[] = {
        {Apparence::claire, false, QColor(15, 127, 18)},
        {Apparence::sombre, false, QColor(47, 181, 52)},
        {Apparence::claire, true, Palette::couleur(CouleurSysteme::orange)},
        {Apparence::sombre, true, Palette::couleur(CouleurSysteme::orange)},
    };
    for (const auto& c : cas) {
        // One object for each case, alive until the end of this pass, so the card, its rendering
        // and the snapshot share the same appearance.
        AvecApparence apparence(c.apparence);
        etat().setBanner(banniere(c.erreur ? u"Échec"_s : u"Réussite"_s, u"détail"_s, c.erreur));
        tourner();
        // A card still fading in would be rendered with mixed colours, and the comparisons below
        // would fail.
        attendreLArrivee();
        EXPECT_EQ(bandeau().icone()->nom(), c.erreur ? u"exclamationmark.triangle.fill"_s : u"checkmark.circle.fill"_s);
        EXPECT_TRUE(memeCouleur(c.attendue, bandeau().icone()->couleurCourante()));
        // The icon as painted: its ink (the check mark) or its ground (the filled triangle).
        const Encre e = encreDans(rendu(*bandeau().icone()));
        // The painted pixels get a tolerance of 12, since smoothed edges can shift the measured
        // colour from the one asked for.
        EXPECT_TRUE(memeCouleur(c.attendue, c.erreur ? e.fond : e.encre, 12))
            << int(c.apparence) << c.erreur << " " << e.encre.name().toStdString() << " on "
            << e.fond.name().toStdString();
        // The card's ground.
        const QImage carte = rendu(bandeau());
        const QColor fond = c.apparence == Apparence::sombre ? QColor(0, 0, 0) : QColor(255, 255, 255);
        // Sampled halfway across and 4 pixels above the bottom edge, clear of the text and the
        // icon.
        EXPECT_TRUE(memeCouleur(fond, couleurA(carte, bandeau().width() / 2, bandeau().height() - 4)));
        if (c.erreur)
            enregistrerInstantanes(*fenetre, u"BandeauDeLaFenetre-erreur"_s);
    }
}
