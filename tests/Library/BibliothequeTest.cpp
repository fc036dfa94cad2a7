// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Preset.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/PrioriteDuFil.h"
#include "support/BibliothequeTemporaire.h"

#include "Library/NomsDesPhotos.h"
#include "support/MagasinDeTest.h"

#include "platform/Store/AreneDeValeurs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <future>

using namespace Qt::StringLiterals;

namespace {

struct ALibraryList : ::testing::Test, BibliothequeTemporaire {
    std::shared_ptr<Photo> photo(const char* nom, qint64 secondes)
    {
        auto p = std::make_shared<Photo>(QString::fromUtf8(nom), QString(), QString());
        p->setImportedAt(QDateTime::fromSecsSinceEpoch(secondes, Qt::UTC));
        return p;
    }
    void enregistrer(std::initializer_list<std::shared_ptr<Photo>> photos)
    {
        for (const auto& p : photos)
            conteneur->mainContext().insert(p);
        conteneur->mainContext().save();
    }
    // Runs `travail` on a background context of its own thread, then delivers its notification.
    void enFond(const std::function<void(ModelContext&)>& travail)
    {
        std::async(std::launch::async, [&] { travail(*conteneur->nouveauContexte()); }).get();
        QCoreApplication::processEvents();
    }
    static QStringList noms(const QList<std::shared_ptr<Photo>>& photos) { return nomsDesPhotos(photos); }
};

} // namespace

TEST_F(ALibraryList, loadsEveryPhotoNewestFirstWithRevisionOne)
{
    enregistrer({photo("a", 100), photo("c", 300), photo("b", 200)});
    Bibliotheque bibliotheque(conteneur);
    EXPECT_EQ(
        noms(bibliotheque.photos()), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(bibliotheque.revision(), 1);
}

TEST_F(ALibraryList, patchesItselfAfterSavesOfTheMainAndBackgroundContexts)
{
    enregistrer({photo("a", 100), photo("b", 200), photo("c", 300), photo("d", 400), photo("e", 500)});
    Bibliotheque bibliotheque(conteneur);

    // The main context inserts: the photo lands at its place, the revision stays.
    enregistrer({photo("m", 250)});
    EXPECT_EQ(noms(bibliotheque.photos()).join(QString()), QStringLiteral("edcmba"));
    EXPECT_EQ(bibliotheque.revision(), 1);

    // A background context inserts two photos dated like an existing one and deletes another.
    enFond([](ModelContext& fond) {
        for (const auto& p : fond.fetch<Photo>())
            if (p->fileName() == QLatin1String("c"))
                fond.remove(p);
        for (const char* nom : {"x", "y"}) {
            auto p = std::make_shared<Photo>(QString::fromUtf8(nom), QString(), QString());
            p->setImportedAt(QDateTime::fromSecsSinceEpoch(200, Qt::UTC));
            fond.insert(p);
        }
        fond.save();
    });
    EXPECT_EQ(noms(bibliotheque.photos()).join(QString()), QStringLiteral("edmbxya"));
    EXPECT_EQ(bibliotheque.revision(), 2);
}

TEST_F(ALibraryList, onlyRaisesItsRevisionForABackgroundSaveThatChangedProperties)
{
    enregistrer({photo("a", 100)});
    Bibliotheque bibliotheque(conteneur);
    int changements = 0;
    suivreLesChangements([&] { (void)bibliotheque.photos(); }, [&] { ++changements; });
    enFond([](ModelContext& fond) {
        fond.fetch<Photo>().value(0)->setTitre(QStringLiteral("Titre"));
        fond.save();
    });
    EXPECT_EQ(changements, 0);
    EXPECT_EQ(bibliotheque.revision(), 2);
    // The main context took the change in.
    EXPECT_EQ(bibliotheque.photos().value(0)->titre(), QStringLiteral("Titre"));
}

TEST_F(ALibraryList, reloadsWhenEverythingIsInvalidatedAndIgnoresOtherContainersAndOtherRecords)
{
    enregistrer({photo("a", 100)});
    Bibliotheque bibliotheque(conteneur);

    enFond([&](ModelContext& fond) { conteneur->toutInvalider(&fond); });
    EXPECT_EQ(bibliotheque.revision(), 3); // reload, then the background save

    auto autre = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    autre->mainContext().insert(std::make_shared<Photo>(QStringLiteral("demo"), QString(), QString()));
    autre->mainContext().save();
    conteneur->mainContext().insert(std::make_shared<Preset>());
    conteneur->mainContext().save();
    QCoreApplication::processEvents();
    EXPECT_EQ(noms(bibliotheque.photos()), QStringList{QStringLiteral("a")});
    EXPECT_EQ(bibliotheque.revision(), 3);
}

TEST_F(ALibraryList, ignoresASaveQueuedByAClosedContainerOfTheSameStore)
{
    const IdentiteDuConteneur ancienne = conteneur->identite();
    enregistrer({photo("partie.jpg", 100)});
    // A background save deletes it; its notification is still queued when the container closes.
    std::async(std::launch::async, [&] {
        auto fond = conteneur->nouveauContexte();
        fond->remove(fond->fetch<Photo>().value(0));
        fond->save();
    }).get();
    conteneur.reset();

    // The same store opened again: its new photo takes the freed row number.
    conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));
    EXPECT_EQ(conteneur->identite().magasin, ancienne.magasin);
    EXPECT_NE(conteneur->identite(), ancienne);
    enregistrer({photo("nouvelle.jpg", 200)});
    Bibliotheque bibliotheque(conteneur);
    ASSERT_EQ(noms(bibliotheque.photos()), QStringList{QStringLiteral("nouvelle.jpg")});

    QCoreApplication::processEvents();
    EXPECT_EQ(noms(bibliotheque.photos()), QStringList{QStringLiteral("nouvelle.jpg")});
}

TEST_F(ALibraryList, reportsTheRemovedAndInsertedPositionsOfEachChange)
{
    enregistrer({photo("a", 100), photo("b", 200), photo("c", 300), photo("d", 400), photo("e", 500)});
    Bibliotheque bibliotheque(conteneur);
    QList<ChangementDeListe> changements;
    QObject::connect(
        &bibliotheque, &Bibliotheque::listeChangee, [&](const ChangementDeListe& c) { changements.push_back(c); });
    const auto avant = bibliotheque.photos();

    enFond([&](ModelContext& fond) {
        for (const auto& p : fond.fetch<Photo>())
            if (p->fileName() == QLatin1String("c") || p->fileName() == QLatin1String("a"))
                fond.remove(p);
        for (const auto& p : {photo("x", 450), photo("y", 200), photo("z", 50)})
            fond.insert(p);
        fond.save();
    });
    ASSERT_EQ(changements.size(), 1);
    EXPECT_FALSE(changements[0].remplacee);
    EXPECT_EQ(changements[0].retirees, (QList<qsizetype>{2, 4}));
    // The photos taken out come with their positions, so that no listener keeps the old list.
    EXPECT_EQ(changements[0].parties, (QList<std::shared_ptr<Photo>>{avant[2], avant[4]}));
    EXPECT_EQ(changements[0].inserees, (QList<qsizetype>{1, 4, 5}));
    EXPECT_EQ(noms(bibliotheque.photos()).join(QString()), QStringLiteral("exdbyz"));

    // The old list, the removals taken out, then the inserts put in, is the new list.
    auto rejoue = avant;
    for (auto it = changements[0].retirees.crbegin(); it != changements[0].retirees.crend(); ++it)
        rejoue.remove(*it);
    for (qsizetype position : changements[0].inserees)
        rejoue.insert(position, bibliotheque.photos()[position]);
    EXPECT_EQ(rejoue, bibliotheque.photos());

    // A save that touches no photo of the list reports nothing; a full reload replaces the list.
    enregistrer({});
    conteneur->mainContext().insert(std::make_shared<Preset>());
    conteneur->mainContext().save();
    EXPECT_EQ(changements.size(), 1);
    enFond([&](ModelContext& fond) {
        fond.insert(photo("w", 600));
        fond.save();
    });
    ASSERT_EQ(changements.size(), 2);
    EXPECT_EQ(changements[1].inserees, QList<qsizetype>{0});
    {
        MagasinDeTest brut(dossier.path() + QStringLiteral("/default.store"));
        brut.executer("DELETE FROM ZPHOTO WHERE ZFILENAME = 'e'");
    }
    conteneur->toutInvalider();
    ASSERT_EQ(changements.size(), 3);
    EXPECT_TRUE(changements[2].remplacee);
    EXPECT_EQ(noms(bibliotheque.photos()).join(QString()), QStringLiteral("wxdbyz"));
}

TEST_F(ALibraryList, takesInManyBackgroundInsertsInOneSave)
{
    Bibliotheque bibliotheque(conteneur);
    enFond([&](ModelContext& fond) {
        for (int i = 0; i < 1100; ++i)
            fond.insert(photo("fond.jpg", i));
        fond.save();
    });
    ASSERT_EQ(bibliotheque.photos().size(), 1100);
    EXPECT_EQ(bibliotheque.photos().first()->importedAt(), QDateTime::fromSecsSinceEpoch(1099, Qt::UTC));
}

namespace {

// What happens between a background save of new photos ("x", "y") and its delivery to the main
// thread.
struct EntreLaSauvegardeEtSaLivraison {
    const char* quoi;
    std::function<void(ALibraryList&)> faire;
    QString attendus; // the names, newest first
    QString titreDeX;
};

// Saves photos (name, import second) on a background context of its own thread; the save waits
// in the main thread's queue.
void sauverEnFond(ALibraryList& t, std::initializer_list<std::pair<const char*, qint64>> photos)
{
    std::async(std::launch::async, [&] {
        auto fond = t.conteneur->nouveauContexte();
        for (const auto& [nom, secondes] : photos)
            fond->insert(t.photo(nom, secondes));
        fond->save();
    }).get();
}

// The photo named `nom` as the main context reads it from the store.
std::shared_ptr<Photo> lueParLePrincipal(ALibraryList& t, const char* nom)
{
    for (const auto& p : t.contexte().fetch<Photo>())
        if (p->fileName() == QLatin1String(nom))
            return p;
    return nullptr;
}

} // namespace

// The photos of a background save come into the list as that save read them, each once, in the
// order of the saves, with what was saved or done on the main thread before its delivery.
TEST_F(ALibraryList, takesInABackgroundSaveWithWhatChangedBeforeItsDelivery)
{
    const EntreLaSauvegardeEtSaLivraison cas[] = {
        {"nothing", [](ALibraryList&) {}, u"yxba"_s, QString()},
        {"a second background save",
            [](ALibraryList& t) { sauverEnFond(t, {{"z", 500}, {"w", 50}}); }, u"zyxbaw"_s, QString()},
        {"a background edit of x",
            [](ALibraryList& t) {
                t.enFond([](ModelContext& fond) {
                    for (const auto& p : fond.fetch<Photo>())
                        if (p->fileName() == QLatin1String("x"))
                            p->setTitre(u"du fond"_s);
                    fond.save();
                });
            },
            u"yxba"_s, u"du fond"_s},
        {"a background deletion of x",
            [](ALibraryList& t) {
                t.enFond([](ModelContext& fond) {
                    for (const auto& p : fond.fetch<Photo>())
                        if (p->fileName() == QLatin1String("x"))
                            fond.remove(p);
                    fond.save();
                });
            },
            u"yba"_s, QString()},
        {"an edit of x on the main thread, saved",
            [](ALibraryList& t) {
                lueParLePrincipal(t, "x")->setTitre(u"du principal"_s);
                t.contexte().save();
            },
            u"yxba"_s, u"du principal"_s},
        {"an edit of x on the main thread, pending",
            [](ALibraryList& t) { lueParLePrincipal(t, "x")->setTitre(u"en attente"_s); }, u"yxba"_s,
            u"en attente"_s},
        {"a deletion of x on the main thread",
            [](ALibraryList& t) {
                t.contexte().remove(lueParLePrincipal(t, "x"));
                t.contexte().save();
            },
            u"yba"_s, QString()},
        {"the store changed behind the contexts' backs",
            [](ALibraryList& t) {
                MagasinDeTest(t.dossier.path() + QStringLiteral("/default.store"))
                    .executer("DELETE FROM ZPHOTO WHERE ZFILENAME = 'x'");
                t.conteneur->toutInvalider();
            },
            u"yba"_s, QString()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        rouvrir();
        for (const auto& p : contexte().fetch<Photo>())
            contexte().remove(p);
        enregistrer({photo("a", 100), photo("b", 200)});
        Bibliotheque bibliotheque(conteneur);
        QList<ChangementDeListe> changements;
        QObject::connect(&bibliotheque, &Bibliotheque::listeChangee,
            [&](const ChangementDeListe& changement) { changements.push_back(changement); });

        const auto avant = bibliotheque.photos();
        sauverEnFond(*this, {{"x", 300}, {"y", 400}});
        c.faire(*this);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();

        EXPECT_EQ(noms(bibliotheque.photos()).join(QString()), c.attendus);
        // Each change told is the list before it with its removals and insertions.
        QList<std::shared_ptr<Photo>> rejoue = avant;
        for (qsizetype k = 0; k < changements.size(); ++k) {
            if (changements[k].remplacee) {
                rejoue = changements[k].photos;
                continue;
            }
            for (auto it = changements[k].retirees.crbegin(); it != changements[k].retirees.crend(); ++it)
                rejoue.remove(*it);
            for (qsizetype position : changements[k].inserees)
                rejoue.insert(position, changements[k].photos[position]);
            EXPECT_EQ(rejoue, changements[k].photos);
        }
        for (const auto& photo : bibliotheque.photos()) {
            // The main context's own record of the row, the one a fetch gives.
            EXPECT_EQ(photo->modelContext(), &contexte());
            EXPECT_EQ(contexte().model(photo->persistentModelID()), photo);
            if (photo->fileName() == QLatin1String("x")) {
                EXPECT_EQ(photo->titre(), c.titreDeX);
            }
        }
        // The same list as a read of the store from scratch.
        auto relues = contexte().fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), false});
        EXPECT_EQ(relues, bibliotheque.photos());
        contexte().save(); // a pending edit is not left for the next case
    }
}

TEST(ALibraryListDeathTest, endsTheProgramWhenASaveIsAppliedOffTheMainThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
            Bibliotheque bibliotheque(conteneur);
            std::async(std::launch::async, [&] {
                bibliotheque.appliquerEnregistrement(NotificationDeSauvegarde{});
            }).get();
        },
        "outside the main thread");
}

namespace {

// What the store's other users do while the list is read apart, once its read is under way.
struct PendantLaLecture {
    const char* quoi;
    std::function<void(ALibraryList&)> faire;
    QString attendus; // the names, newest first
    QString titreDeB;
};

} // namespace

// The list read apart comes through the loop, whole, with one replacement and one arrival, as the
// main context's own records; the saves made while it was read are in it.
TEST_F(ALibraryList, readApartComesThroughTheLoopWithTheSavesMadeWhileItRan)
{
    const PendantLaLecture cas[] = {
        {"nothing", [](ALibraryList&) {}, u"cba"_s, QString()},
        {"a save of the main context", [](ALibraryList& t) { t.enregistrer({t.photo("m", 250)}); }, u"cmba"_s,
            QString()},
        {"a save of a background context",
            [](ALibraryList& t) {
                t.enFond([](ModelContext& fond) {
                    for (const auto& p : fond.fetch<Photo>()) {
                        if (p->fileName() == QLatin1String("a"))
                            fond.remove(p);
                        if (p->fileName() == QLatin1String("b"))
                            p->setTitre(u"Quai des brumes"_s);
                    }
                    auto x = std::make_shared<Photo>(u"x"_s, QString(), QString());
                    x->setImportedAt(QDateTime::fromSecsSinceEpoch(400, Qt::UTC));
                    fond.insert(x);
                    fond.save();
                });
            },
            u"xcb"_s, u"Quai des brumes"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
        enregistrer({photo("a", 100), photo("c", 300), photo("b", 200)});
        const size_t avant = AreneDeValeurs::octetsDeToutesLesArenes();
        Bibliotheque bibliotheque(conteneur, Bibliotheque::Lecture::aPart);
        QList<bool> remplacements; // the first change replaces the empty list
        QObject::connect(&bibliotheque, &Bibliotheque::listeChangee,
            [&](const ChangementDeListe& changement) { remplacements.push_back(changement.remplacee); });
        QSignalSpy arrivees(&bibliotheque, &Bibliotheque::lue);
        EXPECT_FALSE(bibliotheque.estLue());
        EXPECT_TRUE(bibliotheque.photos().isEmpty());
        // The reader's records take their first memory once its read holds its view of the store:
        // what follows is not in that view.
        const QDeadlineTimer limite(60'000);
        while (AreneDeValeurs::octetsDeToutesLesArenes() <= avant && !limite.hasExpired())
            QThread::yieldCurrentThread();
        c.faire(*this);

        while (!bibliotheque.estLue() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(bibliotheque.estLue());
        EXPECT_EQ(noms(bibliotheque.photos()).join(QString()), c.attendus);
        EXPECT_EQ(arrivees.count(), 1);
        ASSERT_FALSE(remplacements.isEmpty());
        EXPECT_TRUE(remplacements.front());
        for (const auto& photo : bibliotheque.photos()) {
            EXPECT_EQ(photo->modelContext(), &contexte());
            if (photo->fileName() == QLatin1String("b")) {
                EXPECT_EQ(photo->titre(), c.titreDeB);
            }
        }
        EXPECT_FALSE(bibliotheque.abimee());
    }
}

// New photos merged into the list at the places a stable sort gives them, whether the list is the
// merge's own or shared with a listener that keeps it as it was.
TEST_F(ALibraryList, mergesNewPhotosAtTheirPlacesIntoAListItOwnsOrShares)
{
    const auto a = photo("a", 50), b = photo("b", 40), c = photo("c", 30), d = photo("d", 20);
    const QList<std::shared_ptr<Photo>> liste{a, b, c, d};
    struct Cas {
        const char* quoi;
        QList<std::shared_ptr<Photo>> ajoutees;
        QStringList attendus;
        QList<qsizetype> positions;
    };
    const Cas cas[] = {
        {"first", {photo("n", 60)}, {u"n"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {0}},
        {"last", {photo("n", 10)}, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"n"_s}, {4}},
        {"between, and after equal dates", {photo("n", 45), photo("m", 30)},
            {u"a"_s, u"n"_s, u"b"_s, u"c"_s, u"m"_s, u"d"_s}, {1, 4}},
        {"around", {photo("n", 70), photo("m", 5)}, {u"n"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"m"_s}, {0, 5}},
    };
    for (const Cas& c : cas) {
        for (const bool partagee : {false, true}) {
            QList<std::shared_ptr<Photo>> propre = liste;
            propre.detach();
            const QList<std::shared_ptr<Photo>> gardee = partagee ? propre : QList<std::shared_ptr<Photo>>();
            QList<qsizetype> positions;
            const auto fusionnee = Bibliotheque::fusionnerTriees(std::move(propre), c.ajoutees, &positions);
            EXPECT_EQ(noms(fusionnee), c.attendus) << c.quoi << (partagee ? ", shared" : ", owned");
            EXPECT_EQ(positions, c.positions) << c.quoi << (partagee ? ", shared" : ", owned");
            if (partagee) {
                EXPECT_EQ(noms(gardee), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}))
                    << c.quoi << ": the listener's list";
            }
        }
    }
}

// A list read apart sends its first photos before the whole: the same records as the first rows of
// the whole list, in the same order, even where photos share an import time across the cut; the
// whole comes in the order of one sorted read.
TEST_F(ALibraryList, sendsTheFirstRowsOfAListReadApartBeforeTheWhole)
{
    const qsizetype nombre = Bibliotheque::premieresALire + 150;
    auto& contexte = conteneur->mainContext();
    for (qsizetype i = 0; i < nombre; ++i) {
        // Groups of seven photos imported at once, stored in no order of time.
        const qint64 secondes = ((i * 7919) % nombre) / 7;
        contexte.insert(photo(QByteArray::number(i).constData(), secondes));
    }
    contexte.save();

    Bibliotheque bibliotheque(conteneur, Bibliotheque::Lecture::aPart);
    QList<std::shared_ptr<Photo>> premieres;
    int revisionDesPremieres = 0;
    bool lueAvant = true;
    QObject::connect(&bibliotheque, &Bibliotheque::premieresLues, [&] {
        premieres = bibliotheque.premieres();
        revisionDesPremieres = bibliotheque.revision();
        lueAvant = bibliotheque.estLue();
    });
    const QDeadlineTimer limite(60'000);
    while (!bibliotheque.estLue() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(bibliotheque.estLue());
    ASSERT_EQ(premieres.size(), Bibliotheque::premieresALire);
    EXPECT_FALSE(lueAvant);
    const auto toutes = bibliotheque.photos();
    ASSERT_EQ(toutes.size(), nombre);
    for (qsizetype i = 0; i < premieres.size(); ++i)
        ASSERT_EQ(premieres[i].get(), toutes[i].get()) << "row " << i;
    // The whole list, read in parts side by side, in the order of one sorted fetch.
    const auto uneLecture = contexte.fetch<Photo>(TriDeRecherche{u"importedAt"_s, false});
    ASSERT_EQ(uneLecture.size(), nombre);
    for (qsizetype i = 0; i < nombre; ++i)
        ASSERT_EQ(uneLecture[i].get(), toutes[i].get()) << "row " << i;
    EXPECT_GT(bibliotheque.revision(), revisionDesPremieres);
    EXPECT_TRUE(bibliotheque.premieres().isEmpty());
}

// A preparation made by parts runs over each half of a list read apart on the thread that read it,
// the two on two threads, each half in the list's order; its parts are then made one over the whole
// list in its order. A preparation of the whole list still gets the whole list.
TEST_F(ALibraryList, makesAPreparationByPartsOverEachHalfOnItsReaderThenMakesThemOne)
{
    const qsizetype nombre = Bibliotheque::premieresALire + 150;
    auto& contexte = conteneur->mainContext();
    for (qsizetype i = 0; i < nombre; ++i)
        contexte.insert(photo(QByteArray::number(i).constData(), ((i * 7919) % nombre) / 7));
    contexte.save();

    struct Partie {
        QStringList noms;
        Qt::HANDLE fil;
    };
    struct Reunie {
        QList<Partie> parties;
        QStringList noms;
        Qt::HANDLE fil;
    };
    Bibliotheque bibliotheque(conteneur, Bibliotheque::Lecture::aPart);
    const int parParties = bibliotheque.ajouterUnePreparation(
        [](const QList<std::shared_ptr<Photo>>& photos) -> std::shared_ptr<void> {
            return std::make_shared<Partie>(Partie{noms(photos), QThread::currentThreadId()});
        },
        [](QList<std::shared_ptr<void>> parties, const QList<std::shared_ptr<Photo>>& photos) -> std::shared_ptr<void> {
            auto reunie = std::make_shared<Reunie>(Reunie{{}, noms(photos), QThread::currentThreadId()});
            for (const auto& partie : parties)
                reunie->parties.push_back(*std::static_pointer_cast<Partie>(partie));
            return reunie;
        });
    const int entiere = bibliotheque.ajouterUnePreparation(
        [](const QList<std::shared_ptr<Photo>>& photos) -> std::shared_ptr<void> {
            return std::make_shared<QStringList>(noms(photos));
        });
    QList<std::pair<int, std::shared_ptr<void>>> preparations;
    QObject::connect(&bibliotheque, &Bibliotheque::listeChangee, [&](const ChangementDeListe& changement) {
        if (changement.remplacee)
            preparations = changement.preparations;
    });
    const QDeadlineTimer limite(60'000);
    while (!bibliotheque.estLue() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(bibliotheque.estLue());
    const QStringList toutes = noms(bibliotheque.photos());
    ASSERT_EQ(toutes.size(), nombre);
    const auto valeur = [&](int cle) {
        for (const auto& [sa, preparee] : std::as_const(preparations))
            if (sa == cle)
                return preparee;
        return std::shared_ptr<void>();
    };
    ASSERT_NE(valeur(entiere), nullptr);
    EXPECT_EQ(*std::static_pointer_cast<QStringList>(valeur(entiere)), toutes);
    ASSERT_NE(valeur(parParties), nullptr);
    const auto& reunie = *std::static_pointer_cast<Reunie>(valeur(parParties));
    EXPECT_EQ(reunie.noms, toutes);
    EXPECT_NE(reunie.fil, QThread::currentThreadId());
    ASSERT_EQ(reunie.parties.size(), 2);
    EXPECT_NE(reunie.parties[0].fil, reunie.parties[1].fil) << "the halves were prepared on one thread";
    QStringList ensemble;
    for (const Partie& partie : reunie.parties) {
        EXPECT_NE(partie.fil, QThread::currentThreadId());
        EXPECT_GT(partie.noms.size(), nombre / 3);
        // In the whole list's order.
        qsizetype place = -1;
        for (const QString& nom : partie.noms) {
            const qsizetype suivante = toutes.indexOf(nom, place + 1);
            ASSERT_GT(suivante, place) << nom.toStdString() << " out of the list's order";
            place = suivante;
        }
        ensemble += partie.noms;
    }
    ensemble.sort();
    QStringList attendus = toutes;
    attendus.sort();
    EXPECT_EQ(ensemble, attendus) << "the parts are not the list, each photo once";
}

// The user waits for the list read apart: its readers run a little below the main thread, not at the
// priority of background work, which another program's busy thread would starve.
TEST_F(ALibraryList, readsApartBelowTheMainThreadButAboveBackgroundWork)
{
    const qsizetype nombre = Bibliotheque::premieresALire + 150;
    auto& contexte = conteneur->mainContext();
    for (qsizetype i = 0; i < nombre; ++i)
        contexte.insert(photo(QByteArray::number(i).constData(), i));
    contexte.save();

    const int principal = getpriority(PRIO_PROCESS, 0);
    Bibliotheque bibliotheque(conteneur, Bibliotheque::Lecture::aPart);
    // Each half on its reader, and the whole list on the first.
    bibliotheque.ajouterUnePreparation(
        [](const QList<std::shared_ptr<Photo>>&) -> std::shared_ptr<void> {
            return std::make_shared<int>(getpriority(PRIO_PROCESS, 0));
        },
        [](QList<std::shared_ptr<void>> parties, const QList<std::shared_ptr<Photo>>&) -> std::shared_ptr<void> {
            auto gentillesses = std::make_shared<QList<int>>();
            for (const auto& partie : parties)
                gentillesses->append(*std::static_pointer_cast<int>(partie));
            gentillesses->append(getpriority(PRIO_PROCESS, 0));
            return gentillesses;
        });
    QList<int> gentillesses;
    QObject::connect(&bibliotheque, &Bibliotheque::listeChangee, [&](const ChangementDeListe& changement) {
        if (changement.remplacee && !changement.preparations.isEmpty())
            gentillesses = *std::static_pointer_cast<QList<int>>(changement.preparations.front().second);
    });
    const QDeadlineTimer limite(60'000);
    while (!bibliotheque.estLue() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(bibliotheque.estLue());
    const int attendue = std::max(principal, PrioriteDuFil::resultatAttendu.valeur);
    EXPECT_EQ(gentillesses, QList<int>({attendue, attendue, attendue}));
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), principal) << "the main thread was changed";
}

// A list long enough for its upkeep, shared with a listener: new photos and deleted ones come in
// right whether the copy made ahead on quiet turns is whole, under way or not begun, and the
// listener's list stays as it was.
TEST_F(ALibraryList, takesSavesInWhateverItsUpkeepHasMadeAhead)
{
    const qsizetype nombre = 2 * EntretienDeLaListe::tranche + 100;
    auto& contexte = conteneur->mainContext();
    for (qsizetype i = 0; i < nombre; ++i)
        contexte.insert(photo(QByteArray::number(i).constData(), i));
    contexte.save();
    Bibliotheque bibliotheque(conteneur);
    int numero = 0;
    for (const int tours : {0, 1, 100}) {
        for (const bool retrait : {false, true}) {
            const auto ecouteur = bibliotheque.photos();
            for (int i = 0; i < tours; ++i)
                QCoreApplication::processEvents();
            const QStringList avant = noms(ecouteur);
            QStringList attendus = avant;
            const QString nom = u"n"_s + QString::number(++numero);
            enFond([&](ModelContext& fond) {
                if (retrait) {
                    for (const auto& p : fond.fetch<Photo>())
                        if (p->fileName() == avant[5])
                            fond.remove(p);
                    attendus.removeAt(5);
                }
                fond.insert(photo(nom.toUtf8().constData(), nombre + numero));
                fond.save();
            });
            attendus.prepend(nom);
            EXPECT_EQ(noms(bibliotheque.photos()), attendus)
                << tours << " turns, " << (retrait ? "with" : "no") << " removal";
            EXPECT_EQ(noms(ecouteur), avant) << tours << " turns";
        }
    }
}

// Photos taken out ahead of the background saves that delete them: the list loses them at once, a
// save that deletes only those changes nothing more, a save that deletes another photo takes it
// out, a reload meanwhile shows again those not deleted yet until their save takes them out, and
// the end puts back in their places those the store kept (a failed save).
TEST_F(ALibraryList, takesPhotosOutAheadOfTheirDeletionAndPutsBackThoseTheStoreKept)
{
    struct Cas {
        const char* nom;
        QString supprimees; // by the background save
        bool rechargee;     // the list read again before that save
        QString apresLaSauvegarde;
        QString aLaFin;
        bool aLEnvers = false; // the photos given in the reverse of the list's order
    };
    const Cas cas[] = {
        {"all deleted", u"bce"_s, false, u"fda"_s, u"fda"_s},
        {"one left by a failed save", u"bc"_s, false, u"fda"_s, u"feda"_s},
        {"another photo deleted too", u"bcea"_s, false, u"fd"_s, u"fd"_s},
        {"read again before the save", u"bc"_s, true, u"feda"_s, u"feda"_s},
        {"given in another order than the list's", u"bc"_s, false, u"fda"_s, u"feda"_s, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& principal = conteneur->mainContext();
        for (const auto& p : principal.fetch<Photo>())
            principal.remove(p);
        principal.save();
        enregistrer({photo("a", 100), photo("b", 200), photo("c", 300), photo("d", 400), photo("e", 500), photo("f", 600)});
        Bibliotheque bibliotheque(conteneur);
        const auto liste = [&] { return noms(bibliotheque.photos()).join(QString()); };
        QList<std::shared_ptr<Photo>> partantes;
        for (const auto& p : bibliotheque.photos())
            if (QStringLiteral("bce").contains(p->fileName()))
                partantes.push_back(p);
        if (c.aLEnvers)
            std::reverse(partantes.begin(), partantes.end());
        QList<ChangementDeListe> changements;
        QObject::connect(
            &bibliotheque, &Bibliotheque::listeChangee, [&](const ChangementDeListe& x) { changements.push_back(x); });

        bool suivi = false;
        bibliotheque.retirerDAvance(partantes, [&suivi] { suivi = true; });
        EXPECT_TRUE(suivi);
        EXPECT_EQ(liste(), u"fda"_s);
        ASSERT_EQ(changements.size(), 1);
        EXPECT_EQ(changements.takeFirst().retirees, (QList<qsizetype>{1, 3, 4}));

        if (c.rechargee) {
            enFond([&](ModelContext& fond) { conteneur->toutInvalider(&fond); });
            EXPECT_EQ(liste(), u"fedcba"_s);
        }
        enFond([&](ModelContext& fond) {
            for (const auto& p : fond.fetch<Photo>())
                if (c.supprimees.contains(p->fileName()))
                    fond.remove(p);
            fond.save();
        });
        EXPECT_EQ(liste(), c.apresLaSauvegarde);
        if (!c.rechargee && c.supprimees.size() == 3) {
            EXPECT_TRUE(changements.isEmpty()) << "the save deletes only photos out of the list already";
        }
        bibliotheque.rendreLesPartantes();
        EXPECT_EQ(liste(), c.aLaFin);
    }
}
