// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/SectionServeurs.h"
#include "Views/Sheets/Export/BoutonDeListe.h"
#include "Views/Sheets/Export/BoutonDesServeurs.h"
#include "Views/Sheets/Export/CarteDeDestination.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/ServeursDEnvoi.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Survol.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "support/SousLInterface.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An in-memory vault that counts its reads: each is a D-Bus call with the real keychain.
class CoffreCompte : public CoffreEnMemoire {
public:
    std::optional<SecretsDuServeur> lire(const QUuid& id) override
    {
        ++lectures;
        return CoffreEnMemoire::lire(id);
    }
    int lectures = 0;
};

ServeurDEnvoi serveur(const QString& nom, ProtocoleDEnvoi protocole, const QString& utilisateur = u"moi"_s)
{
    ServeurDEnvoi s;
    s.nom = nom;
    s.protocole = protocole;
    s.adresse = u"depot.example"_s;
    s.utilisateur = utilisateur;
    s.cheminDistant = u"bucket/photos"_s;
    return s;
}

class TheServerSection : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    CoffreCompte coffre;
    ServeursDEnvoi serveurs{defauts, coffre};
    SousLInterface langue{LangueInterface::francais};

    QList<ServeurDEnvoi> enregistrer(const QList<ServeurDEnvoi>& liste, const QHash<QUuid, SecretsDuServeur>& secrets)
    {
        EXPECT_TRUE(serveurs.remplacer(liste, secrets).isEmpty());
        return liste;
    }

    static bool avertit(QWidget* ligne) { return ligne->property("secretManquant").toBool(); }
};

TEST_F(TheServerSection, showsOnlyTheHintWithoutServers)
{
    SectionServeurs section(serveurs);
    disposer(section);
    EXPECT_TRUE(section.lignes().isEmpty());
    EXPECT_TRUE(section.boite()->isHidden());
    EXPECT_TRUE(section.explication()->isHidden());
    EXPECT_FALSE(section.indication()->isHidden());
    EXPECT_FALSE(section.boutonDesServeurs()->isHidden());
    enregistrerInstantanes(section, u"SectionServeurs-vide"_s);
}

TEST_F(TheServerSection, dividesTheRowsAndMarksTheChosenOneAndTheMissingSecrets)
{
    const auto liste = enregistrer(
        {serveur(u"Studio SFTP"_s, ProtocoleDEnvoi::sftp), serveur(u"FTP anonyme"_s, ProtocoleDEnvoi::ftp, {}),
            serveur(u"Archives S3 au nom beaucoup trop long pour tenir sur une ligne"_s, ProtocoleDEnvoi::s3)},
        {{QUuid(), {}}});
    SectionServeurs section(serveurs, liste[1].id);
    section.resize(420, section.sizeHint().height());
    disposer(section);

    ASSERT_EQ(section.lignes().size(), 3);
    EXPECT_EQ(section.separateurs().size(), 2);
    EXPECT_TRUE(avertit(section.lignes()[0])) << "an SFTP server without password";
    EXPECT_FALSE(avertit(section.lignes()[1])) << "an anonymous FTP server needs none";
    EXPECT_TRUE(avertit(section.lignes()[2])) << "an S3 server without secret key";
    const auto coche = [&](int i) { return static_cast<QAbstractButton*>(section.lignes()[i])->isChecked(); };
    EXPECT_FALSE(coche(0));
    EXPECT_TRUE(coche(1));

    QSignalSpy choix(&section, &SectionServeurs::choisir);
    QTest::mouseClick(section.lignes()[2], Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(choix.count(), 1);
    EXPECT_EQ(choix[0][0].value<ServeurDEnvoi>().id, liste[2].id);
    section.setChoisi(QUuid::createUuid());
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(coche(i)) << "a chosen identifier not in the list marks no row";
    section.setChoisi(liste[0].id);
    enregistrerInstantanes(section, u"SectionServeurs-trois"_s);
}

// The vault is read once per server when the list changes, not at each paint of a row.
TEST_F(TheServerSection, readsTheVaultOncePerRefreshNeverWhilePainting)
{
    enregistrer({serveur(u"A"_s, ProtocoleDEnvoi::sftp), serveur(u"B"_s, ProtocoleDEnvoi::webdav)}, {});
    SectionServeurs section(serveurs);
    disposer(section);
    const int apresLaConstruction = coffre.lectures;
    for (int i = 0; i < 5; ++i)
        (void)rendu(section);
    EXPECT_EQ(coffre.lectures, apresLaConstruction);

    auto liste = serveurs.liste();
    liste.append(serveur(u"C"_s, ProtocoleDEnvoi::ftp));
    enregistrer(liste, {{liste[2].id, {u"secret"_s, {}, {}}}});
    QCoreApplication::processEvents();
    ASSERT_EQ(section.lignes().size(), 3);
    EXPECT_FALSE(avertit(section.lignes()[2]));
}

TEST(ADestinationCard, drawsTheChosenCardInGreenAndCallsItsActionFromABlankArea)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        const AvecApparence appliquee(apparence);
        QWidget rangee;
        auto* disposition = new QHBoxLayout(&rangee);
        auto* choisie
            = new CarteDeDestination(u"square.and.arrow.down"_s, u"Fichiers"_s, u"Dans les originaux"_s, true);
        auto* autre = new CarteDeDestination(u"cloud"_s, u"Serveur"_s, u"SFTP, FTP, S3, WebDAV"_s, false);
        disposition->addWidget(choisie);
        disposition->addWidget(autre);
        rangee.resize(420, 140);
        const QImage image = rendu(rangee);

        EXPECT_DOUBLE_EQ(choisie->epaisseurDuContour(), 1.5);
        EXPECT_DOUBLE_EQ(autre->epaisseurDuContour(), 1.0);
        const QColor fenetre = rangee.palette().color(QPalette::Window);
        const QPoint dansChoisie = choisie->mapTo(&rangee, QPoint(choisie->width() / 2, choisie->height() - 6));
        const QPoint dansAutre = autre->mapTo(&rangee, QPoint(autre->width() / 2, autre->height() - 6));
        EXPECT_TRUE(memeCouleur(
            melange(Palette::couleur(CouleurDePalette::accentDoux, apparence), fenetre), couleurA(image, dansChoisie)));
        EXPECT_TRUE(
            memeCouleur(Palette::couleur(CouleurDePalette::fondDeControle, apparence), couleurA(image, dansAutre)));
        const QPoint bordChoisi = choisie->mapTo(&rangee, QPoint(choisie->width() / 2, 0));
        EXPECT_TRUE(
            memeCouleur(Palette::couleur(CouleurDePalette::accent, apparence), couleurA(image, bordChoisi), 40));
        EXPECT_EQ(choisie->couleurDuSymbole().rgb() == Palette::texteSecondaire(choisie->palette()).rgb(), false);
        EXPECT_EQ(autre->couleurDuSymbole(), Palette::texteSecondaire(autre->palette()));

        QSignalSpy clics(autre, &QAbstractButton::clicked);
        QTest::mouseClick(autre, Qt::LeftButton, {}, QPoint(4, autre->height() - 4));
        EXPECT_EQ(clics.count(), 1);
        EXPECT_FALSE(autre->choisie()) << "the sheet decides which card is chosen";
    }
    QWidget rangee;
    auto* disposition = new QHBoxLayout(&rangee);
    disposition->addWidget(
        new CarteDeDestination(u"square.and.arrow.down"_s, u"Fichiers"_s, u"Dans les originaux"_s, true));
    disposition->addWidget(new CarteDeDestination(u"cloud"_s, u"Serveur"_s, u"SFTP, FTP, S3, WebDAV"_s, false));
    rangee.resize(420, 140);
    enregistrerInstantanes(rangee, u"CarteDeDestination"_s);
}

TEST(AListButton, keepsThePlainPlateAndTheSecondarySymbolWhileDisabled)
{
    BoutonDeListe bouton(u"minus"_s, u"Supprimer le serveur sélectionné"_s);
    disposer(bouton);
    entrer(bouton);
    EXPECT_EQ(bouton.fond(), Palette::couleur(CouleurDePalette::accentSurvol, &bouton));
    bouton.setEnabled(false);
    EXPECT_EQ(bouton.fond(), Palette::couleur(CouleurDePalette::fondDeControle, &bouton));
    EXPECT_EQ(bouton.couleurDuSymbole(), Palette::texteSecondaire(bouton.palette()));
    const QImage image = rendu(bouton);
    EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fondDeControle, &bouton), couleurA(image, 4, 12)));
    sortir(bouton);
    EXPECT_EQ(bouton.toolTip(), u"Supprimer le serveur sélectionné"_s);
    EXPECT_EQ(bouton.size(), BoutonDeListe::taille);
}

TEST(TheServersButton, shrinksWhileHeldAndShowsTheHoverGreenUnderThePointer)
{
    BoutonDesServeurs bouton(u"server.rack"_s);
    disposer(bouton);
    EXPECT_EQ(bouton.fond(), Palette::couleur(CouleurDePalette::fondDeControle, &bouton));
    entrer(bouton);
    EXPECT_EQ(bouton.fond(), Palette::couleur(CouleurDePalette::accentSurvol, &bouton));
    EXPECT_EQ(bouton.bordure(), Palette::couleur(CouleurDePalette::accentFort, &bouton));
    QTest::mousePress(&bouton, Qt::LeftButton);
    EXPECT_EQ(bouton.fond(), Palette::couleur(CouleurDePalette::accentDoux, &bouton));
    EXPECT_DOUBLE_EQ(bouton.echelle(), 0.96);
    EXPECT_LT(bouton.pressionAnimee(), 1.0) << "the press eases in over 0.08 s";
    // Both animations end within their durations; a loaded machine delivers their last frame later.
    (void)QTest::qWaitFor([&] { return bouton.pressionAnimee() >= 1.0 && bouton.survolAnime() >= 1.0; }, 60000);
    EXPECT_DOUBLE_EQ(bouton.pressionAnimee(), 1.0);
    EXPECT_DOUBLE_EQ(bouton.survolAnime(), 1.0);
    const QImage enfonce = rendu(bouton);
    EXPECT_TRUE(memeCouleur(
        melange(Palette::couleur(CouleurDePalette::accentDoux, &bouton), bouton.palette().color(QPalette::Window)),
        couleurA(enfonce, 4, 14)));
    QTest::mouseRelease(&bouton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bouton.echelle(), 1.0);
    sortir(bouton);
    EXPECT_EQ(bouton.bordure(), Palette::couleur(CouleurDePalette::bordure, &bouton));
    EXPECT_EQ(bouton.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
