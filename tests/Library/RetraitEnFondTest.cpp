// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/RetraitEnFond.h"

#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/EnregistrementAvantDeSortir.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"
#include "support/ValeursInhabituelles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

// A library of more photos than a removal writes on the main thread, each with a value of every
// kind in every property, on disk.
struct ARemovalInTheBackground : ::testing::Test, BibliothequeTemporaire {
    static constexpr int nombre = int(RetraitEnFond::seuil) + 600;
    static constexpr int gardees = 7;
    QList<QUuid> ids;
    QList<QList<QVariant>> valeurs;

    void SetUp() override
    {
        const auto& proprietes = Photo::entite().proprietes;
        QList<QVariant> modele;
        for (int i = 0; i < proprietes.size(); ++i)
            modele.push_back(valeurInhabituelle(proprietes[i], i));
        for (int n = 0; n < nombre + gardees; ++n) {
            auto photo = std::make_shared<Photo>(QString(), QString(), QString());
            for (int i = 0; i < proprietes.size(); ++i)
                photo->setValeur(i, modele[i]);
            photo->setIdentifier(QUuid::createUuid());
            photo->setTitre(QStringLiteral("Photo %1").arg(n));
            photo->setTagsFR({QStringLiteral("port"), QStringLiteral("n%1").arg(n)});
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + n, Qt::UTC));
            contexte().insert(photo);
            if (n < nombre)
                ids.push_back(photo->identifier());
            QList<QVariant> siennes;
            for (int i = 0; i < proprietes.size(); ++i)
                siennes.push_back(photo->valeur(i));
            valeurs.push_back(siennes);
        }
        contexte().save();
    }

    // The photos the store holds, read by a connection of their own.
    qsizetype dansLeMagasin() const { return conteneur->nouveauContexte()->fetchCount<Photo>(); }

    // Turns the loop until the queued batch works have ended (a minute at most).
    static bool attendreLesTravaux()
    {
        const QDeadlineTimer limite(60'000);
        while (!FileDesLots::estVide() && !limite.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
        return FileDesLots::estVide();
    }

    // Every photo of the library is stored with every value it had at the start.
    void verifierToutesLesValeurs() const
    {
        auto autre = conteneur->nouveauContexte();
        const auto photos = autre->fetch<Photo>();
        ASSERT_EQ(photos.size(), nombre + gardees);
        QHash<QUuid, qsizetype> rang;
        for (qsizetype n = 0; n < valeurs.size(); ++n)
            rang.insert(valeurs[n][0].toUuid(), n);
        const auto& proprietes = Photo::entite().proprietes;
        for (const auto& photo : photos) {
            const auto attendues = valeurs.value(rang.value(photo->identifier(), -1));
            ASSERT_EQ(attendues.size(), proprietes.size()) << photo->identifier().toString().toStdString();
            for (int i = 0; i < proprietes.size(); ++i)
                EXPECT_EQ(photo->valeur(i), attendues[i]) << proprietes[i].nom.toStdString();
        }
    }
};

} // namespace

TEST_F(ARemovalInTheBackground, removesEveryPhotoOffTheMainThreadAndItsUndoPutsBackEveryValue)
{
    ASSERT_EQ(valeurs[0][0].toUuid(), ids[0]) << "the identifier is the first stored property";
    Bibliotheque liste(conteneur);
    ASSERT_EQ(liste.photos().size(), nombre + gardees);

    const auto retrait = RetraitEnFond::retirer(contexte(), ids);
    // Nothing is written in the call: the work runs on later turns.
    EXPECT_EQ(dansLeMagasin(), nombre + gardees);
    EXPECT_FALSE(contexte().hasChanges());
    ASSERT_TRUE(attendreLesTravaux());
    EXPECT_EQ(dansLeMagasin(), gardees);
    EXPECT_EQ(liste.photos().size(), gardees) << "the list takes the saves of the actor in";
    EXPECT_EQ(retrait->copies().size(), nombre);

    retrait->remettre(contexte());
    ASSERT_TRUE(attendreLesTravaux());
    EXPECT_EQ(liste.photos().size(), nombre + gardees);
    verifierToutesLesValeurs();

    // Redo, then undo again: the same values.
    retrait->refaire(contexte());
    ASSERT_TRUE(attendreLesTravaux());
    EXPECT_EQ(dansLeMagasin(), gardees);
    retrait->remettre(contexte());
    ASSERT_TRUE(attendreLesTravaux());
    verifierToutesLesValeurs();
    // The list is in import order, most recent first, as a fresh read gives it.
    const auto photos = liste.photos();
    ASSERT_EQ(photos.size(), nombre + gardees);
    for (qsizetype i = 1; i < photos.size(); ++i)
        ASSERT_GE(photos[i - 1]->importedAt(), photos[i]->importedAt()) << i;
}

TEST_F(ARemovalInTheBackground, isWrittenWholeByAQuitAndItsUndoQueuedBehindItFollows)
{
    // Queued one after the other before any has run; each quit comes with the works still queued.
    struct Cas {
        const char* nom;
        int tours; // turns of the loop before the quit
    };
    for (const Cas& cas : {Cas{"at once", 0}, Cas{"after a turn", 1}, Cas{"after a few turns", 5}}) {
        SCOPED_TRACE(cas.nom);
        const auto retrait = RetraitEnFond::retirer(contexte(), ids);
        for (int i = 0; i < cas.tours; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        EXPECT_EQ(enregistrerAvantDeSortir(contexte()), std::nullopt);
        EXPECT_TRUE(FileDesLots::estVide());
        EXPECT_EQ(dansLeMagasin(), gardees);

        // The undo asked before the removal has run comes after it.
        const auto autre = RetraitEnFond::retirer(contexte(), ids);
        autre->remettre(contexte());
        for (int i = 0; i < cas.tours; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(enregistrerAvantDeSortir(contexte()), std::nullopt);
        // Nothing was left to remove: its copies are empty, and its undo puts back none.
        EXPECT_EQ(dansLeMagasin(), gardees);
        retrait->remettre(contexte());
        EXPECT_EQ(enregistrerAvantDeSortir(contexte()), std::nullopt);
        EXPECT_EQ(dansLeMagasin(), nombre + gardees);
        QCoreApplication::processEvents();
    }
    verifierToutesLesValeurs();
}

TEST_F(ARemovalInTheBackground, undoRefusedPartWayKeepsWhatCameBackWholeAndTheRestOutThenRedoAndUndoStillWork)
{
    Bibliotheque liste(conteneur);
    const auto retrait = RetraitEnFond::retirer(contexte(), ids);
    ASSERT_TRUE(attendreLesTravaux());
    ASSERT_EQ(liste.photos().size(), gardees);

    // The store takes a thousand photos back, then refuses the next save. The library's own writes
    // (its checkpoints) may hold the file a moment: this connection waits for them.
    sqlite3* magasin = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(chemin).constData(), &magasin), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> fermeture(magasin, sqlite3_close);
    sqlite3_busy_timeout(magasin, 60'000);
    const QByteArray refus = QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON ZPHOTO WHEN (SELECT COUNT(*) FROM"
                                            " ZPHOTO) >= %1 BEGIN SELECT RAISE(ABORT, 'disque plein'); END;")
                                 .arg(gardees + 1'000)
                                 .toUtf8();
    ASSERT_EQ(sqlite3_exec(magasin, refus.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    const int echecsAvant = Enregistrement::shared().echecsDeSuite();
    qsizetype remises = -1;
    retrait->remettre(contexte(), [&](qsizetype n) { remises = n; });
    ASSERT_TRUE(attendreLesTravaux());
    EXPECT_EQ(remises, 0) << "a failed work tells none";
    EXPECT_GT(Enregistrement::shared().echecsDeSuite(), echecsAvant) << "the refusal is reported";
    EXPECT_TRUE(Enregistrement::shared().derniereErreur().value_or(QString()).contains(QStringLiteral("disque plein")));
    EXPECT_EQ(dansLeMagasin(), gardees + 1'000);
    // The list shows the photos of the save that went, each with every value, and none of the others.
    ASSERT_EQ(liste.photos().size(), gardees + 1'000);
    QHash<QUuid, qsizetype> rang;
    for (qsizetype n = 0; n < valeurs.size(); ++n)
        rang.insert(valeurs[n][0].toUuid(), n);
    const auto& proprietes = Photo::entite().proprietes;
    for (const auto& photo : liste.photos()) {
        ASSERT_EQ(photo->modelContext(), &contexte());
        const auto attendues = valeurs.value(rang.value(photo->identifier(), -1));
        ASSERT_EQ(attendues.size(), proprietes.size());
        for (int i = 0; i < proprietes.size(); ++i)
            ASSERT_EQ(photo->valeur(i), attendues[i]) << proprietes[i].nom.toStdString();
    }
    // The redo takes out the photos that came back, ahead of its saves; the undo then puts back all.
    ASSERT_EQ(sqlite3_exec(magasin, "DROP TRIGGER refus", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(retrait->remises(contexte()).size(), 1'000);
    retrait->refaire(contexte());
    ASSERT_TRUE(attendreLesTravaux());
    EXPECT_EQ(dansLeMagasin(), gardees);
    EXPECT_EQ(liste.photos().size(), gardees);
    retrait->remettre(contexte());
    ASSERT_TRUE(attendreLesTravaux());
    EXPECT_EQ(liste.photos().size(), nombre + gardees);
    verifierToutesLesValeurs();
}
