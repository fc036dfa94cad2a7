// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/ModeleDesPhotos.h"
#include "Library/NomsDesPhotos.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace {

// The failures the model tester reports (as warnings of its own category).
class EchecsDuTesteur {
public:
    // Installing returns the handler in place until now; the destructor puts it back, so the
    // capture lasts as long as this object. Copying is ruled out because a second destructor would
    // put it back again.
    EchecsDuTesteur() { precedent = qInstallMessageHandler(&EchecsDuTesteur::recevoir); }
    ~EchecsDuTesteur() { qInstallMessageHandler(precedent); }
    EchecsDuTesteur(const EchecsDuTesteur&) = delete;
    EchecsDuTesteur& operator=(const EchecsDuTesteur&) = delete;

    static QStringList lire()
    {
        // Messages can come from any thread that logs, so reading and adding share one lock; the
        // caller gets a copy.
        std::lock_guard garde(verrou);
        return messages;
    }

private:
    // Qt takes a plain function here, with no object to go with it, which is why the list and its
    // lock are static.
    static void recevoir(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(contexte.category, "qt.modeltest") == 0) {
            std::lock_guard garde(verrou);
            messages.push_back(message);
        }
    }
    static inline std::mutex verrou;
    static inline QStringList messages;
    QtMessageHandler precedent = nullptr;
};

struct APhotoListModel : ::testing::Test {
    QTemporaryDir dossier;
    // Built from the folder's path, so it has to be declared after the folder.
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.path() + QStringLiteral("/default.store")));

    static std::shared_ptr<Photo> photo(const QString& nom, qint64 secondes)
    {
        auto p = std::make_shared<Photo>(nom, QString(), QString());
        p->setImportedAt(QDateTime::fromSecsSinceEpoch(secondes, Qt::UTC));
        return p;
    }
    void remplir(int nombre)
    {
        // Ten seconds apart, the highest number being the newest. The library lists the newest
        // first, so with 10 photos row 0 is p9 and row 7 is p2.
        for (int i = 0; i < nombre; ++i)
            conteneur->mainContext().insert(photo(QStringLiteral("p%1").arg(i), 1000 + 10 * i));
        conteneur->mainContext().save();
    }
    static QStringList lignes(const ModeleDesPhotos& modele)
    {
        QStringList n;
        for (int i = 0; i < modele.rowCount(); ++i)
            n.push_back(modele.data(modele.index(i)).toString());
        return n;
    }
};

} // namespace

TEST_F(APhotoListModel, staysConsistentWhileABackgroundContextInsertsChangesAndRemovesPhotos)
{
    remplir(30);
    Bibliotheque bibliotheque(conteneur);
    ModeleDesPhotos modele(bibliotheque);
    // Set up before the tester, so that failures found while the tester is being built are caught
    // too, and destroyed after it.
    EchecsDuTesteur echecs;
    QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
    int remises = 0, insertions = 0, retraits = 0;
    QObject::connect(&modele, &QAbstractItemModel::modelReset, [&] { ++remises; });
    QObject::connect(&modele, &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    QObject::connect(&modele, &QAbstractItemModel::rowsRemoved, [&] { ++retraits; });

    // The worker saves while the main thread keeps turning its loop.
    std::atomic<bool> fini{false};
    std::thread travailleur([&] {
        // The worker works through a context of its own; its changes reach the main thread's
        // library only by being saved.
        auto fond = conteneur->nouveauContexte();
        for (int tour = 0; tour < 12; ++tour) {
            // Read before the insertions, so the edits and removals of this turn touch only photos
            // that were already saved.
            auto photos = fond->fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), true});
            // Inserted around the existing dates, so that rows land at the top, the bottom and inside.
            for (int k = 0; k < 3; ++k)
                fond->insert(photo(QStringLiteral("n%1-%2").arg(tour).arg(k), 995 + 170 * k + tour));
            for (qsizetype i = tour % 3; i < photos.size(); i += 7)
                photos[i]->setTitre(QStringLiteral("tour %1").arg(tour));
            // The two positions differ by 6 * tour + 3, which is never a multiple of the 30 + tour
            // photos read, so each turn removes two different ones. The final row count relies on
            // this.
            fond->remove(photos[(tour * 5) % photos.size()]);
            fond->remove(photos[(tour * 11 + 3) % photos.size()]);
            fond->save();
        }
        fini = true;
    });
    // Turning the loop here lets saves be taken in while the worker is already making the next
    // ones.
    while (!fini)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    travailleur.join();
    // The last save may have been announced after the loop above ended, so a few more turns
    // deliver it.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    EXPECT_TRUE(echecs.lire().isEmpty()) << echecs.lire().join(QLatin1Char('\n')).toStdString();
    // Changes must arrive as single rows coming and going; a reset would give the right rows too,
    // but views would lose their selection and position.
    EXPECT_EQ(remises, 0);
    EXPECT_GT(insertions, 0);
    EXPECT_GT(retraits, 0);
    EXPECT_EQ(lignes(modele), nomsDesPhotos(bibliotheque.photos()));
    // What the store holds, read afresh in the library's order.
    auto lecteur = conteneur->nouveauContexte();
    EXPECT_EQ(
        lignes(modele), nomsDesPhotos(lecteur->fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), false})));
    // 30 at the start, 36 inserted and 24 removed over the 12 turns: 42 rows.
    EXPECT_EQ(modele.rowCount(), 30 + 12 * 3 - 12 * 2);
}

TEST_F(APhotoListModel, marksTheRowsOfPhotosChangedByEditsAndBackgroundSaves)
{
    remplir(10);
    Bibliotheque bibliotheque(conteneur);
    ModeleDesPhotos modele(bibliotheque);
    QList<std::pair<int, int>> plages;
    QObject::connect(&modele, &QAbstractItemModel::dataChanged, [&](const QModelIndex& debut, const QModelIndex& fin) {
        plages.push_back({debut.row(), fin.row()});
    });

    // Two edits on the main thread, then a background save.
    modele.photo(2)->setTitre(QStringLiteral("un"));
    modele.photo(3)->setCity(QStringLiteral("Brest"));
    // The worker finds the photo by identifier in its own context, as the object here belongs to
    // the main one.
    const QUuid septieme = modele.photo(7)->identifier();
    std::async(std::launch::async, [&] {
        auto fond = conteneur->nouveauContexte();
        fond->fetch<Photo>(QSet<QUuid>{septieme}).value(0)->setTitre(QStringLiteral("fond"));
        fond->save();
    }).get();
    // Changes are not marked at once but on a later turn of the loop, which lets neighbouring rows
    // be gathered.
    EXPECT_TRUE(plages.isEmpty());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Rows 2 and 3 touch and share one range; row 7 stands apart and gets its own.
    EXPECT_EQ(plages, (QList<std::pair<int, int>>{{2, 3}, {7, 7}}));
    EXPECT_EQ(modele.photo(7)->titre(), QStringLiteral("fond"));
    EXPECT_EQ(modele.photo(10), nullptr);
}

TEST_F(APhotoListModel, followsASaveMadeByAListenerOfTheLibraryThatHeardFirst)
{
    remplir(5);
    Bibliotheque bibliotheque(conteneur);
    // Connected before the model: as the list grows, it removes the oldest photo and saves.
    bool fait = false;
    QObject::connect(&bibliotheque, &Bibliotheque::listeChangee, [&] {
        // The save below announces the list again and so calls this closure a second time; the
        // exchange lets only the first call through.
        if (std::exchange(fait, true))
            return;
        conteneur->mainContext().remove(bibliotheque.photos().last());
        conteneur->mainContext().save();
    });
    // Created after the listener above is connected, so the model hears of the insertion only once
    // that listener has already saved the removal.
    ModeleDesPhotos modele(bibliotheque);
    EchecsDuTesteur echecs;
    QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
    // What a listener after the model sees of each change.
    QList<QStringList> vues;
    QObject::connect(&bibliotheque, &Bibliotheque::listeChangee, [&] { vues.push_back(lignes(modele)); });

    conteneur->mainContext().insert(photo(QStringLiteral("nouvelle"), 5000));
    conteneur->mainContext().save();

    EXPECT_TRUE(echecs.lire().isEmpty()) << echecs.lire().join(QLatin1Char('\n')).toStdString();
    const QStringList anciennes{QStringLiteral("p4"), QStringLiteral("p3"), QStringLiteral("p2"), QStringLiteral("p1")};
    // Two separate steps: first the new photo with p0 still there, then p0 gone. The model must
    // not jump to the final list at the first one, or its rows would not match the change being
    // announced.
    EXPECT_EQ(vues,
        (QList<QStringList>{QStringList{QStringLiteral("nouvelle")} + anciennes + QStringList{QStringLiteral("p0")},
            QStringList{QStringLiteral("nouvelle")} + anciennes}));
    EXPECT_EQ(lignes(modele), nomsDesPhotos(bibliotheque.photos()));
}

TEST_F(APhotoListModel, marksTheRowWhereAChangedPhotoIsNowAfterRowsCameBeforeIt)
{
    remplir(10);
    Bibliotheque bibliotheque(conteneur);
    ModeleDesPhotos modele(bibliotheque);
    QList<std::pair<int, int>> plages;
    QObject::connect(&modele, &QAbstractItemModel::dataChanged, [&](const QModelIndex& debut, const QModelIndex& fin) {
        plages.push_back({debut.row(), fin.row()});
    });
    const QUuid suivie = modele.photo(7)->identifier();
    const auto enregistrerEnFond = [&](int tour) {
        // Waiting for the result makes each save complete before the loop turns, so every round
        // gives one change to mark.
        std::async(std::launch::async, [&] {
            auto fond = conteneur->nouveauContexte();
            fond->fetch<Photo>(QSet<QUuid>{suivie}).value(0)->setTitre(QStringLiteral("tour %1").arg(tour));
            // The newest photo goes first in the list, the others one row further down.
            if (tour > 0)
                fond->insert(photo(QStringLiteral("nouvelle %1").arg(tour), 5000 + tour));
            fond->save();
        }).get();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };

    enregistrerEnFond(0);
    enregistrerEnFond(1);
    enregistrerEnFond(2);
    // The first round inserts nothing and marks row 7. Each later one puts a newer photo on top,
    // so the same photo is marked at 8 and then 9, its row after the insertion and not before.
    EXPECT_EQ(plages, (QList<std::pair<int, int>>{{7, 7}, {8, 8}, {9, 9}}));
    EXPECT_EQ(modele.photo(9)->identifier(), suivie);
}
