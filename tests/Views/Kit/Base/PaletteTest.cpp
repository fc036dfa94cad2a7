// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/PaletteDeLApplication.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CouleurAttendue {
    CouleurDePalette nom;
    const char* libelle;
    QColor claire;
    QColor sombre;
};

QColor rgba(int r, int g, int b, double a = 1.0)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}

const CouleurAttendue attendues[] = {
    {CouleurDePalette::accent, "accent", rgba(15, 127, 18), rgba(47, 181, 52)},
    {CouleurDePalette::surface, "surface", rgba(255, 255, 255), rgba(0, 0, 0)},
    {CouleurDePalette::fond, "fond", rgba(250, 251, 250), rgba(11, 12, 11)},
    {CouleurDePalette::fondSecondaire, "fondSecondaire", rgba(241, 244, 241), rgba(17, 19, 17)},
    {CouleurDePalette::fondDeControle, "fondDeControle", rgba(255, 255, 255), rgba(38, 43, 38)},
    {CouleurDePalette::accentFort, "accentFort", rgba(15, 127, 18, 0.55), rgba(47, 181, 52, 0.60)},
    {CouleurDePalette::bordure, "bordure", rgba(224, 230, 224), rgba(58, 65, 58)},
    {CouleurDePalette::poignee, "poignee", rgba(194, 204, 194), rgba(74, 82, 74)},
    {CouleurDePalette::accentDoux, "accentDoux", rgba(15, 127, 18, 0.13), rgba(47, 181, 52, 0.20)},
    {CouleurDePalette::accentSurvol, "accentSurvol", rgba(15, 127, 18, 0.09), rgba(47, 181, 52, 0.14)},
    {CouleurDePalette::fondDeVignette, "fondDeVignette", rgba(8, 53, 8, 0.07), rgba(233, 237, 233, 0.07)},
    {CouleurDePalette::badgeNeutre, "badgeNeutre", rgba(43, 47, 43), rgba(43, 47, 43)},
    {CouleurDePalette::badgeVert, "badgeVert", rgba(15, 127, 18), rgba(15, 127, 18)},
    {CouleurDePalette::badgeOrange, "badgeOrange", rgba(168, 80, 12), rgba(168, 80, 12)},
    {CouleurDePalette::texteDeBadge, "texteDeBadge", rgba(241, 244, 241), rgba(241, 244, 241)},
};

// One column of 10 pixels per colour, each painted over black, in the widget's own appearance.
class BandeDeCouleurs : public QWidget {
public:
    BandeDeCouleurs() { resize(10 * int(std::size(attendues)), 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        for (std::size_t i = 0; i < std::size(attendues); ++i)
            p.fillRect(QRect(int(i) * 10, 0, 10, 10), Palette::couleur(attendues[i].nom, this));
    }
};

} // namespace

TEST(ThePalette, givesEachColourItsLightAndDarkValue)
{
    for (const auto& a : attendues) {
        SCOPED_TRACE(a.libelle);
        EXPECT_TRUE(memeCouleur(a.claire, Palette::couleur(a.nom, Apparence::claire), 0));
        EXPECT_TRUE(memeCouleur(a.sombre, Palette::couleur(a.nom, Apparence::sombre), 0));
    }
}

TEST(ThePalette, keepsTheFourBadgeColoursTheSameInBothAppearances)
{
    for (const auto nom : {CouleurDePalette::badgeNeutre, CouleurDePalette::badgeVert, CouleurDePalette::badgeOrange,
             CouleurDePalette::texteDeBadge})
        EXPECT_EQ(Palette::couleur(nom, Apparence::claire), Palette::couleur(nom, Apparence::sombre));
}

TEST(ThePalette, paintsEachColourOfTheAppearanceThatTheApplicationPaletteShows)
{
    BandeDeCouleurs bande;
    for (const auto apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence a(apparence);
        const QImage image = rendu(bande);
        for (std::size_t i = 0; i < std::size(attendues); ++i) {
            SCOPED_TRACE(std::string(attendues[i].libelle) + (apparence == Apparence::sombre ? " dark" : " light"));
            const QColor attendue = apparence == Apparence::sombre ? attendues[i].sombre : attendues[i].claire;
            EXPECT_TRUE(memeCouleur(melange(attendue, Qt::black), couleurA(image, int(i) * 10 + 5, 5)));
        }
    }
    enregistrerInstantanes(bande, QStringLiteral("Palette"));
}

TEST(TheAppearance, isDarkExactlyWhenTheWindowColourIsDark)
{
    const struct {
        QColor fenetre;
        Apparence attendue;
    } cas[] = {
        {QColor(255, 255, 255), Apparence::claire},
        {QColor(128, 128, 128), Apparence::claire},
        {QColor(127, 127, 127), Apparence::sombre},
        {QColor(0, 0, 0), Apparence::sombre},
        {QColor(30, 30, 60), Apparence::sombre},
    };
    for (const auto& c : cas) {
        QPalette p;
        p.setColor(QPalette::Window, c.fenetre);
        EXPECT_EQ(c.attendue, apparenceDe(p)) << c.fenetre.name().toStdString();
    }
}

TEST(TheApplicationPalette, isReadBackAsItsOwnAppearanceWithTheAccentAsHighlight)
{
    for (const auto apparence : {Apparence::claire, Apparence::sombre}) {
        const QPalette p = paletteDeLApplication(apparence);
        EXPECT_EQ(apparence, apparenceDe(p));
        EXPECT_EQ(Palette::couleur(CouleurDePalette::accent, apparence), p.color(QPalette::Highlight));
        EXPECT_EQ(Palette::couleur(CouleurDePalette::fond, apparence), p.color(QPalette::Window));
        // Text stays readable: far from the window colour.
        EXPECT_GT(qAbs(p.color(QPalette::WindowText).lightness() - p.color(QPalette::Window).lightness()), 150);
    }
}

TEST(TheAppearanceHook, runsAfterEachSwitchWithTheNewAppearanceInPlace)
{
    AvecApparence depart(Apparence::claire);
    QWidget parent;
    auto* enfant = new QWidget(&parent);
    QList<Apparence> vues;
    suivreLApparence(enfant, [&] { vues << apparenceDe(enfant); });
    ASSERT_EQ(QList<Apparence>{Apparence::claire}, vues);

    appliquerLApparence(Apparence::sombre);
    appliquerLApparence(Apparence::claire);
    EXPECT_EQ((QList<Apparence>{Apparence::claire, Apparence::sombre, Apparence::claire}), vues);

    delete enfant; // the hook ends with its widget
    appliquerLApparence(Apparence::sombre);
    EXPECT_EQ(3, vues.size());
}
