// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/AvisFichierIntrouvable.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/LienEmplacement.h"
#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"

#include "Views/Inspector/InspecteurDeTest.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

struct InspectorNotices : ::testing::Test, InspecteurDeTest {
    QList<std::shared_ptr<Photo>> photos(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste{photo};
        for (int i = 1; i < nombre; ++i)
            liste.append(nouvellePhoto(QString::number(i) + u".jpg"_s));
        return liste;
    }
    static QList<QUuid> ids(const QList<std::shared_ptr<Photo>>& liste)
    {
        QList<QUuid> resultat;
        for (const auto& p : liste)
            resultat.append(p->identifier());
        return resultat;
    }
};

} // namespace

TEST_F(InspectorNotices, nameOneOrSeveralMissingFilesAndHandThemAllToTheRelink)
{
    struct Cas {
        int nombre;
        QString titre;
        QString explication;
        QString bouton;
    };
    for (const Cas& cas : {Cas{1, u"Fichier introuvable"_s, u"L'original a été déplacé ou renommé."_s, u"Retrouver"_s},
             Cas{3, u"3 fichiers introuvables"_s, u"Les originaux ont été déplacés ou renommés."_s,
                 u"Tout retrouver"_s}}) {
        const auto liste = photos(cas.nombre);
        QList<std::shared_ptr<Photo>> relies;
        AvisFichierIntrouvable avis(liste, [&relies](const QList<std::shared_ptr<Photo>>& p) { relies = p; });
        avis.resize(300, avis.sizeHint().height());
        EXPECT_EQ(cas.titre, avis.titre()->text());
        EXPECT_EQ(cas.explication, avis.explication()->text());
        EXPECT_EQ(cas.bouton, avis.bouton()->text());
        avis.bouton()->click();
        EXPECT_EQ(liste, relies);
        if (cas.nombre == 1)
            enregistrerInstantanes(avis, u"AvisFichierIntrouvable"_s);
    }
}

TEST_F(InspectorNotices, eraseButtonPostsExactlyTheIdentifiersShownAndChangesNoPhoto)
{
    struct Cas {
        int nombre;
        QString texte;
    };
    for (const Cas& cas :
        {Cas{1, u"Effacer les métadonnées…"_s}, Cas{3, u"Effacer les métadonnées de ces 3 photos…"_s}}) {
        const auto liste = photos(cas.nombre);
        BoutonEffacerMetadonnees bouton(liste);
        EXPECT_EQ(cas.texte, bouton.text());
        EXPECT_EQ(u"Vider toutes les métadonnées de la photo, pour la reprendre de zéro."_s, bouton.toolTip());
        QList<QList<QUuid>> recus;
        const auto connexion
            = QObject::connect(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoEffacerMetadonnees,
                &bouton, [&recus](const QList<QUuid>& photos) { recus.append(photos); });
        bouton.click();
        QObject::disconnect(connexion);
        ASSERT_EQ(1, recus.size());
        EXPECT_EQ(ids(liste), recus.front());
        EXPECT_EQ(u"Avant"_s, photo->titre());
        EXPECT_FALSE(contexte().hasChanges());
    }
}

TEST(LocationLink, wrapsALongPathAndRunsItsActionOnAClick)
{
    int clics = 0;
    const QString chemin = u"/home/utilisateur/Images/Reportages/2024/Bretagne/Finistère/Phares/IMG_0001.CR2"_s;
    LienEmplacement lien(chemin, [&clics] { ++clics; });
    lien.resize(150, lien.heightForWidth(150));
    EXPECT_GT(lien.lignes(), 1);
    EXPECT_GT(lien.heightForWidth(150), lien.heightForWidth(1000));
    EXPECT_EQ(u"Afficher dans le gestionnaire de fichiers"_s, lien.toolTip());
    QTest::mouseClick(&lien, Qt::LeftButton);
    EXPECT_EQ(1, clics);
    QTest::mouseClick(&lien, Qt::RightButton);
    EXPECT_EQ(1, clics);
    EXPECT_EQ(Qt::PointingHandCursor, lien.cursor().shape());
}

// Tab comes to the link, which then shows the kit's ring; Space and Return run its action as a
// click does, other keys do not.
TEST(LocationLink, isATabStopThatSpaceAndReturnFollow)
{
    int suivis = 0;
    QWidget fenetre;
    auto* avant = new QPushButton(u"Avant"_s, &fenetre);
    auto* lien = new LienEmplacement(
        u"/home/utilisateur/Images/IMG_0001.jpg"_s, [&suivis] { ++suivis; }, &fenetre);
    avant->move(4, 4);
    lien->setGeometry(4, 40, 200, lien->heightForWidth(200));
    fenetre.resize(220, 100);
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    avant->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(avant, Qt::Key_Tab);
    ASSERT_TRUE(lien->hasFocus());
    ASSERT_NE(AnneauDeFocus::de(lien), nullptr);
    EXPECT_TRUE(AnneauDeFocus::de(lien)->isVisible()) << "the ring shows where the keyboard is";
    const struct {
        Qt::Key touche;
        int suivis;
    } pas[] = {{Qt::Key_Space, 1}, {Qt::Key_Return, 2}, {Qt::Key_Enter, 3}, {Qt::Key_A, 3}, {Qt::Key_Down, 3}};
    for (const auto& [touche, attendus] : pas) {
        QTest::keyClick(lien, touche);
        EXPECT_EQ(suivis, attendus) << QKeySequence(touche).toString().toStdString();
    }
}
