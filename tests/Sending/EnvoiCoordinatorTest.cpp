// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/EnvoiCoordinator.h"

#include "DestinationScriptee.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/CheminsDistants.h"
#include "Sending/CoffreEnMemoire.h"
#include "Sending/DepuisErreur.h"
#include "Sending/FichiersDEnvoi.h"
#include "Sending/ServeursDEnvoi.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/HorlogeFactice.h"
#include "support/ImagesDeTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Cas = ElementDEnvoi::Etat::Cas;

namespace {

// Built on the first call and kept for the whole run, so the photos made by the fixture start from
// the same bytes. What tells two sent copies apart is then the metadata written into them.
const QByteArray& jpeg()
{
    static const QByteArray octets = ImagesDeTest::image(u"jpg"_s);
    return octets;
}

// Reads the whole file. One that cannot be opened gives the marker "<absent>" rather than empty
// bytes, so a vanished file never compares equal to an empty one.
QByteArray contenu(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// Keeps just the state of each item, in batch order, so a test can compare a whole batch with one
// expected list.
QList<Cas> casDe(const QList<ElementDEnvoi>& elements)
{
    QList<Cas> cas;
    for (const ElementDEnvoi& e : elements)
        cas.append(e.etat.cas());
    return cas;
}

// A library in memory whose photo files lie in a temporary folder, a server list with an
// in-memory vault, a clock the test moves, and a registry whose four protocols reach one
// scripted server.
class ASendQueue : public ::testing::Test {
protected:
    // Declared first, hence destroyed last: the settings file and the photo files lie inside it,
    // and the members below take paths from it while they are being built.
    QTemporaryDir racine;
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    // Writes to a file of the temporary folder, so a test neither reads nor changes the settings
    // of the person running it.
    UserDefaults defauts{racine.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    // Title and caption are the fields to write, but photo() sets just the title, which is what
    // the tests look for in the copies.
    JeuDeChamps jeu{u"envoi"_s, {ChampXMP::titre, ChampXMP::legende}, LangueEcrite::anglais, u"/"_s};
    CoffreEnMemoire coffre;
    // Holds on to the defaults and the vault given here, so both must be declared above it.
    ServeursDEnvoi serveurs{defauts, coffre};
    // Time stands still unless a test calls avancer(), which makes waits of several seconds cost
    // next to nothing and lets them be compared exactly.
    HorlogeFactice horloge;
    // Shared with the destinations made through the registry. Tests reset it by assigning to the
    // object, not by replacing the pointer, so the factories registered in SetUp keep reaching the
    // server the test inspects.
    std::shared_ptr<ServeurScripte> distant = std::make_shared<ServeurScripte>();
    RegistreDeDestinations registre;
    // Declared last, so it goes first at teardown, before the registry, the servers and the clock
    // it was built on. A shared pointer lets one test drop it early and check that nothing else
    // holds it.
    std::shared_ptr<EnvoiCoordinator> envoi = std::make_shared<EnvoiCoordinator>(registre, serveurs, horloge);

    void SetUp() override
    {
        // The server stamps its uploads with this clock. Assigning a fresh ServeurScripte clears
        // the pointer too, hence the same line after each reset in the tests.
        distant->horloge = &horloge;
        for (const ProtocoleDEnvoi protocole : tousLesCas<ProtocoleDEnvoi>())
            registre.enregistrer(protocole, DestinationScriptee::fabrique(distant));
    }

    // A server the coordinator accepts as it is. The fingerprint matters for SFTP: with it
    // cleared, start() refuses the batch, as a later test checks.
    static ServeurDEnvoi serveur(ProtocoleDEnvoi protocole = ProtocoleDEnvoi::sftp)
    {
        ServeurDEnvoi s;
        s.nom = u"Agence"_s;
        s.protocole = protocole;
        s.adresse = u"depot.example"_s;
        // The remote paths expected throughout the tests start with this folder.
        s.cheminDistant = u"/photos"_s;
        s.empreinteDeLHote = u"SHA256:connue"_s;
        return s;
    }

    // A photo of the library, its file written in `dossier` unless `surLeDisque` is false.
    std::shared_ptr<Photo> photo(const QString& nom, const QString& dossier = u"originaux"_s,
        const QString& statut = u"pret"_s, bool surLeDisque = true)
    {
        // The folder is part of the path, so two photos of one name can stand side by side when
        // given different folders.
        const QString chemin = racine.filePath(dossier + u"/"_s + nom);
        auto p = std::make_shared<Photo>(nom, chemin, QFileInfo(nom).suffix());
        p->setTitre(u"Titre de "_s + nom);
        p->setStatusRaw(statut);
        // When skipped, the photo is in the library with a path that leads nowhere, which is how a
        // missing original is staged.
        if (surLeDisque) {
            QDir().mkpath(QFileInfo(chemin).absolutePath());
            QFile fichier(chemin);
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
            // that returns a photo does not allow.
            EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(jpeg());
        }
        // Saved at once, so that a later hasChanges() speaks of what the batch did and not of this
        // insertion.
        conteneur->mainContext().insert(p);
        conteneur->mainContext().save();
        return p;
    }

    // Names run from p0.jpg upwards and start again at each call. A second call in one test
    // rewrites the same files but inserts new photos with their own identifiers.
    QList<std::shared_ptr<Photo>> photos(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < nombre; ++i)
            liste.append(photo(u"p%1.jpg"_s.arg(i)));
        return liste;
    }

    // Turns the main loop and moves the clock until the batch has ended.
    void attendreLaFin()
    {
        attendreQue([this] { return !envoi->isRunning(); });
    }

    // Real time bounds the wait, not a number of turns: the copies are made on a thread that a
    // loaded machine may hold up for long, while each idle turn takes next to no time. What the
    // tests then check must not depend on how far the clock ran meanwhile.
    template <class Condition>
    void attendreQue(Condition condition)
    {
        const QDeadlineTimer limite(60s);
        // The condition is tested before the first turn, so one that already holds returns without
        // running an event or moving the clock.
        while (!condition() && !limite.hasExpired()) {
            // Handles what is pending, for 5 ms at most, and does not wait for more. Work finished
            // on the copying thread gets back to the coordinator through such turns.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Moved after the events, in small steps: a retry due in 2 s comes up after about
            // twenty turns.
            horloge.avancer(100ms);
        }
        // A fatal failure here leaves this helper only; the calling test goes on with its own
        // checks, which may then fail as well.
        ASSERT_TRUE(condition()) << "the batch did not get there";
    }
};

TEST_F(ASendQueue, sendsCopiesCarryingTheMetadataAndMarksReadyPhotosExported)
{
    const auto pret = photo(u"pret.jpg"_s);
    // Same folder, other status: the pair shows that a photo is sent whatever its status, but that
    // just the ready one changes status.
    const auto aTraiter = photo(u"brut.jpg"_s, u"originaux"_s, u"aTraiter"_s);
    // Read before the start, to be compared with the file once the metadata has been written into
    // the copy.
    const QByteArray original = contenu(pret->filePath());

    envoi->start({pret, aTraiter}, serveur(), reglages, jeu);
    EXPECT_TRUE(envoi->isRunning());
    // The counter is static, so it is shared by the coordinators of the process. It must be back
    // at 0 when the batch ends, or it would spoil the tests that follow.
    EXPECT_EQ(EnvoiCoordinator::compteurDEnvois(), 1);
    attendreLaFin();

    EXPECT_EQ(casDe(envoi->elements()), (QList<Cas>{Cas::envoye, Cas::envoye}));
    const QByteArray recu = distant->fichiers.value(u"/photos/pret.jpg"_s);
    // The title can be searched for as plain text because XMP is stored in the image as readable
    // XML.
    EXPECT_TRUE(recu.contains("Titre de pret.jpg")) << "the copy carries the title";
    EXPECT_EQ(contenu(pret->filePath()), original) << "the user's file is untouched";
    EXPECT_TRUE(distant->fichiers.contains(u"/photos/brut.jpg"_s));
    EXPECT_EQ(pret->statusRaw(), u"exporte"_s);
    // Sending does not push a photo through the workflow: one still to be processed stays so.
    EXPECT_EQ(aTraiter->statusRaw(), u"aTraiter"_s);
    EXPECT_TRUE(pret->lastExportedAt().has_value());
    EXPECT_FALSE(conteneur->mainContext().hasChanges()) << "the changes were saved at the end";

    EXPECT_EQ(envoi->termines(), 2);
    EXPECT_EQ(envoi->octetsEnvoyes(), envoi->octetsTotaux());
    // The total is measured on the copies as received, not on the originals, whose size differs
    // once the metadata is in.
    EXPECT_EQ(envoi->octetsTotaux(), recu.size() + distant->fichiers.value(u"/photos/brut.jpg"_s).size());
    EXPECT_DOUBLE_EQ(envoi->avancement(), 1.0);
    ASSERT_TRUE(envoi->dernierBilan().has_value());
    EXPECT_EQ(envoi->dernierBilan()->reussies, 2);
    EXPECT_FALSE(envoi->dernierBilan()->interrompu);
    EXPECT_EQ(EnvoiCoordinator::compteurDEnvois(), 0);
    EXPECT_EQ(distant->deconnexions, distant->connexions);
    EXPECT_TRUE(QDir(dossierDEnvoi()).isEmpty()) << "the work folder is gone";
}

TEST_F(ASendQueue, opensOneConnectionPerWorkerThatFindsWork)
{
    // Hides the file-wide alias of the same name inside this test. Tests that declare such a
    // struct and need the item state spell it ElementDEnvoi::Etat::Cas.
    struct Cas {
        ProtocoleDEnvoi protocole;
        int photos;
        int connexions;
    };
    // Given enough photos, the count expected is that of the protocol: 2 for SFTP and FTP, 3 for
    // WebDAV, 4 for S3. The first row has one photo and must open one connection, although S3 may
    // use four.
    for (const Cas& c : {Cas{ProtocoleDEnvoi::s3, 1, 1}, Cas{ProtocoleDEnvoi::sftp, 5, 2},
             Cas{ProtocoleDEnvoi::ftp, 5, 2}, Cas{ProtocoleDEnvoi::webdav, 5, 3}, Cas{ProtocoleDEnvoi::s3, 6, 4}}) {
        SCOPED_TRACE(rawValue(c.protocole).toStdString() + " " + std::to_string(c.photos));
        *distant = ServeurScripte{};
        distant->horloge = &horloge;
        envoi->start(photos(c.photos), serveur(c.protocole), reglages, jeu);
        // The same coordinator serves each row, and a start during a batch is ignored, so the row
        // must end before the next begins.
        attendreLaFin();
        EXPECT_EQ(distant->connexions, c.connexions);
        EXPECT_EQ(distant->deconnexions, c.connexions);
        EXPECT_EQ(distant->dossiersCrees.size(), c.connexions) << "the folder is made once per connection";
        EXPECT_EQ(envoi->termines(), c.photos);
    }
}

// Uploads that fail and are tried again: when, from which offset, and how the item ends.
TEST_F(ASendQueue, retriesAfterTwoFourAndEightSecondsAndResumesOnlyWhatThisBatchBegan)
{
    struct Cas {
        const char* nom;
        ProtocoleDEnvoi protocole;
        // Bytes let through by each successive upload before it is cut, counted from where that
        // upload began: {1000, 500} leaves 1500 bytes on the server, hence the offsets 0, 1000,
        // 1500. A 0 cuts before any byte.
        QList<qint64> coupures;
        // How many size checks answer wrongly. Four covers the first try and its three retries, so
        // the item can never succeed.
        int taillesFausses;
        QByteArray ancienDistant; // a file of that name on the server before the batch
        QList<qint64> decalages;  // of the upload calls; -1 stands for "where the first cut ended"
        ElementDEnvoi::Etat::Cas fin;
        // Counts the retries, not the uploads: two uploads make 1, four make 3.
        int essais;
        // Size of the chunks that may land out of order; 0 for writes in order. With 1024 and a
        // cut at 3000, two whole chunks are sure, so the upload resumes at 2 x 1024 = 2048 and not
        // at 3000.
        qint64 blocsDansLeDesordre = 0;
    };
    // The rows with an older file guard against trusting the remote size alone: 2000 foreign bytes
    // lie under the provisional name, and a resume at 2000 would join two files. In the FTP row
    // the first upload is cut at 0, the second starts again from 0 and is cut at 1000, and the
    // third may resume at 1000 because those bytes are from this batch.
    const QList<Cas> cas{
        {"an SFTP upload cut after 3000 bytes resumes there", ProtocoleDEnvoi::sftp, {3000}, 0, {}, {0, 3000},
            ElementDEnvoi::Etat::Cas::envoye, 1},
        {"an upload whose writes may land out of order resumes at its last confirmed chunk", ProtocoleDEnvoi::sftp,
            {3000}, 0, {}, {0, 2048}, ElementDEnvoi::Etat::Cas::envoye, 1, 1024},
        {"an FTP upload cut twice resumes twice", ProtocoleDEnvoi::ftp, {1000, 500}, 0, {}, {0, 1000, 1500},
            ElementDEnvoi::Etat::Cas::envoye, 2},
        {"an S3 upload cut restarts from 0", ProtocoleDEnvoi::s3, {3000}, 0, {}, {0, 0},
            ElementDEnvoi::Etat::Cas::envoye, 1},
        {"a WebDAV upload cut restarts from 0", ProtocoleDEnvoi::webdav, {3000}, 0, {}, {0, 0},
            ElementDEnvoi::Etat::Cas::envoye, 1},
        {"an older shorter file is not taken for the start of ours", ProtocoleDEnvoi::sftp, {0}, 0,
            QByteArray(2000, 'x'), {0, 0}, ElementDEnvoi::Etat::Cas::envoye, 1},
        {"a cut FTP upload is not resumed over an older file", ProtocoleDEnvoi::ftp, {0, 1000}, 0,
            QByteArray(2000, 'x'), {0, 0, 1000}, ElementDEnvoi::Etat::Cas::envoye, 2},
        {"a size mismatch is retried from 0 three times, then fails", ProtocoleDEnvoi::sftp, {}, 4, {}, {0, 0, 0, 0},
            ElementDEnvoi::Etat::Cas::echec, 3},
    };
    // The name is computed from the photo's name alone, so a file left by an earlier batch sits
    // exactly where this one will write.
    const QString provisoire = u"/photos/"_s + nomProvisoire(u"a.jpg"_s);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        *distant = ServeurScripte{};
        distant->horloge = &horloge;
        distant->coupures = c.coupures;
        distant->taillesFausses = c.taillesFausses;
        distant->blocsDansLeDesordre = c.blocsDansLeDesordre;
        // Left by an earlier batch, under the photo's name and under the provisional one.
        if (!c.ancienDistant.isEmpty()) {
            distant->fichiers.insert(u"/photos/a.jpg"_s, c.ancienDistant);
            distant->fichiers.insert(provisoire, c.ancienDistant);
        }
        // The row's name serves as the folder, so each row has its own original on disk while the
        // remote name stays a.jpg.
        const auto p = photo(u"a.jpg"_s, QString::fromLatin1(c.nom));

        envoi->start({p}, serveur(c.protocole), reglages, jeu);
        attendreLaFin();

        // Gathered from the server's record of calls, so an upload too many shows as well as a
        // wrong offset.
        QList<qint64> decalages;
        for (const auto& e : distant->envois) {
            decalages.append(e.decalage);
            // Bytes only ever go under the provisional name, but into an object store, where an
            // object appears once whole.
            EXPECT_EQ(e.chemin, c.protocole == ProtocoleDEnvoi::s3 ? u"/photos/a.jpg"_s : provisoire);
        }
        EXPECT_EQ(decalages, c.decalages);
        using Renommage = std::pair<QString, QString>;
        // No rename is expected in two cases: S3 writes straight to the final name, and a failed
        // item never reaches the rename.
        const QList<Renommage> renommages
            = c.protocole == ProtocoleDEnvoi::s3 || c.fin != ElementDEnvoi::Etat::Cas::envoye
            ? QList<Renommage>{}
            : QList<Renommage>{{provisoire, u"/photos/a.jpg"_s}};
        EXPECT_EQ(distant->renommages, renommages) << "renamed once, when whole";
        // Looks at sent items only: none may leave a provisional file beside the finished one.
        EXPECT_FALSE(distant->fichiers.contains(provisoire) && c.fin == ElementDEnvoi::Etat::Cas::envoye);
        ASSERT_EQ(envoi->elements().size(), 1);
        EXPECT_EQ(envoi->elements().first().etat.cas(), c.fin);
        EXPECT_EQ(envoi->elements().first().essais, c.essais);
        // Measured on the test's clock between successive uploads: four uploads fall at t, t+2 s,
        // t+6 s and t+14 s. Three waits are enough, as no row makes more than four uploads.
        const QList<Horloge::Duree> attentes{2s, 4s, 8s};
        for (qsizetype i = 1; i < distant->envois.size(); ++i)
            EXPECT_EQ(distant->envois.at(i).quand - distant->envois.at(i - 1).quand, attentes.at(i - 1));
        if (c.fin == ElementDEnvoi::Etat::Cas::envoye) {
            // Compared with the copy used by the last upload, which would expose a resume that
            // left a gap or doubled some bytes.
            EXPECT_EQ(distant->fichiers.value(u"/photos/a.jpg"_s), distant->envois.last().local)
                << "the server holds the very bytes of the copy";
            EXPECT_EQ(distant->fichiers.value(u"/photos/a.jpg"_s).size(), envoi->elements().first().taille);
            // After a resume the progress ends at exactly the size: bytes sent twice are not
            // counted twice.
            EXPECT_EQ(envoi->elements().first().envoyes, envoi->elements().first().taille);
        } else {
            // The scripted server answers one byte less than it holds, so the expected message
            // needs the size of the copy, known once the batch has run.
            const qint64 taille = envoi->elements().first().taille;
            EXPECT_EQ(
                envoi->elements().first().etat.texte(), ErreurDEnvoi::tailleDifferente(taille, taille - 1).message());
            EXPECT_EQ(envoi->fatalMessage(), std::nullopt) << "a failed file does not stop the batch";
        }
    }
}

// A whole upload whose rename fails: only the rename is tried again; where the older photo is
// gone, the user is told the photo waits under its provisional name; else that file goes.
TEST_F(ASendQueue, retriesAFailedRenameAloneAndSaysWhereThePhotoIs)
{
    const QString final = u"/photos/a.jpg"_s;
    const QString provisoire = u"/photos/"_s + nomProvisoire(u"a.jpg"_s);
    using Refus = ServeurScripte::RenommageRefuse;
    // A network loss, the one error of this table that is tried again. The refusals below end the
    // item at once, with 0 retries.
    const ErreurDEnvoi perdue = ErreurDEnvoi::reseau(u"coupure"_s);
    struct Cas {
        const char* nom;
        // One entry is used up per rename, and once the list is empty renames succeed. An entry
        // holds the error, then whether the older file went before it, then whether the rename was
        // done all the same.
        QList<Refus> refus;
        std::optional<QString> texte; // none: sent
        bool provisoireGarde;
        bool ancienGarde;
        // Retries of the rename: with a first try and three more, four losses in a row exhaust
        // them.
        int essais;
    };
    // When the answer is lost, the outcome is judged by what the server holds: the third row fails
    // four times, yet counts as sent because the last rename took place. In the refused row the
    // server's error names the provisional path, while the text shown must name the final one,
    // which the user knows.
    const QList<Cas> cas{
        {"a rename cut once after the older file went", {{perdue, true}}, std::nullopt, false, false, 1},
        {"a rename done whose answer was lost", {{perdue, false, true}}, std::nullopt, false, false, 1},
        {"a rename done whose answer was lost at the last try", {{perdue}, {perdue}, {perdue}, {perdue, false, true}},
            std::nullopt, false, false, 3},
        {"a rename that never comes after the older file went", {{perdue, true}, {perdue}, {perdue}, {perdue}},
            ErreurDEnvoi::sousUnNomProvisoire(final, provisoire).message(), true, false, 3},
        {"a refused rename with the older file kept", {{ErreurDEnvoi::accesRefuse(provisoire)}},
            ErreurDEnvoi::accesRefuse(final).message(), false, true, 0},
        {"a replace refused by a server that replaces in one step",
            {{ErreurDEnvoi::remplacementRefuse(final, u"Permission denied"_s)}},
            ErreurDEnvoi::remplacementRefuse(final, u"Permission denied"_s).message(), false, true, 0},
        {"a folder of the photo's name", {{ErreurDEnvoi::nomPrisParUnDossier(final)}},
            ErreurDEnvoi::nomPrisParUnDossier(final).message(), false, true, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        *distant = ServeurScripte{};
        distant->horloge = &horloge;
        // Contents no photo could have, to tell the older file from a new one.
        distant->fichiers.insert(final, "ancienne");
        distant->renommagesRefuses = c.refus;

        envoi->start({photo(u"a.jpg"_s, QString::fromLatin1(c.nom))}, serveur(ProtocoleDEnvoi::sftp), reglages, jeu);
        attendreLaFin();

        ASSERT_EQ(envoi->elements().size(), 1);
        const ElementDEnvoi& element = envoi->elements().first();
        // Holds for rows with three retries too: what is tried again is the rename, never the
        // upload.
        EXPECT_EQ(distant->envois.size(), 1) << "the whole file is sent once";
        EXPECT_EQ(element.essais, c.essais);
        if (c.texte) {
            EXPECT_EQ(element.etat.cas(), ElementDEnvoi::Etat::Cas::echec);
            EXPECT_EQ(element.etat.texte(), *c.texte);
        } else {
            EXPECT_EQ(element.etat.cas(), ElementDEnvoi::Etat::Cas::envoye) << element.etat.texte().toStdString();
            EXPECT_EQ(distant->fichiers.value(final), distant->envois.last().local);
        }
        EXPECT_EQ(distant->fichiers.contains(provisoire), c.provisoireGarde);
        // A missing key gives empty bytes, so an older file that was removed and one that was
        // replaced both count as not kept.
        EXPECT_EQ(distant->fichiers.value(final) == "ancienne", c.ancienGarde);
    }
}

// Every failed send removes its hidden provisional file, or says that it stays and names it; the
// photo is said to be under its provisional name only when the server refused it the name.
TEST_F(ASendQueue, removesOrNamesTheProvisionalFileOfEveryFailedSend)
{
    const QString final = u"/photos/a.jpg"_s;
    const QString provisoire = u"/photos/"_s + nomProvisoire(u"a.jpg"_s);
    // The answer to the attempt to delete the provisional file, used by the rows where the server
    // keeps the copy.
    const ErreurDEnvoi refus = ErreurDEnvoi::accesRefuse(provisoire);
    const ErreurDEnvoi remplacement = ErreurDEnvoi::remplacementRefuse(final, u"Permission denied"_s);
    struct Cas {
        const char* nom;
        int taillesFausses;
        std::optional<ErreurDEnvoi> renommage;
        bool suppressionRefusee;
        // A function and not a string, because the mismatch message quotes the size of the copy,
        // which exists only after the batch has made it.
        std::function<QString(qint64 taille)> texte;
        bool provisoireGarde;
        bool ancien = false;                                     // an older photo has the name, and keeps it
        std::optional<ErreurDEnvoi> erreurDEnvoi = std::nullopt; // thrown by the upload
    };
    // The rows go in pairs of causes: when the deletion works, the message is that of the error
    // alone; when it is refused, the message also names the file left behind. The lambdas refer to
    // locals of this test, which outlive the table.
    const QList<Cas> cas{
        {"a size that never agrees", 4, std::nullopt, false,
            [](qint64 t) { return ErreurDEnvoi::tailleDifferente(t, t - 1).message(); }, false},
        {"a size that never agrees, the copy kept by the server", 4, std::nullopt, true,
            [&](qint64 t) { return ErreurDEnvoi::tailleDifferente(t, t - 1).avecCopieRestante(provisoire).message(); },
            true},
        {"a refused replace, the copy kept by the server", 0, remplacement, true,
            [&](qint64) { return remplacement.avecCopieRestante(provisoire).message(); }, true, true},
        {"a reply the program refused, the name free", 0, reponseIllisible(), false,
            [](qint64) { return reponseIllisible().message(); }, false},
        {"a rename claimed and not done, the name free", 0, ErreurDEnvoi::renommageSansEffet(final), false,
            [&](qint64) { return ErreurDEnvoi::renommageSansEffet(final).message(); }, false},
        // Nothing can be asked of a server that refuses the login: nothing is said of a copy.
        {"a login refused", 0, std::nullopt, true, [](qint64) { return ErreurDEnvoi::identifiantsRefuses().message(); },
            true, false, ErreurDEnvoi::identifiantsRefuses()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        *distant = ServeurScripte{};
        distant->horloge = &horloge;
        distant->taillesFausses = c.taillesFausses;
        // A single refusal is enough, as none of these rename errors leads to a send that
        // succeeds.
        if (c.renommage)
            distant->renommagesRefuses = {{*c.renommage}};
        if (c.suppressionRefusee)
            distant->refusDeSuppression = refus;
        if (c.ancien)
            distant->fichiers.insert(final, "ancienne");
        // Assigned even when empty; the field is an optional, and an empty one lets the uploads
        // through.
        distant->erreurDEnvoi = c.erreurDEnvoi;

        envoi->start({photo(u"a.jpg"_s, QString::fromLatin1(c.nom))}, serveur(ProtocoleDEnvoi::webdav), reglages, jeu);
        attendreLaFin();

        ASSERT_EQ(envoi->elements().size(), 1);
        const ElementDEnvoi& element = envoi->elements().first();
        EXPECT_EQ(element.etat.cas(), ElementDEnvoi::Etat::Cas::echec);
        EXPECT_EQ(element.etat.texte(), c.texte(element.taille));
        EXPECT_EQ(distant->fichiers.contains(provisoire), c.provisoireGarde);
        // Nothing may appear under the photo's name after a failure: a file is there only if the
        // row put an older one there.
        EXPECT_EQ(distant->fichiers.contains(final), c.ancien);
    }
    // The loop above builds its expected texts with avecCopieRestante() itself, so it could not
    // notice a wrong wording. These two checks spell the text out. For a size mismatch, a sentence
    // is added to the usual message.
    EXPECT_EQ(ErreurDEnvoi::tailleDifferente(10, 9).avecCopieRestante(provisoire).message(),
        ErreurDEnvoi::tailleDifferente(10, 9).message()
            + u" La copie envoyée reste sur le serveur sous le nom caché « "_s + nomProvisoire(u"a.jpg"_s) + u" »."_s);
    // A refused replacement has a sentence of its own, which tells of both files: the older one
    // left as it was and the hidden copy that could not be removed.
    EXPECT_EQ(remplacement.avecCopieRestante(provisoire).message(),
        u"« a.jpg » n'est pas remplacée : le serveur a refusé de remplacer le fichier de ce nom (Permission denied), "
        u"qui reste tel qu'il était ; la copie envoyée n'a pas pu être retirée et reste sur le serveur sous le nom "
        u"caché « "_s
            + nomProvisoire(u"a.jpg"_s) + u" »."_s);
}

// An upload that reached the server whole but whose size check lost its answer is not sent again:
// the retry looks at what arrived first, on a server where uploads cannot resume as on one where
// they can. A size found short after such a loss sends the file again.
TEST_F(ASendQueue, measuresAgainRatherThanSendingAgainAFileThatArrivedWhole)
{
    struct Cas {
        const char* nom;
        ProtocoleDEnvoi protocole;
        int taillesFausses;
        // Expected number of uploads: 1 when the second measure finds the file whole, 2 when it
        // finds it short.
        qsizetype envois;
    };
    // In the last row the first measure loses its answer and the second reports a byte too few, so
    // the file is sent a second time and the measure after that agrees.
    for (const Cas& c : {Cas{"WebDAV", ProtocoleDEnvoi::webdav, 0, 1}, Cas{"SFTP", ProtocoleDEnvoi::sftp, 0, 1},
             Cas{"WebDAV, then found short", ProtocoleDEnvoi::webdav, 1, 2}}) {
        SCOPED_TRACE(c.nom);
        *distant = ServeurScripte{};
        distant->horloge = &horloge;
        // Loses the answer to one size check, after the upload itself went through.
        distant->mesuresPerdues = 1;
        distant->taillesFausses = c.taillesFausses;

        envoi->start({photo(u"a.jpg"_s)}, serveur(c.protocole), reglages, jeu);
        attendreLaFin();

        ASSERT_EQ(envoi->elements().size(), 1);
        const ElementDEnvoi& element = envoi->elements().first();
        EXPECT_EQ(element.etat.cas(), ElementDEnvoi::Etat::Cas::envoye) << element.etat.texte().toStdString();
        EXPECT_EQ(distant->envois.size(), c.envois);
        // The single upload, or the last of two, must be the one the photo's final name holds.
        EXPECT_EQ(distant->fichiers.value(u"/photos/a.jpg"_s), distant->envois.last().local);
    }
}

TEST_F(ASendQueue, stopsTheWholeBatchOnARefusedLoginWithoutRetrying)
{
    // Refused while connecting, before any folder or file is touched.
    distant->refusALaConnexion = ErreurDEnvoi::identifiantsRefuses();
    envoi->start(photos(5), serveur(), reglages, jeu);
    attendreLaFin();

    const QString texte = ErreurDEnvoi::identifiantsRefuses().message();
    EXPECT_EQ(envoi->fatalMessage(), texte);
    // Not an exact count: SFTP has two workers, and both may be refused before the batch stops.
    // The photos nobody had taken are cancelled, so the two counts together still make 5.
    EXPECT_GE(envoi->echecs(), 1);
    EXPECT_EQ(envoi->echecs() + envoi->annules(), 5);
    // Only the failed items carry the refusal as their text, so the cancelled ones are passed
    // over.
    for (const ElementDEnvoi& e : envoi->elements()) {
        if (e.etat.cas() == Cas::echec) {
            EXPECT_EQ(e.etat.texte(), texte);
        }
    }
    EXPECT_TRUE(distant->envois.isEmpty());
    EXPECT_TRUE(envoi->dernierBilan()->interrompu);
    EXPECT_EQ(envoi->idsEnEchec().size(), envoi->echecs());
}

TEST_F(ASendQueue, closesAConnectionWhoseFolderCouldNotBeMade)
{
    // The refusal comes once the connection is open, so closing it is still owed. The same kind of
    // error stops the batch here, while on a single file, as in the next test, the batch goes on.
    distant->refusDuDossier = ErreurDEnvoi::accesRefuse(u"lecture seule"_s);
    envoi->start(photos(2), serveur(), reglages, jeu);
    attendreLaFin();

    EXPECT_EQ(envoi->fatalMessage(), ErreurDEnvoi::accesRefuse(u"lecture seule"_s).message());
    // One or two, depending on whether the second worker had connected before the stop.
    EXPECT_GE(distant->connexions, 1);
    EXPECT_EQ(distant->deconnexions, distant->connexions);
}

TEST_F(ASendQueue, goesOnAfterAFileErrorButStopsOnAFullServer)
{
    struct Cas {
        ErreurDEnvoi erreur;
        bool arrete;
    };
    // Refused access concerns one file and the next may pass; a full server would refuse the
    // others too.
    for (const Cas& c :
        {Cas{ErreurDEnvoi::accesRefuse(u"non"_s), false}, Cas{ErreurDEnvoi::espaceInsuffisant(), true}}) {
        SCOPED_TRACE(c.erreur.message().toStdString());
        *distant = ServeurScripte{};
        distant->horloge = &horloge;
        distant->erreurDEnvoi = c.erreur;
        envoi->start(photos(4), serveur(), reglages, jeu);
        attendreLaFin();
        EXPECT_EQ(envoi->fatalMessage().has_value(), c.arrete);
        EXPECT_EQ(envoi->echecs() + envoi->annules(), 4);
        // With four photos and two workers, a stop leaves at least two photos not begun, so some
        // are cancelled; without a stop each one fails by itself.
        EXPECT_EQ(envoi->annules() > 0, c.arrete);
        if (c.arrete) {
            // Both SFTP workers may already be in an upload when the first error arrives, hence up
            // to two.
            EXPECT_LE(distant->envois.size(), 2) << "no retry, no further file";
        } else {
            EXPECT_EQ(distant->envois.size(), 4) << "no retry for this error";
        }
        EXPECT_EQ(distant->deconnexions, distant->connexions);
        // The leading dot is that of the provisional name, which keeps what remains of a failed
        // upload hidden.
        for (const QString& chemin : distant->fichiers.keys())
            EXPECT_TRUE(chemin.startsWith(u"/photos/."_s))
                << "a failed upload sits under no photo's name: " << chemin.toStdString();
    }
}

TEST_F(ASendQueue, failsTheLaterOfTwoPhotosWhoseFilesWouldTakeTheSameRemoteName)
{
    const auto premiere = photo(u"IMG_1.jpg"_s, u"jour1"_s);
    // Differs from the first by case alone, in the name and in the suffix. A server that ignores
    // case would see one file and lose one of the two photos, so the names are compared without
    // case.
    const auto seconde = photo(u"img_1.JPG"_s, u"jour2"_s);
    const auto autre = photo(u"IMG_2.jpg"_s, u"jour2"_s);
    envoi->start({premiere, seconde, autre}, serveur(), reglages, jeu);
    attendreLaFin();

    EXPECT_EQ(casDe(envoi->elements()), (QList<Cas>{Cas::envoye, Cas::echec, Cas::envoye}));
    // The message names the photo that holds the remote name already, so the user knows which two
    // collide.
    EXPECT_TRUE(envoi->elements().at(1).etat.texte().contains(u"« IMG_1.jpg »"_s));
    EXPECT_FALSE(distant->fichiers.contains(u"/photos/img_1.JPG"_s));
    EXPECT_EQ(envoi->fatalMessage(), std::nullopt);
    EXPECT_FALSE(envoi->dernierBilan()->interrompu) << "a failed photo alone does not interrupt";
    // A photo that was not sent must not be marked exported.
    EXPECT_EQ(seconde->statusRaw(), u"pret"_s);
}

TEST_F(ASendQueue, failsPhotosRemovedFromTheLibraryOrMissingOnDiskAndSendsTheOthers)
{
    const auto retiree = photo(u"retiree.jpg"_s);
    const auto absente = photo(u"absente.jpg"_s, u"originaux"_s, u"pret"_s, false);
    const auto bonne = photo(u"bonne.jpg"_s);
    envoi->start({retiree, absente, bonne}, serveur(), reglages, jeu);
    // Removed after start() has accepted the batch and before the loop turns, so the loss has to
    // be noticed while the batch runs.
    conteneur->mainContext().remove(retiree);
    conteneur->mainContext().save();
    attendreLaFin();

    EXPECT_EQ(casDe(envoi->elements()), (QList<Cas>{Cas::echec, Cas::echec, Cas::envoye}));
    EXPECT_EQ(envoi->elements().at(0).etat.texte(), traduire(u"photo retirée de la bibliothèque"_s));
    EXPECT_EQ(envoi->elements().at(1).etat.texte(), traduire(u"fichier introuvable"_s));
    EXPECT_EQ(envoi->fatalMessage(), std::nullopt);

    // Only the failed photo still in the library is tried again.
    envoi->relancerLesEchecs(reglages, jeu);
    EXPECT_TRUE(envoi->isRunning());
    attendreLaFin();
    // The retry makes a new list instead of adding to the old one. The missing file is still
    // missing, so its photo fails again and stays among the failed ones.
    ASSERT_EQ(envoi->elements().size(), 1);
    EXPECT_EQ(envoi->elements().first().id, absente->identifier());
    EXPECT_EQ(envoi->idsEnEchec(), QList<QUuid>{absente->identifier()});
}

TEST_F(ASendQueue, stopsBetweenFilesAndInterruptsTheUploadUnderWay)
{
    // Two uploads go through, slowly; the next ones hang until interrupted. Which worker sends
    // which photo depends on the copying thread, so only counts are checked.
    distant->octetsParSeconde = 1000;
    // Counts from 0: the uploads of index 0 and 1 finish, and those from index 2 hang.
    distant->bloquesAPartirDe = 2;
    envoi->start(photos(5), serveur(ProtocoleDEnvoi::ftp), reglages, jeu);
    attendreQue([this] { return envoi->termines() == 2; });
    EXPECT_GT(envoi->debit(), 0);
    attendreQue([this] { return distant->envois.size() == 4; }); // both workers are in an upload
    // Called twice on purpose: the second call must not interrupt the same uploads again, which
    // the count of 2 interruptions checks below.
    envoi->arreter();
    envoi->arreter();
    attendreLaFin();

    EXPECT_TRUE(envoi->arretDemande());
    EXPECT_EQ(envoi->termines(), 2);
    // The two uploads that hung and the photo not begun.
    EXPECT_EQ(envoi->annules(), 3);
    EXPECT_EQ(std::ranges::count(casDe(envoi->elements()), Cas::annule), 3);
    EXPECT_EQ(distant->annulations, 2) << "each upload under way was interrupted once";
    EXPECT_EQ(distant->envois.size(), 4) << "the fifth photo was never begun";
    EXPECT_EQ(envoi->fatalMessage(), std::nullopt);
    EXPECT_TRUE(envoi->dernierBilan()->interrompu);
    EXPECT_EQ(envoi->dernierBilan()->reussies, 2);
    EXPECT_EQ(distant->deconnexions, distant->connexions);
    // A batch that has ended has no time left to show, even when photos were left out.
    EXPECT_EQ(envoi->tempsRestant(), std::nullopt);
}

TEST_F(ASendQueue, countsTheStoppedPhotosAsNotSentAndSendsThemAgainOnRetry)
{
    distant->octetsParSeconde = 1000;
    distant->bloquesAPartirDe = 2;
    const auto lesPhotos = photos(5);
    envoi->start(lesPhotos, serveur(ProtocoleDEnvoi::ftp), reglages, jeu);
    // Reaches a known state before the stop: two photos sent, two held in an upload, one waiting.
    attendreQue([this] { return envoi->termines() == 2 && distant->envois.size() == 4; });
    envoi->arreter();
    attendreLaFin();
    ASSERT_EQ(envoi->termines(), 2);

    EXPECT_EQ(envoi->nonEnvoyes(), 3);
    EXPECT_EQ(envoi->idsNonEnvoyes().size(), 3);
    ASSERT_TRUE(envoi->dernierBilan().has_value());
    EXPECT_EQ(envoi->dernierBilan()->laissees, 3) << "the summary counts what the stop left";

    // The retry takes the stopped photos, not only the failed ones (there are none).
    const QList<QUuid> laissees = envoi->idsNonEnvoyes();
    // Four uploads are already on the server's record, past the threshold of 2, so the retry would
    // hang at once if this stayed set.
    distant->bloquesAPartirDe.reset();
    envoi->relancerLesEchecs(reglages, jeu);
    ASSERT_TRUE(envoi->isRunning());
    attendreLaFin();
    QList<QUuid> renvoyees;
    for (const ElementDEnvoi& e : envoi->elements())
        renvoyees.append(e.id);
    // Compared as lists, so the retry must also keep the order of the first batch.
    EXPECT_EQ(renvoyees, laissees);
    // Counts the new batch alone, without the two photos sent earlier.
    EXPECT_EQ(envoi->termines(), 3);
    EXPECT_EQ(envoi->nonEnvoyes(), 0);
}

TEST_F(ASendQueue, retriesEveryPhotoNotSentAfterARefusedLogin)
{
    distant->refusALaConnexion = ErreurDEnvoi::identifiantsRefuses();
    envoi->start(photos(5), serveur(), reglages, jeu);
    attendreLaFin();
    // Adds the failed and the cancelled photos, so the total does not depend on how many workers
    // met the refusal.
    ASSERT_EQ(envoi->nonEnvoyes(), 5);

    distant->refusALaConnexion.reset();
    envoi->relancerLesEchecs(reglages, jeu);
    ASSERT_TRUE(envoi->isRunning());
    attendreLaFin();
    EXPECT_EQ(envoi->elements().size(), 5) << "the photos the failure stopped went with the failed ones";
    EXPECT_EQ(envoi->termines(), 5);
}

TEST_F(ASendQueue, showsTheTimeLeftFromTheThroughputWhileSlowUploadsRun)
{
    distant->octetsParSeconde = 500;
    envoi->start(photos(1), serveur(ProtocoleDEnvoi::s3), reglages, jeu);
    // At 500 bytes a second, 1500 bytes stand for about three seconds of the clock, which gives
    // the throughput time to settle while the upload is still under way.
    attendreQue([this] { return envoi->debit() > 0 && envoi->octetsEnvoyes() > 1500; });

    // No event runs between the wait and these readings, so the text and the figures describe the
    // same moment.
    const double secondes = double(envoi->octetsTotaux() - envoi->octetsEnvoyes()) / envoi->debit();
    const std::optional<QString> texte = envoi->tempsRestant();
    ASSERT_TRUE(texte.has_value());
    // Seconds are cut down and minutes are rounded: 59.9 s shows as 59 s, and 100 s, or 1.67 min,
    // as 2 min.
    const QString attendu = secondes < 60
        ? formaterTraduit(u"environ %d s restantes"_s, {qint64(secondes)})
        : formaterTraduit(u"environ %d min restantes"_s, {qint64(std::llround(secondes / 60))});
    EXPECT_EQ(*texte, attendu);
    // The clock moves in steps of 100 ms, so the measured speed may stray a little from the
    // scripted one.
    EXPECT_NEAR(envoi->debit(), 500, 100);
    EXPECT_GT(envoi->avancement(), 0);
    EXPECT_LT(envoi->avancement(), 1);
    EXPECT_EQ(envoi->restants(), 1);
    // Lets the upload finish, so no batch is running when the fixture is taken down.
    attendreLaFin();
}

TEST_F(ASendQueue, refusesABatchItCannotSendAndShowsItInPlaceOfThePreviousOne)
{
    envoi->start(photos(1), serveur(ProtocoleDEnvoi::ftp), reglages, jeu);
    attendreLaFin();
    // A copy, as the refused batch replaces the coordinator's own list.
    const QList<ElementDEnvoi> precedents = envoi->elements();

    // Left without any factory: a coordinator built on it can reach no protocol, SFTP included.
    RegistreDeDestinations sansSFTP;
    auto autre = std::make_shared<EnvoiCoordinator>(sansSFTP, serveurs, horloge);
    ServeurDEnvoi sansEmpreinte = serveur();
    sansEmpreinte.empreinteDeLHote.clear();
    struct Cas {
        EnvoiCoordinator* coordinateur;
        ServeurDEnvoi serveur;
        QString message;
    };
    // The refusal for the missing fingerprint comes last and goes through the coordinator that ran
    // the first batch, so the checks after the loop see that batch replaced.
    for (const Cas& c :
        {Cas{autre.get(), serveur(), ErreurDEnvoi::protocoleIndisponible(ProtocoleDEnvoi::sftp).message()},
            Cas{envoi.get(), sansEmpreinte,
                traduire(u"La clé de ce serveur n'a pas encore été acceptée. Lancez le test de connexion dans la "
                         u"fiche du serveur et acceptez son empreinte avant d'envoyer."_s)}}) {
        c.coordinateur->start(photos(1), c.serveur, reglages, jeu);
        // Tested without turning the loop: the refusal is decided inside start().
        EXPECT_FALSE(c.coordinateur->isRunning());
        EXPECT_EQ(c.coordinateur->fatalMessage(), c.message);
        ASSERT_TRUE(c.coordinateur->dernierBilan().has_value());
        EXPECT_EQ(c.coordinateur->dernierBilan()->reussies, 0);
        EXPECT_TRUE(c.coordinateur->dernierBilan()->interrompu);
        EXPECT_EQ(EnvoiCoordinator::compteurDEnvois(), 0);
    }
    EXPECT_TRUE(autre->fatalMessage()->contains(u"SFTP"_s));
    // The one connection is that of the FTP batch at the top; neither refused batch opened
    // another.
    EXPECT_EQ(distant->connexions, 1) << "no credential went to the unrecognised host";
    // The detail shows the refused batch, not the previous one: its server, its photo not sent,
    // nothing counted as sent; a retry takes that photo.
    ASSERT_EQ(precedents.size(), 1);
    EXPECT_EQ(casDe(precedents), QList<ElementDEnvoi::Etat::Cas>{ElementDEnvoi::Etat::Cas::envoye});
    ASSERT_TRUE(envoi->serveur().has_value());
    EXPECT_TRUE(envoi->serveur()->empreinteDeLHote.isEmpty());
    EXPECT_EQ(envoi->termines(), 0);
    EXPECT_EQ(casDe(envoi->elements()), QList<ElementDEnvoi::Etat::Cas>{ElementDEnvoi::Etat::Cas::annule});
    // photos(1) gives the same file name again but a new photo, so the identifier tells the two
    // batches apart.
    EXPECT_NE(envoi->elements().first().id, precedents.first().id);
    EXPECT_EQ(envoi->nonEnvoyes(), 1);
    EXPECT_EQ(envoi->dernierBilan()->laissees, 1);
}

TEST_F(ASendQueue, ignoresAStartWhileRunningOrWithoutPhotos)
{
    // Slowed down so that the first batch is still under way when the second start arrives.
    distant->octetsParSeconde = 1000;
    envoi->start(photos(1), serveur(), reglages, jeu);
    const QList<ElementDEnvoi> enCours = envoi->elements();
    // Another protocol and another number of photos, so that a start wrongly accepted would show
    // in both checks below.
    envoi->start(photos(2), serveur(ProtocoleDEnvoi::s3), reglages, jeu);
    EXPECT_EQ(envoi->elements(), enCours);
    EXPECT_EQ(envoi->serveur()->protocole, ProtocoleDEnvoi::sftp);
    attendreLaFin();
    const auto bilan = envoi->dernierBilan();
    // An empty list is ignored altogether: it does not even clear the last summary.
    envoi->start({}, serveur(), reglages, jeu);
    EXPECT_EQ(envoi->dernierBilan(), bilan);
    envoi->arreter();
    EXPECT_FALSE(envoi->arretDemande()) << "a stop while idle does nothing";
}

TEST_F(ASendQueue, preparesLargeBatchesInPacketsAndStopsPreparingOnStop)
{
    envoi->start(photos(600), serveur(), reglages, jeu);
    EXPECT_EQ(envoi->elements().size(), 250) << "the first packet is ready when the start returns";
    // Comes before the loop has turned, so nothing has been sent and the other 350 photos are not
    // yet prepared. They never become items, which is why 250 are cancelled and not 600.
    envoi->arreter();
    attendreLaFin();
    EXPECT_EQ(envoi->elements().size(), 250);
    EXPECT_EQ(envoi->annules(), 250);
    EXPECT_TRUE(distant->envois.isEmpty());
}

TEST_F(ASendQueue, endsItsProgressRefreshWithTheBatchAndCanThenBeDropped)
{
    // The clock stays still, so the refresh of the progress is asleep when the batch ends: its
    // stopped sleep must not wake after the coordinator is gone.
    envoi->start(photos(1), serveur(), reglages, jeu);
    // Turns the real event loop without touching the test's clock, which attendreLaFin() would
    // move.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !envoi->isRunning(); }, 60000));
    EXPECT_EQ(horloge.alarmesArmees(), 0) << "no sleep of the batch is left";
    // Watches the coordinator without holding it, so the reset below drops the last reference if
    // the batch let go of its own.
    const std::weak_ptr<EnvoiCoordinator> faible = envoi;
    envoi.reset();
    EXPECT_TRUE(faible.expired()) << "nothing of the ended batch holds the coordinator";
    // Delivers what is still queued, then moves the clock past any wait of the refresh and
    // delivers again: a wake-up left behind would run here, on a coordinator that is gone.
    QCoreApplication::processEvents();
    horloge.avancer(1s);
    QCoreApplication::processEvents();
}

TEST(SendWorkFolder, isEmptiedAtStartAndListsAPreparedItemImagesFirstWithoutHiddenFilesOrBackups)
{
    // Two levels below the work folder, one for a batch and one for an item, so the cleaning has
    // to remove nested folders with their files.
    const QString dossier = dossierDEnvoi() + u"/LOT/ELEMENT"_s;
    ASSERT_TRUE(QDir().mkpath(dossier));
    // Six files, of which four are to be sent: the hidden one and the backup of a sidecar,
    // recognised by what follows .xmp, must be left out.
    for (const QString& nom :
        {u"b.jpg"_s, u"B.CR2"_s, u"a.xmp"_s, u".DS_Store"_s, u"a.xmp.avant-pictavo"_s, u"A.xmp"_s}) {
        QFile fichier(dossier + u"/"_s + nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
    QStringList noms;
    for (const QString& chemin : fichiersPrets(dossier))
        noms.append(QFileInfo(chemin).fileName());
    // Images come before sidecars, although a plain sort by name would put A.xmp first.
    EXPECT_EQ(noms, (QStringList{u"B.CR2"_s, u"b.jpg"_s, u"A.xmp"_s, u"a.xmp"_s}));
    // The files above were opened and never written to, so this is a true size of 0. A missing
    // file gives 0 as well, so the result does not tell the two apart.
    EXPECT_EQ(tailleDuFichierLocal(dossier + u"/b.jpg"_s), 0);
    EXPECT_EQ(tailleDuFichierLocal(dossier + u"/absent.jpg"_s), 0);

    nettoyerLeDossierDEnvoi();
    EXPECT_FALSE(QFileInfo::exists(dossierDEnvoi()));
    nettoyerLeDossierDEnvoi(); // no folder: nothing to report
}

TEST(FilesOfAPhoto, includeTheTwinWhenOnDiskAndTheSidecarOfARawFile)
{
    QTemporaryDir dossier;
    // Makes an empty file and returns its full path; the file is closed when the lambda ends.
    // Contents do not matter here, as the functions tested look at names and at presence on disk.
    const auto poser = [&](const QString& nom) {
        QFile fichier(dossier.filePath(nom));
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
        return fichier.fileName();
    };
    const QString jpg = poser(u"x.jpg"_s);
    const QString raw = poser(u"x.CR2"_s);
    const QString sidecar = poser(u"x.xmp"_s);
    // The twin follows the photo and brings its sidecar along.
    EXPECT_EQ(fichiersAEnvoyer(jpg, raw), (QStringList{jpg, raw, sidecar}));
    // Without its raw twin on disk, the JPEG goes alone: x.xmp exists but belongs to the raw file,
    // not to the JPEG.
    EXPECT_EQ(fichiersAEnvoyer(jpg, dossier.filePath(u"parti.CR2"_s)), QStringList{jpg});
    EXPECT_EQ(fichiersAEnvoyer(raw, std::nullopt), (QStringList{raw, sidecar}));
    // The planned names follow the same rule: y.NEF was never made, so neither it nor a sidecar
    // for it is announced.
    EXPECT_EQ(nomsDistantsPrevus(jpg, dossier.filePath(u"y.NEF"_s)), QStringList{u"x.jpg"_s});
    // Removed so that the next check cannot find the sidecar on disk: its name must be foreseen
    // from the raw file alone.
    QFile::remove(sidecar);
    EXPECT_EQ(nomsDistantsPrevus(raw, std::nullopt), (QStringList{u"x.CR2"_s, u"x.xmp"_s}))
        << "the sidecar the writer will make counts";
}

} // namespace
