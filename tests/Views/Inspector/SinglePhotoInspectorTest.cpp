// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Views/Inspector/AvisDEchec.h"
#include "Views/Inspector/AvisFichierIntrouvable.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/DescriptionDeLaPhoto.h"
#include "Views/Inspector/DonneesTechniques.h"
#include "Views/Inspector/EnteteDeLaPhoto.h"
#include "Views/Inspector/GroupeInspecteur.h"
#include "Views/Inspector/LienEmplacement.h"
#include "Views/Inspector/LigneDeDate.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Menus/MenuDeroulant.h"

#include "Views/Inspector/ColonneDeTest.h"
#include "Views/support/Instantanes.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using L = MetadataLanguage;

struct TheSinglePhotoInspector : ::testing::Test, ColonneDeTest {
    std::unique_ptr<SinglePhotoInspector> nouvel()
    {
        auto inspecteur = std::make_unique<SinglePhotoInspector>(environnement(), photo, ActionDeRelier{});
        inspecteur->resize(340, 900);
        return inspecteur;
    }
    static QList<bool> ouverts(const SinglePhotoInspector& inspecteur)
    {
        QList<bool> etats;
        for (const GroupeInspecteur* groupe : inspecteur.groupesMontres())
            etats.append(groupe->ouvert());
        return etats;
    }
};

} // namespace

TEST_F(TheSinglePhotoInspector, opensOnlyDescriptionOnAFreshInstallAndKeepsAClosedGroupClosed)
{
    auto inspecteur = nouvel();
    EXPECT_EQ((QList<bool>{true, false, false, false, false, false}), ouverts(*inspecteur));
    QStringList titres;
    for (const GroupeInspecteur* groupe : inspecteur->groupesMontres())
        titres.append(groupe->titre()->text());
    EXPECT_EQ((QStringList{u"Description"_s, u"Classement"_s, u"Lieu et date"_s, u"Autorisations"_s,
                  u"Auteur et droits"_s, u"Données techniques"_s}),
        titres);
    EXPECT_EQ(u"inspecteur.groupe.personnes"_s, QString::fromUtf16(SinglePhotoInspector::groupes.at(3).cle));

    // A click on the title text toggles the group and stores its state at once.
    disposer(*inspecteur);
    GroupeInspecteur* description = inspecteur->groupesMontres().at(0);
    QTest::mouseClick(description->titre(), Qt::LeftButton);
    EXPECT_FALSE(description->ouvert());
    EXPECT_EQ(std::optional<bool>(false), defaults.boolean(u"inspecteur.groupe.description"_s));
    inspecteur->groupesMontres().at(2)->triangle()->click();
    EXPECT_EQ(std::optional<bool>(true), defaults.boolean(u"inspecteur.groupe.lieu"_s));
    QTRY_VERIFY(!description->enMouvement());
    EXPECT_TRUE(description->contenu()->isHidden());

    auto suivant = nouvel();
    EXPECT_EQ((QList<bool>{false, false, true, false, false, false}), ouverts(*suivant));
}

TEST_F(TheSinglePhotoInspector, placesItsBlocksInOrderWithTheApplicableNoticesOnly)
{
    photo->setFileIsMissing(true);
    photo->setAnalysisError(u""_s);
    auto inspecteur = nouvel();
    disposer(*inspecteur);
    // An empty error text still shows its notice.
    EXPECT_FALSE(inspecteur->avisDEchec()->isHidden());
    EXPECT_FALSE(inspecteur->avisIntrouvable()->isHidden());
    int y = -1;
    for (QWidget* bloc : inspecteur->blocs()) {
        const int haut = bloc->mapTo(inspecteur->widget(), QPoint(0, 0)).y();
        EXPECT_GT(haut, y) << bloc->metaObject()->className();
        y = haut;
    }
    EXPECT_EQ(SinglePhotoInspector::marge, inspecteur->entete()->mapTo(inspecteur->widget(), QPoint(0, 0)).y());
    enregistrerInstantanes(*inspecteur, u"SinglePhotoInspector-avis"_s);

    photo->setFileIsMissing(false);
    photo->setAnalysisError(std::nullopt);
    laisserPasser();
    EXPECT_TRUE(inspecteur->avisDEchec()->isHidden());
    EXPECT_TRUE(inspecteur->avisIntrouvable()->isHidden());
}

TEST_F(TheSinglePhotoInspector, keepsAnEmptiedGermanBlockUntilAnotherPhotoIsShown)
{
    photo->setCaptionEN(u"A lighthouse"_s);
    photo->setLegendeAllemand(u"Ein Leuchtturm"_s);
    settings.setMetadataLanguage(L::anglais);
    contexte().save();
    auto inspecteur = nouvel();
    laisserPasser();
    EXPECT_EQ((QList<L>{L::francais, L::anglais, L::allemand}), inspecteur->description()->langues());
    photo->setLegendeAllemand(QString());
    laisserPasser();
    EXPECT_EQ((QList<L>{L::francais, L::anglais, L::allemand}), inspecteur->description()->langues());
    const auto autre = nouvellePhoto(u"b.jpg"_s);
    inspecteur->montrer(autre);
    laisserPasser();
    inspecteur->montrer(photo);
    laisserPasser();
    EXPECT_EQ((QList<L>{L::francais, L::anglais}), inspecteur->description()->langues());
}

TEST_F(TheSinglePhotoInspector, showsTheGPSLineOnlyWithBothCoordinates)
{
    struct Cas {
        std::optional<double> latitude;
        std::optional<double> longitude;
        bool montre;
    };
    auto inspecteur = nouvel();
    for (const Cas& cas : {Cas{48.39, std::nullopt, false}, Cas{std::nullopt, -4.48, false},
             Cas{std::nullopt, std::nullopt, false}, Cas{48.39, -4.48, true}}) {
        photo->setLatitude(cas.latitude);
        photo->setLongitude(cas.longitude);
        laisserPasser();
        EXPECT_EQ(cas.montre, !inspecteur->ligneDuGPS()->isHidden()) << cas.latitude.value_or(0);
    }
    EXPECT_EQ(u"GPS 48.39000, -4.48000"_s, inspecteur->texteDuGPS()->text());
}

TEST_F(TheSinglePhotoInspector, dropsTheUncertainDateHintOnAPickAndBringsItBackOnUndo)
{
    photo->setDateTaken(QDateTime(QDate(2024, 7, 14), QTime(10, 30)));
    photo->setDateIsUncertain(true);
    contexte().save();
    auto inspecteur = nouvel();
    disposer(*inspecteur);
    inspecteur->groupesMontres().at(2)->setOuvert(true);
    LigneDeDate* date = inspecteur->ligneDeDate();
    EXPECT_TRUE(date->indicationMontree());
    EXPECT_EQ(u"Aucune date EXIF : date du fichier, à vérifier."_s, date->champ()->indication()->text());
    EXPECT_FALSE(date->avertissement()->isHidden());
    EXPECT_EQ(u"Date déduite du fichier, pas de l'appareil"_s, date->avertissement()->toolTip());

    Q_EMIT date->calendrier()->clicked(QDate(2024, 7, 15));
    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Changement de date"_s, pile.undoText());
    EXPECT_EQ(QDateTime(QDate(2024, 7, 15), QTime(10, 30)), enBase(photo)->dateTaken());
    laisserPasser();
    EXPECT_FALSE(date->indicationMontree());
    EXPECT_TRUE(date->avertissement()->isHidden());

    pile.undo();
    laisserPasser();
    EXPECT_TRUE(date->indicationMontree());
    EXPECT_FALSE(date->avertissement()->isHidden());
    EXPECT_EQ(QDate(2024, 7, 14), date->selecteur()->date());
}

// The day already stored, picked in the calendar, confirms an uncertain date: one step, and the
// hint and the warning go; the undo brings them back.
TEST_F(TheSinglePhotoInspector, confirmsAnUncertainDateWhenTheStoredDayIsPickedInTheCalendar)
{
    photo->setDateTaken(QDateTime(QDate(2024, 7, 14), QTime(10, 30)));
    photo->setDateIsUncertain(true);
    contexte().save();
    auto inspecteur = nouvel();
    inspecteur->groupesMontres().at(2)->setOuvert(true);
    inspecteur->show();
    inspecteur->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspecteur.get()));
    LigneDeDate* date = inspecteur->ligneDeDate();
    QDateEdit* selecteur = date->selecteur();
    // The calendar is made only when the picker is first pressed, then opened by a click on its arrow.
    EXPECT_EQ(nullptr, selecteur->findChild<QCalendarWidget*>());
    EXPECT_FALSE(date->calendrierFait());
    QTest::mouseClick(selecteur, Qt::LeftButton, {}, QPoint(selecteur->width() - 6, selecteur->height() / 2));
    QCalendarWidget* calendrier = selecteur->calendarWidget();
    ASSERT_TRUE(calendrier->isVisible());
    EXPECT_EQ(QDate(2024, 7, 14), calendrier->selectedDate());
    auto* jours = calendrier->findChild<QAbstractItemView*>();
    ASSERT_NE(jours, nullptr);
    QTest::keyClick(jours, Qt::Key_Return);
    laisserPasser();

    ASSERT_EQ(1, pile.count());
    EXPECT_EQ(u"Changement de date"_s, pile.undoText());
    EXPECT_FALSE(enBase(photo)->dateIsUncertain());
    EXPECT_EQ(QDateTime(QDate(2024, 7, 14), QTime(10, 30)), enBase(photo)->dateTaken());
    EXPECT_FALSE(date->indicationMontree());
    EXPECT_TRUE(date->avertissement()->isHidden());
    // The end of the picker's edit, on the same day, makes no second step.
    inspecteur->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(1, pile.count());

    pile.undo();
    laisserPasser();
    EXPECT_TRUE(enBase(photo)->dateIsUncertain());
    EXPECT_TRUE(date->indicationMontree());
    EXPECT_FALSE(date->avertissement()->isHidden());
}

TEST_F(TheSinglePhotoInspector, showsADashForAPhotoWithoutDateAndCommitsOncePerChoice)
{
    auto inspecteur = nouvel();
    inspecteur->groupesMontres().at(2)->setOuvert(true);
    inspecteur->show();
    inspecteur->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspecteur.get()));
    QDateEdit* selecteur = inspecteur->ligneDeDate()->selecteur();
    EXPECT_EQ(u"—"_s, selecteur->text());
    EXPECT_FALSE(photo->dateTaken().has_value());

    photo->setDateTaken(QDateTime(QDate(2024, 7, 14), QTime(8, 0)));
    contexte().save();
    laisserPasser();
    EXPECT_EQ(u"14/07/2024"_s, selecteur->text());
    // Each section typed moves the picker only; the end of the edit makes the one step.
    selecteur->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(selecteur, Qt::Key_Up);
    QTest::keyClick(selecteur, Qt::Key_Up);
    EXPECT_EQ(0, pile.count());
    QTest::keyClick(selecteur, Qt::Key_Return);
    EXPECT_EQ(1, pile.count());
    EXPECT_NE(QDate(2024, 7, 14), photo->dateTaken()->date());
}

TEST_F(TheSinglePhotoInspector, formatsThePickerInTheInterfaceLanguageLocale)
{
    photo->setDateTaken(QDateTime(QDate(2024, 7, 14), QTime(8, 0)));
    auto inspecteur = nouvel();
    settings.setLangueInterface(LangueInterface::anglais);
    laisserPasser();
    EXPECT_EQ(QLocale(u"en_GB"_s), inspecteur->ligneDeDate()->selecteur()->locale());
    EXPECT_EQ(u"14/07/2024"_s, inspecteur->ligneDeDate()->selecteur()->text());
    // The calendar made afterwards takes the locale and the day.
    EXPECT_EQ(QLocale(u"en_GB"_s), inspecteur->ligneDeDate()->calendrier()->locale());
    EXPECT_EQ(QDate(2024, 7, 14), inspecteur->ligneDeDate()->calendrier()->selectedDate());
    EXPECT_EQ(u"Description"_s, inspecteur->groupesMontres().at(0)->titre()->text());
    EXPECT_EQ(u"Not specified"_s, inspecteur->menuDOrigine()->etiquette()->texte());
    settings.setLangueInterface(LangueInterface::allemand);
    laisserPasser();
    EXPECT_EQ(u"14.07.2024"_s, inspecteur->ligneDeDate()->selecteur()->text());
    settings.setLangueInterface(LangueInterface::francais);
}

TEST_F(TheSinglePhotoInspector, storesTheOriginPickedAsOneStepAndNoneForTheChoiceAlreadyMade)
{
    auto inspecteur = nouvel();
    MenuDeroulant* menu = inspecteur->menuDOrigine();
    ASSERT_EQ(10, menu->choix().size());
    EXPECT_EQ(u"Non précisée"_s, menu->etiquette()->texte());
    QMenu* liste = menu->construireMenu();
    liste->actions().at(0)->trigger();
    EXPECT_EQ(0, pile.count());
    liste = menu->construireMenu();
    liste->actions().at(1)->trigger();
    EXPECT_EQ(u"digitalCapture"_s, enBase(photo)->sourceNumerique());
    EXPECT_EQ(u"Changement d'origine de l'image"_s, pile.undoText());
    laisserPasser();
    EXPECT_EQ(u"Prise de vue numérique"_s, menu->etiquette()->texte());
}

TEST_F(TheSinglePhotoInspector, setsAReleaseFlagAsOneNamedStep)
{
    auto inspecteur = nouvel();
    QCheckBox* modele = inspecteur->autorisations().at(0);
    EXPECT_EQ(u"Autorisation du modèle obtenue"_s, modele->text());
    modele->click();
    EXPECT_TRUE(enBase(photo)->modelRelease());
    EXPECT_EQ(u"Changement d'autorisation"_s, pile.undoText());
    pile.undo();
    laisserPasser();
    EXPECT_FALSE(modele->isChecked());
}

TEST(TechnicalRows, leaveOutEmptyValuesAndFormatWhatTheyShow)
{
    struct Cas {
        const char* nom;
        QString marque;
        QString modele;
        qint64 octets;
        bool analysee;
        QStringList libelles;
        QString appareil;
    };
    const QStringList fichier{u"Dimensions"_s, u"Poids"_s};
    for (const Cas& cas : {Cas{"noCamera", {}, {}, 512, false, fichier, {}},
             Cas{"modelAlone", {}, u"EOS R5"_s, 512, false, QStringList{u"Appareil"_s} + fichier, u"EOS R5"_s},
             Cas{"makeAndModel", u"Canon"_s, u"EOS R5"_s, 512, true,
                 QStringList{u"Appareil"_s} + fichier + QStringList{u"Analysée le"_s}, u"Canon EOS R5"_s}}) {
        Photo photo(u"a.jpg"_s, u"/photos/a.jpg"_s, u"jpg"_s);
        photo.setCameraMake(cas.marque);
        photo.setCameraModel(cas.modele);
        photo.setFileSize(cas.octets);
        if (cas.analysee)
            photo.setLastAnalyzedAt(QDateTime(QDate(2025, 3, 21), QTime(11, 0)));
        const QList<DonneesTechniques::Ligne> lignes = DonneesTechniques::lignes(photo, std::nullopt);
        QStringList libelles;
        for (const auto& ligne : lignes)
            libelles.append(ligne.libelle);
        // The settings' summary has a row of its own whenever the photo gives one.
        const qsizetype reglages = libelles.indexOf(u"Réglages"_s);
        EXPECT_EQ(photo.exifSummary().isEmpty(), reglages < 0) << cas.nom;
        if (reglages >= 0) {
            EXPECT_EQ(photo.exifSummary(), lignes.at(reglages).valeur) << cas.nom;
            libelles.removeAt(reglages);
        }
        EXPECT_EQ(cas.libelles, libelles) << cas.nom;
        if (!cas.appareil.isEmpty()) {
            EXPECT_EQ(cas.appareil, lignes.front().valeur) << cas.nom;
        }
        const auto valeur = [&lignes](const QString& libelle) {
            for (const auto& ligne : lignes)
                if (ligne.libelle == libelle)
                    return ligne.valeur;
            return QString();
        };
        EXPECT_EQ(u"512 octets"_s, valeur(u"Poids"_s)) << cas.nom;
        EXPECT_EQ(u"—"_s, valeur(u"Dimensions"_s)) << cas.nom;
    }
}

TEST_F(TheSinglePhotoInspector, putsTheLocationBeforeTheDatesAndRevealsTheFileFromIt)
{
    photo->setNomOrigine(u"DSC_0001.JPG"_s);
    photo->setLastWrittenAt(QDateTime(QDate(2025, 3, 21), QTime(11, 0)));
    photo->setLensModel(u"RF 24-105mm F4 L IS USM, un objectif dont le nom ne tient pas sur une ligne"_s);
    auto inspecteur = nouvel();
    inspecteur->groupesMontres().at(5)->setOuvert(true);
    disposer(*inspecteur);
    DonneesTechniques* techniques = inspecteur->donneesTechniques();
    EXPECT_EQ((QStringList{u"Objectif"_s, u"Dimensions"_s, u"Poids"_s, u"Nom d'origine"_s, u"Emplacement"_s,
                  u"Métadonnées écrites le"_s}),
        techniques->libelles());
    QLabel* objectif = techniques->valeur(u"Objectif"_s);
    // A changed value updates its row in place.
    photo->setFileSize(512);
    laisserPasser();
    EXPECT_EQ(objectif, techniques->valeur(u"Objectif"_s));
    EXPECT_EQ(u"512 octets"_s, techniques->valeur(u"Poids"_s)->text());
    EXPECT_TRUE(objectif->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(objectif->wordWrap());
    EXPECT_LE(objectif->mapTo(inspecteur.get(), QPoint(objectif->width(), 0)).x(), inspecteur->width());
    EXPECT_EQ(u"/photos/a.jpg"_s, techniques->lien()->chemin());
    QTest::mouseClick(techniques->lien(), Qt::LeftButton);
    EXPECT_EQ((QList<QStringList>{{u"/photos/a.jpg"_s}}), revelations);
    for (int groupe = 0; groupe < 5; ++groupe)
        inspecteur->groupesMontres().at(groupe)->setOuvert(groupe != 0);
    photo->setDateIsUncertain(true);
    photo->setLatitude(48.39);
    photo->setLongitude(-4.48);
    laisserPasser();
    for (const GroupeInspecteur* groupe : inspecteur->groupesMontres())
        QTRY_VERIFY(!groupe->enMouvement());
    inspecteur->resize(340, 1500);
    enregistrerInstantanes(*inspecteur, u"SinglePhotoInspector-groupes"_s);
}

TEST_F(TheSinglePhotoInspector, followsTheResolutionReadByTheHeaderInItsDimensions)
{
    photo->setPixelWidth(4000);
    photo->setPixelHeight(3000);
    contexte().save();
    lireDpi = [](const QString&) { return std::optional<int>(300); };
    auto inspecteur = nouvel();
    QTRY_COMPARE(inspecteur->entete()->dpi(), std::optional<int>(300));
    const auto lignes = DonneesTechniques::lignes(*photo, 300);
    EXPECT_EQ(lignes.at(0).valeur, inspecteur->donneesTechniques()->valeur(u"Dimensions"_s)->text());
}
