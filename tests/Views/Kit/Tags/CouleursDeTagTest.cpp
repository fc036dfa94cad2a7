// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/CouleursDeTag.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/support/Instantanes.h"

#include "platform/Defaults/UserDefaults.h"
#include "support/SousLInterface.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Choix = std::optional<CouleurDeTag>;

// Checks tag colours from three sides: the colour values themselves, the row of swatches used to
// pick one, and the small dots that show the colours of a list of tags. The swatch tests find a
// swatch by object name, click it and read both the row's choice and its written signals. The dot
// tests first cover the pure selection of colours, then widgets bound to a tag list backed by a
// preferences file in a temporary folder. Recolouring a tag in that list reaches existing dots
// through the event loop, so such a test must process events before looking.
PastilleDuNuancier* pastille(const NuancierDeTag& nuancier, const char* nom)
{
    return nuancier.findChild<PastilleDuNuancier*>(QString::fromUtf8(nom));
}

// Declaration order matters: the list points at the preferences and the preferences use a path in
// the folder, so destruction in reverse order takes down the list first and the folder last.
struct DesPastillesDeTags : ::testing::Test {
    QTemporaryDir dossier;
    UserDefaults defauts{dossier.path() + QStringLiteral("/preferences.json")};
    ListeDesEtiquettes liste{&defauts};

    void colorer(const char* nom, CouleurDeTag couleur) { liste.definirCouleur(couleur, QString::fromUtf8(nom)); }
};

QStringList noms(std::initializer_list<const char*> liste)
{
    QStringList resultat;
    for (const char* nom : liste)
        resultat << QString::fromUtf8(nom);
    return resultat;
}

} // namespace

TEST(TheTagColours, areTheDesktopsStandardColours)
{
    EXPECT_EQ(Palette::couleur(CouleurSysteme::rouge), couleur(CouleurDeTag::rouge));
    EXPECT_EQ(Palette::couleur(CouleurSysteme::vert), couleur(CouleurDeTag::vert));
    EXPECT_EQ(Palette::couleur(CouleurSysteme::gris), couleur(CouleurDeTag::gris));
    // A set drops duplicates, so a size of 7 proves that no two tag colours share the same RGB
    // value.
    QSet<QRgb> distinctes;
    for (const CouleurDeTag c : Vocabulaire<CouleurDeTag>::cas)
        distinctes.insert(couleur(c).rgb());
    EXPECT_EQ(7, distinctes.size());
}

TEST(TheTagSwatchRow, offersNoColourFirstThenTheSevenColoursEightPointsApart)
{
    NuancierDeTag nuancier;
    disposer(nuancier);
    const auto& pastilles = nuancier.pastilles();
    ASSERT_EQ(8, pastilles.size());
    EXPECT_EQ(std::nullopt, pastilles[0]->couleurDeTag());
    EXPECT_EQ(QStringLiteral("Aucune couleur"), pastilles[0]->toolTip());
    EXPECT_EQ(QStringLiteral("Aucune couleur"), pastilles[0]->accessibleName());
    for (int i = 1; i < 8; ++i) {
        // Swatch 0 stands for no colour, so swatch i matches colour i - 1.
        EXPECT_EQ(Vocabulaire<CouleurDeTag>::cas[std::size_t(i - 1)], pastilles[i]->couleurDeTag());
        EXPECT_EQ(QSize(24, 24), pastilles[i]->size());
        // A swatch at x = 0 and 24 wide has right() = 23, so the next one starts at 23 + 1 + 8 =
        // 32.
        EXPECT_EQ(pastilles[i - 1]->geometry().right() + 1 + 8, pastilles[i]->x());
    }
    EXPECT_EQ(QStringLiteral("Vert"), pastille(nuancier, "vert")->toolTip());
    SousLInterface anglais(LangueInterface::anglais);
    // A second row is built while the English interface is in force, rather than expecting the
    // first one to change its texts.
    NuancierDeTag enAnglais;
    EXPECT_EQ(QStringLiteral("No colour"), enAnglais.pastilles()[0]->toolTip());
}

TEST(TheTagSwatchRow, ringsTheChosenSwatchAndWritesEveryClickEvenTheSameValue)
{
    AvecApparence claire(Apparence::claire);
    NuancierDeTag nuancier;
    disposer(nuancier);
    QSignalSpy ecritures(&nuancier, &NuancierDeTag::choixEcrit);
    EXPECT_TRUE(pastille(nuancier, "aucune")->selectionnee());

    PastilleDuNuancier* vert = pastille(nuancier, "vert");
    QTest::mouseClick(vert, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(Choix(CouleurDeTag::vert), nuancier.choix());
    EXPECT_TRUE(vert->selectionnee());
    EXPECT_FALSE(pastille(nuancier, "aucune")->selectionnee());
    // The ring, in the primary text colour, around the green disc.
    const QImage image = rendu(*vert);
    // In a swatch of 24 by 24, (12, 12) is the centre of the disc and (12, 0) the top of the ring,
    // where a wide tolerance of 60 absorbs the blended edge.
    EXPECT_TRUE(memeCouleur(couleur(CouleurDeTag::vert), couleurA(image, 12, 12)));
    EXPECT_TRUE(memeCouleur(Palette::textePrincipal(vert->palette()), couleurA(image, 12, 0), 60));

    QTest::mouseClick(vert, Qt::LeftButton, {}, QPoint(12, 12));
    QTest::mouseClick(pastille(nuancier, "aucune"), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(std::nullopt, nuancier.choix());
    // Green, green again, then none: the repeated click counts as a write too, and clearing is
    // written as an empty optional.
    ASSERT_EQ(3, ecritures.size());
    EXPECT_EQ(Choix(CouleurDeTag::vert), ecritures[0][0].value<Choix>());
    EXPECT_EQ(Choix(CouleurDeTag::vert), ecritures[1][0].value<Choix>());
    EXPECT_EQ(Choix(), ecritures[2][0].value<Choix>());
    enregistrerInstantanes(nuancier, QStringLiteral("NuancierDeTag"));
}

TEST(TheTagSwatchRow, answersClicksOnTheCircleOnly)
{
    NuancierDeTag nuancier(CouleurDeTag::bleu);
    disposer(nuancier);
    PastilleDuNuancier* rouge = pastille(nuancier, "rouge");
    // From the centre (12, 12), this corner is about 15.6 away, outside a radius of 12, while (12,
    // 1) below is 11 away and therefore inside.
    QTest::mouseClick(rouge, Qt::LeftButton, {}, QPoint(1, 1)); // the corner of the square
    EXPECT_EQ(Choix(CouleurDeTag::bleu), nuancier.choix());
    QTest::mouseClick(rouge, Qt::LeftButton, {}, QPoint(12, 1)); // the top of the ring
    EXPECT_EQ(Choix(CouleurDeTag::rouge), nuancier.choix());
}

TEST(TheTagDots, takeTheColoursOfTheFirstFourColouredTagsInOrder)
{
    const QHash<QString, CouleurDeTag> couleurs{{QStringLiteral("b"), CouleurDeTag::bleu},
        {QStringLiteral("c"), CouleurDeTag::rouge}, {QStringLiteral("d"), CouleurDeTag::rouge},
        {QStringLiteral("e"), CouleurDeTag::vert}, {QStringLiteral("f"), CouleurDeTag::jaune},
        {QStringLiteral("g"), CouleurDeTag::gris}};
    // Uncoloured tags are skipped and the order is that of the tags, not of the hash: g, f, e, d,
    // c, b stops after d and gives grey, yellow, green, red. Two red tags give two red dots, since
    // equal colours are not merged.
    const struct {
        QStringList etiquettes;
        QList<CouleurDeTag> attendues;
    } cas[] = {
        {noms({"a", "b", "z"}), {CouleurDeTag::bleu}},
        {noms({"g", "f", "e", "d", "c", "b"}),
            {CouleurDeTag::gris, CouleurDeTag::jaune, CouleurDeTag::vert, CouleurDeTag::rouge}},
        {noms({"c", "d"}), {CouleurDeTag::rouge, CouleurDeTag::rouge}},
        {noms({"B", " b", "a"}), {}}, // exact names only
        {{}, {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.attendues, couleursDesPastilles(c.etiquettes, couleurs)) << c.etiquettes.join(u',').toStdString();
}

TEST_F(DesPastillesDeTags, drawOverlappingRingedDotsAndTakeNoRoomWithoutAColour)
{
    AvecApparence claire(Apparence::claire);
    colorer("mer", CouleurDeTag::bleu);
    colorer("nuit", CouleurDeTag::violet);
    PastillesDeTags une(noms({"plage", "mer", "soleil"}), liste);
    EXPECT_EQ(QList<CouleurDeTag>{CouleurDeTag::bleu}, une.couleurs());
    EXPECT_EQ(QSize(8, 8), une.size());

    PastillesDeTags deux(noms({"mer", "nuit"}), liste);
    // The first dot takes 8 and the next adds 5, so neighbours overlap by 3.
    EXPECT_EQ(QSize(8 + 5, 8), deux.size());
    const QImage image = rendu(deux);
    // The dots span 0 to 8 and 5 to 13 across; x = 2 and x = 9 both avoid the shared part, so each
    // sample sees one dot.
    EXPECT_TRUE(memeCouleur(couleur(CouleurDeTag::bleu), couleurA(image, 2, 4), 8));
    EXPECT_TRUE(memeCouleur(couleur(CouleurDeTag::violet), couleurA(image, 9, 4), 8));

    PastillesDeTags aucune(noms({"plage"}), liste);
    EXPECT_EQ(QSize(0, 0), aucune.size());
    EXPECT_EQ(QSize(0, 0), aucune.sizeHint());
    enregistrerInstantanes(deux, QStringLiteral("PastillesDeTags"));
}

TEST_F(DesPastillesDeTags, redrawWhenATagIsGivenAColourElsewhere)
{
    PastillesDeTags pastilles(noms({"plage", "mer"}), liste);
    EXPECT_TRUE(pastilles.couleurs().isEmpty());
    colorer("mer", CouleurDeTag::orange);
    QCoreApplication::processEvents(); // changes reach the dots once per turn of the event loop
    EXPECT_EQ(QList<CouleurDeTag>{CouleurDeTag::orange}, pastilles.couleurs());
    EXPECT_EQ(QSize(8, 8), pastilles.size());
    // Passing no colour removes the one set above, and the dots must empty again after the next
    // turn of the loop.
    liste.definirCouleur(std::nullopt, QStringLiteral("mer"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pastilles.couleurs().isEmpty());
}
