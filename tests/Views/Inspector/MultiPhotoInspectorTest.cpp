// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/MultiPhotoInspector.h"

#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/EnregistrementAvantDeSortir.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/GroupeInspecteur.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Kit/Base/LibelleDuKit.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/Kit/Tags/TagEditor.h"
#include "Views/support/Instantanes.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/LacherHorsDuFil.h"

#include "support/BibliothequeTemporaire.h"
#include "support/MisesEnPageEnAttente.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>

namespace {

using namespace Qt::StringLiterals;
using Photos = QList<std::shared_ptr<Photo>>;

// Types a text, accented letters included, as key events.
void ecrire(QWidget* champ, const QString& texte)
{
    for (const QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

bool aucunGroupeEnMouvement(const QWidget* formulaire)
{
    const auto groupes = formulaire->findChildren<GroupeInspecteur*>();
    return std::none_of(groupes.begin(), groupes.end(), [](const GroupeInspecteur* g) { return g->enMouvement(); });
}

// A library on a temporary store, French settings of their own, a window's undo stack and the
// multi-photo inspector in a window beside a plain line edit.
struct AMultiPhotoInspector : ::testing::Test, BibliothequeTemporaire {
    AMultiPhotoInspector() : defaults(reglages.filePath(u"reglages.json"_s)), settings(defaults, {u"fr"_s})
    {
        UserDefaults::setStandard(&defaults);
        settings.setLangueInterface(LangueInterface::francais);
        definirLangueCourante(LangueInterface::francais);
    }
    ~AMultiPhotoInspector() override
    {
        delete fenetre;
        UserDefaults::setStandard(nullptr);
        // The steps of a test let go of their photos through the batch works: those run here, while
        // the test's library is open, not in the next test, which would find works queued.
        pile.clear();
        FileDesLots::terminer();
    }

    std::shared_ptr<Photo> nouvellePhoto(const QString& ville)
    {
        auto p = std::make_shared<Photo>(u"p.jpg"_s, u"/photos/p.jpg"_s, u"jpg"_s);
        p->setCity(ville);
        p->setCredit(u"AFP"_s);
        contexte().insert(p);
        contexte().save();
        return p;
    }
    Photos villes(const QStringList& noms)
    {
        Photos photos;
        for (const QString& nom : noms)
            photos.append(nouvellePhoto(nom));
        return photos;
    }

    void montrer(const Photos& photos)
    {
        // A case shown again replaces its window: none is left on screen for the next tests.
        delete fenetre;
        fenetre = new QWidget;
        auto* colonne = new QVBoxLayout(fenetre);
        inspecteur = new MultiPhotoInspector(contexte(), &pile, settings, nullptr, fenetre);
        inspecteur->setPhotos(photos);
        colonne->addWidget(inspecteur);
        ailleurs = new QLineEdit(fenetre);
        colonne->addWidget(ailleurs);
        fenetre->resize(340, 900);
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre));
        ailleurs->setFocus(Qt::MouseFocusReason);
        for (const QString& suffixe : {u".classement"_s, u".lieu"_s, u".autorisations"_s, u".droits"_s})
            if (!champs()->ouvert(suffixe))
                champs()->entete(suffixe)->click();
        // The groups open in a short animation: their fields are where the pointer finds them once
        // it has ended and the layouts it asked for have been made.
        ASSERT_TRUE(QTest::qWaitFor([&] { return aucunGroupeEnMouvement(champs()); }, 60000));
        appliquerLesMisesEnPageEnAttente();
    }

    ChampsDuLot* champs() const { return inspecteur->champs(); }
    QWidget* editeur(const QString& libelle) const { return champs()->champ(libelle)->editeur(); }
    static QString texte(QWidget* editeur)
    {
        if (auto* ligne = qobject_cast<QLineEdit*>(editeur))
            return ligne->text();
        return qobject_cast<QPlainTextEdit*>(editeur)->toPlainText();
    }
    static QString invite(QWidget* editeur)
    {
        if (auto* ligne = qobject_cast<QLineEdit*>(editeur))
            return ligne->placeholderText();
        return qobject_cast<QPlainTextEdit*>(editeur)->placeholderText();
    }
    void taper(const QString& libelle, const QString& texte)
    {
        QWidget* champ = editeur(libelle);
        QTest::mouseClick(champ, Qt::LeftButton);
        QTest::keyClick(champ, Qt::Key_End);
        ecrire(champ, texte);
    }
    std::shared_ptr<Photo> enBase(const std::shared_ptr<Photo>& p)
    {
        lecteur = conteneur->nouveauContexte();
        const auto photos = lecteur->fetch<Photo>(QSet<QUuid>{p->identifier()});
        return photos.isEmpty() ? nullptr : photos.front();
    }
    static void laisserPasser()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir reglages;
    UserDefaults defaults;
    AppSettings settings;
    QUndoStack pile;
    QWidget* fenetre = nullptr;
    MultiPhotoInspector* inspecteur = nullptr;
    QLineEdit* ailleurs = nullptr;
    std::unique_ptr<ModelContext> lecteur;
};

TEST_F(AMultiPhotoInspector, ShowsACommonCityAndMarksAMixedOne)
{
    montrer(villes({u"Lyon"_s, u"Lyon"_s, u"Paris"_s}));
    EXPECT_EQ(inspecteur->entete()->text(), u"3 photos sélectionnées"_s);
    EXPECT_EQ(texte(editeur(u"Ville"_s)), QString());
    EXPECT_EQ(invite(editeur(u"Ville"_s)), u"Valeurs multiples"_s);
    EXPECT_EQ(texte(editeur(u"Crédit"_s)), u"AFP"_s);
    EXPECT_EQ(invite(editeur(u"Crédit"_s)), QString());
    fenetre->resize(340, 1850);
    enregistrerInstantanes(*fenetre, u"MultiPhotoInspector-villes"_s);

    delete fenetre;
    fenetre = nullptr;
    montrer(villes({u"Lyon"_s, u"Lyon"_s, u"Lyon"_s}));
    EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Lyon"_s);
    EXPECT_EQ(invite(editeur(u"Ville"_s)), QString());
}

TEST_F(AMultiPhotoInspector, AppliesASwitchAtOnceAsOneStepThatUndoesEveryCapturedProperty)
{
    const Photos photos = villes({u"Lyon"_s, u"Lyon"_s, u"Paris"_s});
    photos[2]->setModelRelease(true);
    photos[0]->setDateIsUncertain(true);
    contexte().save();
    montrer(photos);

    champs()->choix(0, ChampsDuLot::Etat::oui)->click();
    ASSERT_EQ(pile.count(), 1);
    EXPECT_EQ(pile.undoText(), u"Application au lot"_s);
    for (const auto& p : photos)
        EXPECT_TRUE(enBase(p)->modelRelease());
    EXPECT_TRUE(champs()->choix(0, ChampsDuLot::Etat::oui)->isChecked());

    // A property the batch did not touch is put back too.
    photos[1]->setCity(u"Lille"_s);
    pile.undo();
    EXPECT_FALSE(enBase(photos[0])->modelRelease());
    EXPECT_FALSE(enBase(photos[1])->modelRelease());
    EXPECT_TRUE(enBase(photos[2])->modelRelease());
    EXPECT_TRUE(enBase(photos[0])->dateIsUncertain());
    EXPECT_EQ(photos[1]->city(), u"Lyon"_s);
    laisserPasser();
    EXPECT_TRUE(champs()->choix(0, ChampsDuLot::Etat::inchange)->isChecked());

    pile.redo();
    for (const auto& p : photos)
        EXPECT_TRUE(enBase(p)->modelRelease());
}

TEST_F(AMultiPhotoInspector, AppliesTextTypedBeforeAnotherSelectionToThePhotosItWasTypedFor)
{
    const Photos anciennes = villes({u"Lyon"_s, u"Paris"_s});
    const Photos nouvelles = villes({u"Nice"_s, u"Nice"_s});
    montrer(anciennes);
    taper(u"Région"_s, u"Rhône"_s);
    EXPECT_EQ(pile.count(), 0);

    inspecteur->setPhotos(nouvelles);
    for (const auto& p : anciennes)
        EXPECT_EQ(enBase(p)->region(), u"Rhône"_s);
    for (const auto& p : nouvelles)
        EXPECT_EQ(enBase(p)->region(), QString());
    EXPECT_EQ(pile.count(), 1);
    EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Nice"_s);
}

TEST_F(AMultiPhotoInspector, AppliesNothingForSpacesInAnEmptyCommonFieldButClearsAMixedOne)
{
    const Photos photos = villes({u"Lyon"_s, u"Paris"_s});
    montrer(photos);
    taper(u"Région"_s, u"   "_s);
    ailleurs->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(pile.count(), 0);
    EXPECT_EQ(inspecteur->saisie(), inspecteur->initiale());

    taper(u"Ville"_s, u"  "_s);
    QTest::keyClick(editeur(u"Ville"_s), Qt::Key_Return);
    EXPECT_EQ(pile.count(), 1);
    for (const auto& p : photos)
        EXPECT_EQ(enBase(p)->city(), QString());
}

TEST_F(AMultiPhotoInspector, ValidatesOnceOnTabToTheNextFieldAndNeverOnAnotherWindow)
{
    const Photos photos = villes({u"Lyon"_s, u"Paris"_s});
    montrer(photos);
    taper(u"Ville"_s, u"Caen"_s);

    QWidget autreFenetre;
    auto* champAilleurs = new QLineEdit(&autreFenetre);
    autreFenetre.show();
    autreFenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&autreFenetre));
    champAilleurs->setFocus();
    EXPECT_EQ(pile.count(), 0);
    EXPECT_EQ(photos[0]->city(), u"Lyon"_s);

    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre));
    editeur(u"Ville"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(editeur(u"Ville"_s), Qt::Key_Tab);
    EXPECT_TRUE(editeur(u"Région"_s)->hasFocus());
    EXPECT_EQ(pile.count(), 1);
    for (const auto& p : photos)
        EXPECT_EQ(enBase(p)->city(), u"Caen"_s);
}

TEST_F(AMultiPhotoInspector, FollowsABackgroundChangeUnlessAnEditIsPending)
{
    const Photos photos = villes({u"Lyon"_s, u"Paris"_s});
    montrer(photos);
    photos[1]->setCity(u"Lyon"_s);
    contexte().save();
    laisserPasser();
    EXPECT_EQ(inspecteur->saisie().ville, u"Lyon"_s);
    EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Lyon"_s);

    taper(u"Région"_s, u"Rhône"_s);
    photos[1]->setCity(u"Paris"_s);
    contexte().save();
    laisserPasser();
    EXPECT_EQ(inspecteur->saisie().region, u"Rhône"_s);
    EXPECT_EQ(inspecteur->saisie().ville, u"Lyon"_s);
    EXPECT_EQ(pile.count(), 0);
}

TEST_F(AMultiPhotoInspector, AppliesAPendingEditWhenHidden)
{
    const Photos photos = villes({u"Lyon"_s, u"Paris"_s});
    montrer(photos);
    taper(u"Région"_s, u"Bretagne"_s);
    inspecteur->hide();
    EXPECT_EQ(pile.count(), 1);
    for (const auto& p : photos)
        EXPECT_EQ(enBase(p)->region(), u"Bretagne"_s);
}

TEST_F(AMultiPhotoInspector, KeepsTheRowsOfALanguageClearedOnEveryPhotoUntilTheSelectionChanges)
{
    const Photos photos = villes({u"Lyon"_s, u"Paris"_s});
    photos[0]->setTitreAllemand(u"Hafen"_s);
    contexte().save();
    montrer(photos);
    ASSERT_NE(champs()->motsCles(MetadataLanguage::allemand), nullptr);

    photos[0]->setTitreAllemand(QString());
    contexte().save();
    laisserPasser();
    EXPECT_NE(champs()->motsCles(MetadataLanguage::allemand), nullptr);

    inspecteur->setPhotos(villes({u"Nice"_s, u"Nice"_s}));
    EXPECT_EQ(champs()->motsCles(MetadataLanguage::allemand), nullptr);
}

// A keyword added to a batch by Return shows its chip without laying the page's wrapped texts out
// over and over: showing a new chip lays the whole window out in the same turn, each nested box
// asking every wrapped text its height again.
TEST_F(AMultiPhotoInspector, AddsAKeywordOnReturnWithoutLayingThePagesWrappedTextsOutAgain)
{
    const Photos photos = villes({u"Caen"_s, u"Nîmes"_s});
    montrer(photos);
    QList<LibelleDuKit*> libelles;
    for (QLabel* libelle : inspecteur->findChildren<QLabel*>()) {
        if (!libelle->wordWrap())
            continue;
        auto* duKit = qobject_cast<LibelleDuKit*>(libelle);
        EXPECT_NE(duKit, nullptr) << libelle->text().toStdString();
        if (duKit != nullptr)
            libelles.append(duKit);
    }
    ASSERT_FALSE(libelles.isEmpty());
    const auto misesEnPage = [&] {
        QList<int> nombres;
        for (const LibelleDuKit* libelle : std::as_const(libelles))
            nombres.append(libelle->miseEnPages());
        return nombres;
    };
    const QList<int> avant = misesEnPage();

    TagEditor* motsCles = champs()->motsCles(MetadataLanguage::francais);
    ASSERT_NE(motsCles, nullptr);
    QTest::mouseClick(motsCles->champ(), Qt::LeftButton);
    ecrire(motsCles->champ(), u"phare"_s);
    QTest::keyClick(motsCles->champ(), Qt::Key_Return);
    appliquerLesMisesEnPageEnAttente();

    // Once for each width it is given: the page's scroll bar may come, and go with the layout's end.
    const QList<int> apres = misesEnPage();
    for (qsizetype i = 0; i < apres.size(); ++i)
        EXPECT_LE(apres[i], avant[i] + 2) << libelles[i]->text().toStdString();
    ASSERT_EQ(motsCles->pastilles().size(), 1);
    EXPECT_EQ(motsCles->pastilles().front()->mot(), u"phare"_s);
    for (const auto& photo : photos) {
        EXPECT_EQ(photo->tagsFR(), QStringList{u"phare"_s});
        EXPECT_EQ(enBase(photo)->tagsFR(), QStringList{u"phare"_s});
    }
    pile.undo();
    FileDesLots::terminer();
    laisserPasser();
    EXPECT_TRUE(motsCles->pastilles().isEmpty());
    for (const auto& photo : photos)
        EXPECT_TRUE(enBase(photo)->tagsFR().isEmpty());
}

TEST_F(AMultiPhotoInspector, ListsThePhotosWhoseFileIsMissingInSelectionOrder)
{
    const Photos photos = villes({u"Lyon"_s, u"Lyon"_s, u"Paris"_s, u"Nice"_s});
    photos[3]->setFileIsMissing(true);
    photos[1]->setFileIsMissing(true);
    contexte().save();
    montrer({photos[3], photos[0], photos[1]});
    EXPECT_EQ(inspecteur->introuvables(), (Photos{photos[3], photos[1]}));
    // The whole selection missing, then one file found again: the list follows each summary.
    photos[0]->setFileIsMissing(true);
    contexte().save();
    laisserPasser();
    EXPECT_EQ(inspecteur->introuvables(), (Photos{photos[3], photos[0], photos[1]}));
    EXPECT_EQ(inspecteur->introuvables(), (Photos{photos[3], photos[0], photos[1]}));
    photos[3]->setFileIsMissing(false);
    contexte().save();
    laisserPasser();
    EXPECT_EQ(inspecteur->introuvables(), (Photos{photos[0], photos[1]}));
    photos[0]->setFileIsMissing(false);
    photos[3]->setFileIsMissing(true);
    contexte().save();
    laisserPasser();
    EXPECT_EQ(inspecteur->introuvables(), (Photos{photos[3], photos[1]}));
    int relus = 0;
    QObject::connect(inspecteur, &MultiPhotoInspector::resumeRelu, [&] { ++relus; });
    inspecteur->setPhotos({photos[0], photos[2]});
    EXPECT_TRUE(inspecteur->introuvables().isEmpty());
    EXPECT_EQ(relus, 1);

    auto* avis = new QLabel(u"Introuvables"_s);
    inspecteur->setAvisFichierIntrouvable(avis);
    laisserPasser();
    inspecteur->entete()->parentWidget()->layout()->activate();
    EXPECT_TRUE(avis->isVisible());
    EXPECT_EQ(avis->parentWidget(), inspecteur->entete()->parentWidget());
    EXPECT_GT(avis->y(), inspecteur->entete()->y());
    EXPECT_LT(avis->y(), champs()->y());
}

TEST_F(AMultiPhotoInspector, FoldsAPhotoAddedAfterTheFirstAndRebuildsOtherwise)
{
    const Photos photos = villes({u"Lyon"_s, u"Lyon"_s, u"Paris"_s, u"Lyon"_s});
    montrer({photos[0], photos[1]});
    const qint64 calculs = inspecteur->calculs();
    inspecteur->setPhotos({photos[0], photos[2], photos[1]});
    EXPECT_EQ(inspecteur->calculs(), calculs);
    EXPECT_EQ(inspecteur->increments(), 1);
    EXPECT_TRUE(inspecteur->resumeCourant().memesValeurs(ResumeDuLot::resumer({photos[0], photos[2], photos[1]})));
    inspecteur->setPhotos({photos[3], photos[0], photos[2], photos[1]});
    EXPECT_EQ(inspecteur->calculs(), calculs + 1);
}

// A selection whose summary is made in slices (every selection of more than one photo here): the
// header counts it at once, the form shows the summary once every photo is read.
TEST_F(AMultiPhotoInspector, ShowsTheSummaryMadeInSlicesOnceEveryPhotoIsRead)
{
    const Photos photos = villes({u"Lyon"_s, u"Lyon"_s, u"Paris"_s, u"Lyon"_s});
    montrer({photos[0], photos[1]});
    EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Lyon"_s);
    inspecteur->setCalculImmediatAuPlus(1);
    const qint64 calculs = inspecteur->calculs();

    inspecteur->setPhotos(photos);
    EXPECT_TRUE(inspecteur->enAttenteDuResume());
    EXPECT_EQ(inspecteur->entete()->text(), u"4 photos sélectionnées"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspecteur->enAttenteDuResume(); }, 60000));
    EXPECT_EQ(inspecteur->calculs(), calculs + 1);
    EXPECT_TRUE(inspecteur->resumeCourant().memesValeurs(ResumeDuLot::resumer(photos)));
    EXPECT_EQ(texte(editeur(u"Ville"_s)), QString());
    EXPECT_EQ(invite(editeur(u"Ville"_s)), u"Valeurs multiples"_s);
    EXPECT_EQ(texte(editeur(u"Crédit"_s)), u"AFP"_s);
    EXPECT_EQ(invite(editeur(u"Crédit"_s)), QString());
}

// A new page whose summary is made apart shows, while it waits for it, the rows of the languages
// the settings show, made on turns of their own; the summary then fills those same fields, adds the
// rows of another language its photos carry in its place on screen, and what the user typed in a
// field meanwhile is there once it shows.
TEST_F(AMultiPhotoInspector, ShowsTheRowsOfItsLanguagesWhileItsSummaryIsMadeThenFillsTheSameFields)
{
    // Enough photos for a summary that takes a while.
    Photos photos;
    for (int i = 0; i < 20'000; ++i) {
        auto p = std::make_shared<Photo>(u"p.jpg"_s, u"/photos/p.jpg"_s, u"jpg"_s);
        p->setCity(u"Brest"_s);
        p->setTagsEN({u"harbour"_s, u"boat"_s});
        contexte().insert(p);
        photos.append(p);
    }
    photos.back()->setTitreAllemand(u"Hafen"_s);
    contexte().save();
    fenetre = new QWidget;
    auto* colonne = new QVBoxLayout(fenetre);
    inspecteur = new MultiPhotoInspector(contexte(), &pile, settings, nullptr, fenetre);
    inspecteur->setCalculImmediatAuPlus(1);
    inspecteur->setPhotos(photos);
    colonne->addWidget(inspecteur);
    fenetre->resize(340, 900);
    fenetre->show();
    ASSERT_TRUE(inspecteur->enAttenteDuResume());
    const auto legende = [&](MetadataLanguage langue) {
        ChampDeSaisie* champ = champs()->champ(libelleLegende(langue));
        return champ != nullptr ? champ->editeur() : nullptr;
    };
    // The loop turns as the program's does, waiting between its turns.
    const auto tournerJusquA = [](const std::function<bool()>& condition) {
        QTimer battement;
        battement.start(5);
        QElapsedTimer montre;
        montre.start();
        while (!condition() && montre.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return condition();
    };
    ASSERT_TRUE(tournerJusquA([&] {
        return !inspecteur->enAttenteDuResume()
            || (legende(MetadataLanguage::francais) != nullptr && legende(MetadataLanguage::anglais) != nullptr);
    }));
    ASSERT_TRUE(inspecteur->enAttenteDuResume()) << "the rows came with the summary only";
    QPointer<QWidget> francais = legende(MetadataLanguage::francais);
    QPointer<QWidget> anglais = legende(MetadataLanguage::anglais);
    EXPECT_EQ(legende(MetadataLanguage::allemand), nullptr);
    enregistrerInstantanes(*fenetre, u"MultiPhotoInspector-enAttente"_s);
    QTest::mouseClick(francais, Qt::LeftButton);
    ecrire(francais, u"Brume"_s);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspecteur->enAttenteDuResume(); }, 60000));
    laisserPasser();
    EXPECT_EQ(legende(MetadataLanguage::francais), francais.data());
    EXPECT_EQ(legende(MetadataLanguage::anglais), anglais.data());
    QWidget* allemand = legende(MetadataLanguage::allemand);
    ASSERT_NE(allemand, nullptr);
    appliquerLesMisesEnPageEnAttente();
    const auto hauteur = [&](QWidget* champ) { return champ->mapTo(fenetre, QPoint()).y(); };
    EXPECT_LT(hauteur(francais), hauteur(anglais));
    EXPECT_LT(hauteur(anglais), hauteur(allemand));
    EXPECT_EQ(texte(francais), u"Brume"_s);
    EXPECT_EQ(texte(anglais), QString());
    EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Brest"_s);
    const QStringList mots = [&] {
        QStringList liste;
        for (const PastilleDeMotCle* pastille : champs()->motsCles(MetadataLanguage::anglais)->pastilles())
            liste.append(pastille->mot());
        return liste;
    }();
    EXPECT_EQ(mots, (QStringList{u"harbour"_s, u"boat"_s}));
    enregistrerInstantanes(*fenetre, u"MultiPhotoInspector-rempli"_s);
}

// The page of a large selection hands its memos (the selection's identifiers, held by the summary,
// the entry and the languages seen) to the worker that lets go large lists as it goes: the turn that
// deletes it does not free them. A small selection's go at once.
// A suite of its own, run under ThreadSanitizer.
using ALargeBatchPage = AMultiPhotoInspector;

TEST_F(ALargeBatchPage, LetsTheMemosOfItsSelectionGoOnAWorkerAsItGoes)
{
    const Photos photos = villes({u"Lyon"_s, u"Lyon"_s, u"Paris"_s});
    struct Cas {
        const char* nom;
        qsizetype seuil;
        bool surLeFil;
    };
    for (const Cas& c : {Cas{"small", 4, false}, Cas{"large", 3, true}}) {
        SCOPED_TRACE(c.nom);
        montrer(photos);
        inspecteur->setLacherHorsDuFilDes(c.seuil);
        // A copy of the identifiers the page holds, shared with it until it lets them go.
        QSet<QUuid> ids = inspecteur->idsDeLaSaisie();
        ASSERT_EQ(ids.size(), 3);
        ASSERT_FALSE(ids.isDetached());
        // The worker busy until the page is gone.
        auto libre = std::make_shared<std::latch>(1);
        LacherHorsDuFilDetail::surLeFilDesLachers([libre] { libre->wait(); });
        delete std::exchange(fenetre, nullptr);
        EXPECT_EQ(ids.isDetached(), !c.surLeFil);
        libre->count_down();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ids.isDetached(); }, 60000));
    }
}

// Keys typed into a batch field while the new selection's summary is made wait for it, then go to
// the field as it shows the new selection: Return applies them to every photo of that selection.
TEST_F(AMultiPhotoInspector, HoldsKeysTypedWhileTheSummaryIsMadeThenAppliesThemToTheWholeNewSelection)
{
    const Photos anciennes = villes({u"Lyon"_s, u"Paris"_s});
    const Photos nouvelles = villes({u"Nice"_s, u"Nice"_s, u"Nice"_s});
    montrer(anciennes);
    inspecteur->setCalculImmediatAuPlus(1);
    inspecteur->setPhotos(anciennes + nouvelles);
    ASSERT_TRUE(inspecteur->enAttenteDuResume());

    QWidget* region = editeur(u"Région"_s);
    region->setFocus(Qt::MouseFocusReason);
    ecrire(region, u"Provence"_s);
    QTest::keyClick(region, Qt::Key_Return);
    EXPECT_TRUE(inspecteur->enAttenteDuResume());
    EXPECT_EQ(texte(region), QString());
    EXPECT_EQ(pile.count(), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspecteur->enAttenteDuResume(); }, 60000));
    EXPECT_EQ(pile.count(), 1);
    for (const auto& p : anciennes + nouvelles)
        EXPECT_EQ(enBase(p)->region(), u"Provence"_s);
    EXPECT_EQ(texte(editeur(u"Région"_s)), u"Provence"_s);
}

// An edit pending when the selection changes goes to the photos it was typed for before the wait.
TEST_F(AMultiPhotoInspector, AppliesAnEditPendingBeforeASelectionMadeInSlicesToItsOwnPhotos)
{
    const Photos anciennes = villes({u"Lyon"_s, u"Paris"_s});
    const Photos nouvelles = villes({u"Nice"_s, u"Nice"_s, u"Nice"_s});
    montrer(anciennes);
    taper(u"Région"_s, u"Rhône"_s);
    inspecteur->setCalculImmediatAuPlus(1);
    inspecteur->setPhotos(nouvelles);
    EXPECT_EQ(pile.count(), 1);
    for (const auto& p : anciennes)
        EXPECT_EQ(enBase(p)->region(), u"Rhône"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspecteur->enAttenteDuResume(); }, 60000));
    for (const auto& p : nouvelles)
        EXPECT_EQ(enBase(p)->region(), QString());
    EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Nice"_s);
    EXPECT_EQ(texte(editeur(u"Région"_s)), QString());
}

// A change of a selected photo makes the summary again in slices: an edit pending for the same
// photos stays pending meanwhile, and after.
TEST_F(AMultiPhotoInspector, KeepsAnEditPendingWhileTheSummaryOfTheSamePhotosIsMadeAgainInSlices)
{
    const Photos photos = villes({u"Lyon"_s, u"Paris"_s});
    montrer(photos);
    inspecteur->setCalculImmediatAuPlus(1);
    taper(u"Région"_s, u"Rhône"_s);
    const qint64 calculs = inspecteur->calculs();
    photos[1]->setCity(u"Lyon"_s);
    contexte().save();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return inspecteur->calculs() > calculs && !inspecteur->enAttenteDuResume(); }, 60000));
    EXPECT_EQ(pile.count(), 0);
    EXPECT_EQ(inspecteur->saisie().region, u"Rhône"_s);
    EXPECT_EQ(texte(editeur(u"Région"_s)), u"Rhône"_s);
    EXPECT_EQ(enBase(photos[0])->region(), QString());
}

// Whichever order the slices and the changes come in, the form ends on the summary of the latest
// selection, with the photos as they are.
TEST_F(AMultiPhotoInspector, EndsOnTheSummaryOfTheLatestSelectionAndOfThePhotosAsTheyAre)
{
    const Photos photos = villes({u"Lyon"_s, u"Paris"_s, u"Nice"_s, u"Nice"_s, u"Nice"_s, u"Brest"_s});
    montrer({photos[0], photos[1]});
    inspecteur->setCalculImmediatAuPlus(1);
    const Photos premiere{photos[0], photos[1], photos[2], photos[5]};
    const Photos derniere{photos[2], photos[3], photos[4]};
    struct Cas {
        const char* nom;
        int toursAvantLaDerniere;
    };
    for (const Cas& cas : {Cas{"before the first slice", 0}, Cas{"after the first summary", 3}}) {
        SCOPED_TRACE(cas.nom);
        inspecteur->setPhotos(premiere);
        for (int i = 0; i < cas.toursAvantLaDerniere; ++i)
            QCoreApplication::processEvents();
        inspecteur->setPhotos(derniere);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !inspecteur->enAttenteDuResume(); }, 60000));
        laisserPasser();
        EXPECT_TRUE(inspecteur->resumeCourant().memesValeurs(ResumeDuLot::resumer(derniere)));
        EXPECT_EQ(inspecteur->entete()->text(), u"3 photos sélectionnées"_s);
        EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Nice"_s);
        EXPECT_EQ(invite(editeur(u"Ville"_s)), QString());
    }

    // A selected photo changed while the slices read the selection.
    inspecteur->setPhotos(premiere);
    photos[5]->setCity(u"Lyon"_s);
    contexte().save();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            laisserPasser();
            return !inspecteur->enAttenteDuResume();
        },
        60000));
    laisserPasser();
    ASSERT_FALSE(inspecteur->enAttenteDuResume());
    EXPECT_TRUE(inspecteur->resumeCourant().memesValeurs(ResumeDuLot::resumer(premiere)));
    photos[1]->setCity(u"Lyon"_s);
    photos[2]->setCity(u"Lyon"_s);
    contexte().save();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            laisserPasser();
            return !inspecteur->enAttenteDuResume() && texte(editeur(u"Ville"_s)) == u"Lyon"_s;
        },
        60000));
    EXPECT_TRUE(inspecteur->resumeCourant().memesValeurs(ResumeDuLot::resumer(premiere)));
}

// A selection replaced while its summary is made, its slices under way, by the selection shown
// before: its slices stop, and its summary never reaches the form nor replaces the kept one.
TEST_F(AMultiPhotoInspector, NeverShowsTheSummaryOfASelectionReplacedWhileItWasMade)
{
    // Enough photos for more than one slice.
    Photos ancienne;
    for (int i = 0; i < 20'000; ++i) {
        auto p = std::make_shared<Photo>(u"p.jpg"_s, u"/photos/p.jpg"_s, u"jpg"_s);
        p->setCity(u"Brest"_s);
        p->setTagsEN({u"harbour"_s, u"Sea"_s, u"boat"_s, u"net"_s});
        contexte().insert(p);
        ancienne.append(p);
    }
    contexte().save();
    const Photos nouvelle = villes({u"Nice"_s, u"Nice"_s});
    montrer(nouvelle);
    inspecteur->setCalculImmediatAuPlus(1);
    QStringList villesMontrees;
    QObject::connect(inspecteur, &MultiPhotoInspector::resumeRelu, inspecteur,
        [&] { villesMontrees.append(texte(editeur(u"Ville"_s))); });
    const qint64 calculs = inspecteur->calculs();

    inspecteur->setPhotos(ancienne);
    // The first slices of the first selection are read.
    for (int i = 0; i < 3 && inspecteur->enAttenteDuResume(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(inspecteur->enAttenteDuResume());
    inspecteur->setPhotos(nouvelle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspecteur->enAttenteDuResume(); }, 60000));
    for (int i = 0; i < 20; ++i)
        laisserPasser();

    // The kept summary of the latest selection serves again; the other one was never finished.
    EXPECT_EQ(villesMontrees, QStringList{u"Nice"_s});
    EXPECT_EQ(inspecteur->calculs(), calculs);
    EXPECT_EQ(inspecteur->entete()->text(), u"2 photos sélectionnées"_s);
    EXPECT_EQ(texte(editeur(u"Ville"_s)), u"Nice"_s);
}

// The form alone, over an entry of its own, counting its validations.
struct BatchFields : ::testing::Test {
    BatchFields() : defaults(reglages.filePath(u"reglages.json"_s))
    {
        definirLangueCourante(LangueInterface::francais);
        saisie = SaisieDuLot::vide();
        champs = new ChampsDuLot(
            Liaison<SaisieDuLot>::vers(saisie), defaults, u"lot"_s, [this] { ++validations; }, &fenetre);
        auto* colonne = new QVBoxLayout(&fenetre);
        colonne->addWidget(champs);
        champs->mettreAJour({}, nullptr, ChampsDuLot::Description{{MetadataLanguage::francais}, 200});
        fenetre.resize(340, 900);
        fenetre.show();
        fenetre.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        champs->entete(u".lieu"_s)->click();
        attendreLesGroupes();
        // The focus starts outside the form, as in the main window, where the grid holds it (the
        // test window gave it to the first field, which counts as leaving it).
        fenetre.setFocus(Qt::OtherFocusReason);
        validations = 0;
    }
    // The groups open and close in a short animation: their fields are where the pointer finds
    // them once it has ended and the layouts it asked for have been made (a field still at the
    // height of an earlier frame of the animation, none under a loaded machine, takes no click).
    void attendreLesGroupes() const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return aucunGroupeEnMouvement(champs); }, 60000));
        appliquerLesMisesEnPageEnAttente();
    }
    QTemporaryDir reglages;
    UserDefaults defaults;
    SaisieDuLot saisie;
    int validations = 0;
    QWidget fenetre;
    ChampsDuLot* champs;
};

TEST_F(BatchFields, ValidateOnceWhenTheFocusLeavesATextFieldAndNeverForAKeyword)
{
    QWidget* ville = champs->champ(u"Ville"_s)->editeur();
    QTest::mouseClick(ville, Qt::LeftButton);
    EXPECT_EQ(validations, 0);
    ecrire(ville, u"Caen"_s);
    QTest::keyClick(ville, Qt::Key_Tab);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(saisie.ville, u"Caen"_s);

    TagEditor* motsCles = champs->motsCles(MetadataLanguage::francais);
    QTest::mouseClick(motsCles->champ(), Qt::LeftButton);
    EXPECT_EQ(validations, 2);
    ecrire(motsCles->champ(), u"mer"_s);
    motsCles->boutonAjouter()->click();
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(saisie.motsClesFR, QStringList{u"mer"_s});
}

TEST_F(BatchFields, ValidateOnReturnWithoutANewLineAndCountCaptionCharactersAsSeen)
{
    QWidget* legende = champs->champ(u"Légende (français)"_s)->editeur();
    QTest::mouseClick(legende, Qt::LeftButton);
    ecrire(legende, u"Été à Nîmes"_s);
    QTest::keyClick(legende, Qt::Key_Return);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(saisie.legendeFR, u"Été à Nîmes"_s);
    EXPECT_EQ(
        champs->ligne(u"Légende (français)"_s)->findChild<QLabel*>(u"compteur"_s)->text(), u"11 / 200 caractères"_s);
}

// What a paste brings into the batch entry loses its control characters; the caption, a field of
// several lines, keeps its line break, and the keywords are cut as typed.
TEST_F(BatchFields, DropTheControlCharactersOfAPaste)
{
    const QString colle = u"Port\u0000 du\u001b soir\u007f\nnuit\u0007"_s;
    const struct {
        QString libelle;
        QString SaisieDuLot::*champ;
        QString attendu;
    } cas[] = {
        {u"Ville"_s, &SaisieDuLot::ville, u"Port du soir nuit"_s},
        {u"Légende (français)"_s, &SaisieDuLot::legendeFR, u"Port du soir\nnuit"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.libelle.toStdString());
        QWidget* editeur = champs->champ(c.libelle)->editeur();
        QTest::mouseClick(editeur, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(colle);
        QTest::keySequence(editeur, QKeySequence::Paste);
        QTest::keyClick(editeur, Qt::Key_Tab);
        EXPECT_EQ(saisie.*c.champ, c.attendu);
    }
    TagEditor* motsCles = champs->motsCles(MetadataLanguage::francais);
    QTest::mouseClick(motsCles->champ(), Qt::LeftButton);
    QGuiApplication::clipboard()->setText(u"ba\u0000teau, \u001bport\u007f"_s);
    QTest::keySequence(motsCles->champ(), QKeySequence::Paste);
    motsCles->boutonAjouter()->click();
    EXPECT_EQ(saisie.motsClesFR, (QStringList{u"bateau"_s, u"port"_s}));
}

TEST_F(BatchFields, CoupleTheCategoryWithItsSubCategory)
{
    champs->choisirSousCategorie(u"medtop:20000053"_s);
    EXPECT_EQ(saisie.categorie, u"medtop:16000000"_s);
    EXPECT_EQ(saisie.categorie2, u"medtop:20000053"_s);
    champs->choisirCategorie(u"medtop:16000000"_s);
    EXPECT_EQ(saisie.categorie2, u"medtop:20000053"_s);
    champs->choisirCategorie(u"medtop:04000000"_s);
    EXPECT_EQ(saisie.categorie2, QString());
    saisie.categorie2 = u"medtop:20000053"_s;
    champs->choisirSousCategorie(QString());
    EXPECT_EQ(saisie.categorie, u"medtop:04000000"_s);
    EXPECT_EQ(saisie.categorie2, QString());
}

TEST_F(BatchFields, OfferTheImageOriginAndADatePickerGreyedUntilTheDayIsImposed)
{
    EXPECT_EQ(champs->origine()->etiquette()->texte(), u"Ne pas modifier"_s);
    QMenu* menu = champs->origine()->construireMenu();
    ASSERT_EQ(menu->actions().size(), 10);
    menu->actions().last()->trigger();
    EXPECT_EQ(saisie.origine, u"trainedAlgorithmicMedia"_s);

    EXPECT_FALSE(champs->date()->isEnabled());
    champs->imposerDate()->click();
    EXPECT_TRUE(saisie.imposerDate);
    EXPECT_TRUE(champs->date()->isEnabled());

    definirLangueCourante(LangueInterface::anglais);
    champs->actualiser();
    EXPECT_EQ(champs->date()->locale().name(), u"en_GB"_s);
    definirLangueCourante(LangueInterface::francais);
}

TEST_F(BatchFields, StoreTheOpenStateOfTheirGroupsUnderTheirKey)
{
    EXPECT_TRUE(champs->ouvert(u".description"_s));
    EXPECT_FALSE(champs->ouvert(u".classement"_s));
    champs->entete(u".description"_s)->click();
    EXPECT_EQ(defaults.boolean(u"inspecteur.groupe.lot.description"_s), false);
}

// The title fields grow from 1 to 3 lines, the caption fields from 3 to 8; a longer text scrolls
// inside the field instead of growing it further.
TEST_F(BatchFields, GrowTheirTitleAndCaptionFieldsWithinTheirLineLimits)
{
    const struct {
        QString libelle;
        int auMoins;
        int auPlus;
    } cas[] = {
        {libelleTitre(MetadataLanguage::francais), 1, 3},
        {libelleLegende(MetadataLanguage::francais), 3, 8},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.libelle.toStdString());
        ChampDeSaisie* champ = champs->champ(c.libelle);
        ASSERT_NE(champ, nullptr);
        auto* zone = qobject_cast<QPlainTextEdit*>(champ->editeur());
        ASSERT_NE(zone, nullptr);
        const int ligne = zone->fontMetrics().lineSpacing();
        // The field's height with a text of so many lines.
        const auto hauteurPour = [&](int lignes) {
            QStringList texte;
            for (int i = 0; i < lignes; ++i)
                texte << u"ligne %1"_s.arg(i + 1);
            zone->setPlainText(texte.join(u'\n'));
            QCoreApplication::processEvents();
            return zone->height();
        };
        const int base = hauteurPour(1);
        EXPECT_EQ(hauteurPour(c.auMoins), base) << "room for its first lines from the start";
        EXPECT_EQ(hauteurPour(c.auMoins + 1), base + ligne) << "then a line more for each line";
        EXPECT_EQ(hauteurPour(c.auPlus), base + (c.auPlus - c.auMoins) * ligne);
        EXPECT_EQ(hauteurPour(c.auPlus + 6), base + (c.auPlus - c.auMoins) * ligne) << "no taller than its limit";
        EXPECT_GT(zone->verticalScrollBar()->maximum(), 0) << "the rest scrolls";
        hauteurPour(0);
    }
}

// The groups of the batch form are the single-photo inspector's groups: the same header (disclosure
// triangle and title in callout semibold), the same content margins; each keeps its open state
// under the batch's own key.
TEST_F(BatchFields, DrawTheirGroupHeadersAsTheSinglePhotoInspector)
{
    UserDefaults autres(reglages.filePath(u"autres.json"_s));
    const GroupeInspecteur modele(u"Classement"_s, u"inspecteur.groupe.classement"_s, false, autres);
    const QStringList titres{
        u"Description"_s, u"Classement"_s, u"Lieu et date"_s, u"Autorisations"_s, u"Auteur et droits"_s};
    const QStringList suffixes{u".description"_s, u".classement"_s, u".lieu"_s, u".autorisations"_s, u".droits"_s};
    for (qsizetype i = 0; i < suffixes.size(); ++i) {
        SCOPED_TRACE(suffixes[i].toStdString());
        QAbstractButton* entete = champs->entete(suffixes[i]);
        ASSERT_NE(entete, nullptr);
        GroupeInspecteur* groupe = nullptr;
        for (QWidget* w = entete; w != nullptr && groupe == nullptr; w = w->parentWidget())
            groupe = qobject_cast<GroupeInspecteur*>(w);
        ASSERT_NE(groupe, nullptr);
        EXPECT_EQ(groupe->titre()->text(), titres[i]);
        EXPECT_EQ(groupe->titre()->font(), modele.titre()->font());
        EXPECT_EQ(groupe->triangle()->size(), modele.triangle()->size());
        EXPECT_EQ(groupe->ouvert(), champs->ouvert(suffixes[i]));
    }
    champs->entete(u".classement"_s)->click();
    EXPECT_EQ(defaults.boolean(u"inspecteur.groupe.lot.classement"_s), true);
    attendreLesGroupes();
    enregistrerInstantanes(fenetre, u"ChampsDuLot-groupes"_s);
}

} // namespace

// The undone step of a batch of many photos goes at the next edit, its values freed on a worker;
// the new step undoes as any other.
TEST_F(AMultiPhotoInspector, DropsTheUndoneStepOfALargeBatchAtTheNextEditAndUndoesTheNewOne)
{
    const Photos photos = villes(QStringList(300, u"Lyon"_s));
    montrer(photos);
    champs()->choix(0, ChampsDuLot::Etat::oui)->click();
    pile.undo();
    laisserPasser();
    ASSERT_FALSE(champs()->choix(0, ChampsDuLot::Etat::oui)->isChecked());

    champs()->choix(0, ChampsDuLot::Etat::oui)->click();
    ASSERT_EQ(pile.count(), 1);
    QThreadPool::globalInstance()->waitForDone();
    for (const auto& p : photos)
        EXPECT_TRUE(enBase(p)->modelRelease());
    pile.undo();
    for (const auto& p : photos) {
        EXPECT_FALSE(enBase(p)->modelRelease());
        EXPECT_EQ(enBase(p)->city(), u"Lyon"_s);
    }
}

TEST_F(AMultiPhotoInspector, QueuesTheUndoOfABatchAppliedInSlicesBehindItsSaveAndQuittingWritesBoth)
{
    for (const bool quitter : {false, true}) {
        SCOPED_TRACE(quitter);
        const Photos photos = villes({u"Lyon"_s, u"Lyon"_s, u"Paris"_s});
        montrer(photos);
        inspecteur->setAppliqueeAuPlus(1);
        champs()->choix(0, ChampsDuLot::Etat::oui)->click();
        // Nothing applied yet; the step is there, and its undo goes behind the edit.
        ASSERT_FALSE(FileDesLots::estVide());
        EXPECT_FALSE(photos[0]->modelRelease());
        ASSERT_EQ(pile.count(), 1);
        pile.undo();
        pile.redo();
        pile.undo();
        if (quitter) {
            EXPECT_EQ(enregistrerAvantDeSortir(contexte()), std::nullopt);
        } else {
            while (!FileDesLots::estVide())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        EXPECT_TRUE(FileDesLots::estVide());
        EXPECT_FALSE(contexte().hasChanges());
        for (const auto& p : photos) {
            EXPECT_FALSE(p->modelRelease());
            EXPECT_FALSE(enBase(p)->modelRelease());
        }
        pile.clear();
    }
}
