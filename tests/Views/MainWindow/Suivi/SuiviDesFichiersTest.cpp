// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/FenetreSurDesFichiers.h"

#include "Library/Vignettes/Vignettes.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Views/Browsing/JustifiedRows.h"
#include "Views/Browsing/OuvrirAvec.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/RevisionsDesVignettes.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "platform/Bookmarks/SignetDeFichier.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Checks that the window's model follows photo files that change on disk: files gone and put back,
// thumbnails older than their file, files saved again by another application, and missing files
// found through their bookmarks. The fixture counts two signals of the file tracking, and tests
// that depend on elapsed time move `horloge` instead of sleeping. The window tests change files
// once the window is shown, start a pass by an activation or a direct call, then read the model,
// the grid or the banner. The last two tests call static functions and open no window.
struct DesFichiersSuivis : FenetreSurDesFichiers {
    int controles = 0;
    int rafraichissements = 0;

    // The signals are connected between `ouvrir()` and `montrer()`, so passes started by the
    // showing are counted too. The counters may thus be above zero when a test begins its own
    // steps, which is why tests compare them with a value read beforehand.
    void ouvrirEtMontrer()
    {
        ouvrir();
        QObject::connect(&suivi().fichiers(), &SuiviDesFichiers::presenceControlee, [this] { ++controles; });
        QObject::connect(&suivi().fichiers(), &SuiviDesFichiers::vignettesRafraichies, [this] { ++rafraichissements; });
        montrer();
        // The start-up's passes over the files (presence, stale thumbnails) may end after the
        // start-up itself: a test that changes files once shown would have them see its changes.
        attendre([this] { return !suivi().fichiers().occupe(); });
    }

    // The application becomes active again; waits for the passes it started.
    void activer()
    {
        // The signal is emitted by hand, so the test does not depend on the desktop really giving
        // the window the focus.
        Q_EMIT fenetre->retourDansLApp();
        attendre([this] { return !suivi().fichiers().occupe(); });
    }

    // Returns an empty rectangle while the grid has no frame for the photo, so callers can wait
    // for the layout with `isEmpty()`.
    [[nodiscard]] QRectF cadreDe(const QUuid& id) const
    {
        for (const auto& cadre : fenetre->panneauDeLaGrille().grille().suivi().cadres())
            if (cadre.photo == id)
                return cadre.rectangle;
        return {};
    }
};

TEST_F(DesFichiersSuivis, marqueUnFichierEffaceEtLeRetrouveRemisAuPlusUneFoisParCinqSecondes)
{
    auto a = ajouter(u"a.jpg"_s);
    auto b = ajouter(u"b.jpg"_s);
    b->setCompanionPath(chemin(u"b.CR2"_s)); // never on disk: the companion does not count
    ASSERT_TRUE(Enregistrement::save(contexte()));
    ouvrirEtMontrer();
    const auto idA = a->identifier();
    // The window's first activation came with its showing.
    const int depart = controles;
    // 6 s is past the five-second interval that the showing's own check opened, so the next
    // activation looks at the files.
    horloge.avancer(6s);

    // Renamed rather than deleted, so that the very same file can be put back further down.
    ASSERT_TRUE(QFile::rename(chemin(u"a.jpg"_s), chemin(u"ailleurs"_s)));
    activer();
    EXPECT_EQ(controles, depart + 1);
    EXPECT_TRUE(trouver(idA)->fileIsMissing());
    // `b` has its image file on disk but a companion path that leads nowhere; only the image file
    // decides the flag.
    EXPECT_FALSE(trouver(b->identifier())->fileIsMissing());
    EXPECT_EQ(etapes.last(), u"premier plan"_s) << "the settings' return to the foreground ends the activation";

    // Put back: an activation within 5 s does not look again; the next one does.
    QFile::rename(chemin(u"ailleurs"_s), chemin(u"a.jpg"_s));
    // 4 s after the last check, under the limit of 5: the count stays and `a` is still marked
    // missing although its file is back.
    horloge.avancer(4s);
    activer();
    EXPECT_EQ(controles, depart + 1);
    EXPECT_TRUE(trouver(idA)->fileIsMissing());
    // 4 + 2 = 6 s since the last check that really ran. Had the refused activation restarted the
    // interval, only 2 s would have passed and this one would be refused too.
    horloge.avancer(2s);
    activer();
    EXPECT_EQ(controles, depart + 2);
    EXPECT_FALSE(trouver(idA)->fileIsMissing());

    // The flag was saved.
    fenetre.reset();
    // Window and library are both dropped before reopening, so the flags read below come from the
    // store and not from objects still in memory.
    bibliotheque.reset();
    rouvrir();
    const auto relues = contexte().fetch<Photo>();
    // Without this count, an empty result would let the loop below pass without checking anything.
    ASSERT_EQ(relues.size(), 2);
    for (const auto& photo : relues)
        EXPECT_FALSE(photo->fileIsMissing()) << photo->fileName().toStdString();
}

TEST_F(DesFichiersSuivis, balaieLesVignettesPerimeesAuPlusUneFoisParDixSecondes)
{
    auto s = ajouter(u"s.jpg"_s, 60, 40);
    ouvrirEtMontrer();
    // Revisions are compared with this starting value, since the showing may already have moved
    // the number.
    const int avant = RevisionsDesVignettes::partage().numero(s->identifier());
    // A thumbnail older than the file by more than the margin.
    ASSERT_TRUE(ecrireLaVignette(QByteArrayLiteral("jpeg"), s->identifier()));
    // The date is set after the write, which would otherwise leave the current time on the
    // thumbnail. Its content is not a real image: only its age matters to the sweep.
    toucher(cheminDeLaVignette(s->identifier()), u"2020-01-01 10:00"_s);
    toucher(chemin(u"s.jpg"_s), u"2035-06-01 10:00"_s); // newer than any thumbnail the grid makes

    // 8 s is under the sweep's ten-second interval, so the stale thumbnail is left alone for now.
    horloge.avancer(8s);
    activer();
    EXPECT_EQ(RevisionsDesVignettes::partage().numero(s->identifier()), avant) << "8 s after the start-up sweep";

    // 8 + 3 = 11 s since the start-up sweep: the interval is over and the same activation now
    // refreshes the thumbnail, raising the revision by exactly one.
    horloge.avancer(3s);
    activer();
    attendre([&] { return rafraichissements >= 1; });
    EXPECT_EQ(RevisionsDesVignettes::partage().numero(s->identifier()), avant + 1) << "11 s after it";
}

// The sweep reads the stored paths: a photo's twin counts among its files, and a twin that is not
// a RAW file is the one read again, as the photo's image file.
TEST_F(DesFichiersSuivis, balaieLesVignettesSelonLesCheminsEnregistresJumeauCompris)
{
    auto j = ajouter(u"j.jpg"_s, 60, 40);
    // The twin is 30 × 90 against 60 × 40 for the main file, so the dimensions read later tell
    // which of the two was opened.
    ecrireJPEG(u"j-jumeau.jpg"_s, 30, 90);
    j->setCompanionPath(chemin(u"j-jumeau.jpg"_s));
    ASSERT_TRUE(Enregistrement::save(contexte()));
    ouvrirEtMontrer();
    const int revision = RevisionsDesVignettes::partage().numero(j->identifier());
    ASSERT_TRUE(ecrireLaVignette(QByteArrayLiteral("jpeg"), j->identifier()));
    // The dates run 2019 for the main file, 2020 for the thumbnail, 2035 for the twin. Judged by
    // the main file alone, the thumbnail would be up to date and nothing would be refreshed.
    toucher(cheminDeLaVignette(j->identifier()), u"2020-01-01 10:00"_s);
    // Only the twin is newer than the thumbnail.
    toucher(chemin(u"j.jpg"_s), u"2019-01-01 10:00"_s);
    toucher(chemin(u"j-jumeau.jpg"_s), u"2035-06-01 10:00"_s);

    // Taken just before the sweep, so that a refresh counted during the start-up cannot end the
    // wait below.
    const int avant = rafraichissements;
    horloge.avancer(11s);
    // The sweep is called directly, without an activation, and the clock is first moved past its
    // ten seconds.
    suivi().fichiers().balayerLesVignettes();
    attendre([&] { return rafraichissements > avant; });
    const auto relue = trouver(j->identifier());
    EXPECT_EQ(relue->pixelWidth(), 30);
    EXPECT_EQ(relue->pixelHeight(), 90);
    EXPECT_EQ(RevisionsDesVignettes::partage().numero(j->identifier()), revision + 1);
}

TEST_F(DesFichiersSuivis, relitUnFichierTourneAilleursEtRedisposeLaGrille)
{
    auto r = ajouter(u"r.jpg"_s, 60, 40);
    // Stored as landscape to begin with, so that the portrait expected below can only come from
    // reading the file again.
    r->setOrientation(PhotoOrientation::paysage);
    ASSERT_TRUE(Enregistrement::save(contexte()));
    ouvrirEtMontrer();
    // The frame must exist before it is measured: an empty one has width 0, and no later width
    // could be smaller.
    attendre([&] { return !cadreDe(r->identifier()).isEmpty(); });
    const QRectF avant = cadreDe(r->identifier());
    const int generation = dimensionsGeneration;
    const int revision = RevisionsDesVignettes::partage().numero(r->identifier());

    // Handed to another application, which saves it turned a quarter.
    OuvrirAvec::noter({chemin(u"r.jpg"_s)});
    ecrireJPEG(u"r.jpg"_s, 40, 60);
    // A date far ahead makes the file newer than its thumbnail whenever the test runs. The clock
    // has not moved since the showing, yet this activation reads the file again, because it was
    // noted as handed over.
    toucher(chemin(u"r.jpg"_s), u"2035-01-01 10:00"_s);
    activer();

    const auto relue = trouver(r->identifier());
    EXPECT_EQ(relue->pixelWidth(), 40);
    EXPECT_EQ(relue->pixelHeight(), 60);
    EXPECT_EQ(relue->orientation(), PhotoOrientation::portrait);
    EXPECT_EQ(relue->fileSize(), QFileInfo(chemin(u"r.jpg"_s)).size());
    EXPECT_GT(dimensionsGeneration, generation);
    EXPECT_EQ(RevisionsDesVignettes::partage().numero(r->identifier()), revision + 1);
    // The grid lays out again after the model has changed, hence a wait. At 40 × 60 the upright
    // photo takes less width than the former 60 × 40 one.
    attendre([&] { return cadreDe(r->identifier()).width() < avant.width(); });
    EXPECT_GT(cadreDe(r->identifier()).height() / cadreDe(r->identifier()).width(), 1.0)
        << "the grid lays the photo out upright";
}

TEST_F(DesFichiersSuivis, annonceCeQueLaReliaisonARetrouve)
{
    struct Cas {
        int trouvees;
        int total;
        QString titre;
        QString message;
        bool erreur;
    };
    // A single file is named in the banner, several are counted. One file left unfound is enough
    // to make it an error, as in 3 of 5; the message is empty when all of several are found.
    const QList<Cas> cas{
        {1, 1, u"Fichier retrouvé"_s, u"p0.jpg"_s, false},
        {0, 1, u"Fichier introuvable"_s, u"Réimportez p0.jpg depuis son nouvel emplacement."_s, true},
        {3, 5, u"3 fichiers retrouvés sur 5"_s, u"Les autres sont à réimporter depuis leur nouvel emplacement."_s,
            true},
        {2, 2, u"2 fichiers retrouvés"_s, QString(), false},
    };
    ouvrirEtMontrer();
    // Both folders are emptied for each case, since the cases reuse the names `p0.jpg`, `p1.jpg`
    // and so on.
    for (const Cas& c : cas) {
        const QString ailleurs = dossier.filePath(u"Ailleurs"_s);
        QDir(photos).removeRecursively();
        QDir(ailleurs).removeRecursively();
        QDir().mkpath(photos);
        QDir().mkpath(ailleurs);
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < c.total; ++i) {
            const QString nom = u"p%1.jpg"_s.arg(i);
            liste.push_back(ajouter(nom));
            // The bookmark is made while the file is still at its first path; after the move or
            // the deletion below there would be nothing there to mark.
            liste.back()->setBookmark(SignetDeFichier::creer(chemin(nom))->donnees());
            // Marked missing up front, so a found photo has to have its flag cleared and an
            // unfound one has to keep it.
            liste.back()->setFileIsMissing(true);
            // The first ones moved within the volume, the others deleted.
            if (i < c.trouvees)
                QFile::rename(chemin(nom), ailleurs + u'/' + nom);
            else
                QFile::remove(chemin(nom));
        }
        // Saved first, so that the pending changes checked at the end of the case can only come
        // from the relinking.
        ASSERT_TRUE(Enregistrement::save(contexte()));
        suivi().fichiers().retrouverLesFichiers(liste);
        ASSERT_TRUE(etat().banner().has_value());
        EXPECT_EQ(etat().banner()->title, c.titre);
        EXPECT_EQ(etat().banner()->message, c.message);
        EXPECT_EQ(etat().banner()->isError, c.erreur);
        // The files moved were the first ones: for 3 of 5, photos 0 to 2 lose the flag and photos
        // 3 and 4 keep it.
        for (int i = 0; i < c.total; ++i)
            EXPECT_EQ(liste[i]->fileIsMissing(), i >= c.trouvees) << c.titre.toStdString() << " " << i;
        EXPECT_FALSE(contexte().hasChanges()) << "saved when one was found, untouched otherwise";
    }
}

TEST(LesDimensionsRelues, donnentLOrientationEtGardentLaTailleDUnFichierIlisible)
{
    struct Cas {
        qint64 largeur;
        qint64 hauteur;
        PhotoOrientation orientation;
    };
    // The orientation follows the ratio: 6000/3000 = 2 is panoramic, 4000/3000 ≈ 1.33 landscape,
    // 3000/4000 = 0.75 portrait. 3000/2900 ≈ 1.03 counts as square, so the sides need not be
    // equal.
    for (const Cas& c : QList<Cas>{{6000, 3000, PhotoOrientation::panoramique}, {3000, 2900, PhotoOrientation::carre},
             {3000, 4000, PhotoOrientation::portrait}, {4000, 3000, PhotoOrientation::paysage}}) {
        Photo photo(u"x.jpg"_s, u"/x.jpg"_s, u"jpg"_s);
        // Starts from an orientation other than the expected one, so the check fails if nothing is
        // written.
        photo.setOrientation(
            PhotoOrientation::panoramique == c.orientation ? PhotoOrientation::carre : PhotoOrientation::panoramique);
        const int generation = dimensionsGeneration;
        SuiviDesFichiers::appliquerLesDimensions(photo, c.largeur, c.hauteur, 1234);
        EXPECT_EQ(photo.orientation(), c.orientation) << c.largeur << "×" << c.hauteur;
        EXPECT_EQ(photo.pixelWidth(), c.largeur);
        EXPECT_EQ(dimensionsGeneration, generation + 1);
        EXPECT_EQ(photo.fileSize(), 1234);
    }
    // An unreadable file reads as zeros, which change nothing.
    Photo photo(u"x.jpg"_s, u"/x.jpg"_s, u"jpg"_s);
    // Values other than zero, so that zeros written over them would show.
    photo.setPixelWidth(4000);
    photo.setPixelHeight(3000);
    photo.setFileSize(99);
    const int generation = dimensionsGeneration;
    SuiviDesFichiers::appliquerLesDimensions(photo, 0, 0, 0);
    EXPECT_EQ(photo.pixelWidth(), 4000);
    EXPECT_EQ(photo.pixelHeight(), 3000);
    EXPECT_EQ(photo.fileSize(), 99);
    EXPECT_EQ(dimensionsGeneration, generation);
}

TEST_F(DesFichiersSuivis, litUnePerimeeIlisibleEnZeros)
{
    auto p = ajouter(u"p.jpg"_s);
    ASSERT_TRUE(ecrireLaVignette(QByteArrayLiteral("jpeg"), p->identifier()));
    toucher(cheminDeLaVignette(p->identifier()), u"2020-01-01 10:00"_s);
    // The content is replaced with text that no image reader can decode, while the path stays
    // valid.
    QFile fichier(chemin(u"p.jpg"_s));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write("pas une image");
    fichier.close();
    // Dated after `close()`, because the buffered write would otherwise put the current time back
    // on the file.
    toucher(chemin(u"p.jpg"_s), u"2024-06-01 10:00"_s);
    const auto releves = SuiviDesFichiers::lireLesPerimees(
        {{p->identifier(), {chemin(u"p.jpg"_s)}}}, {{p->identifier(), chemin(u"p.jpg"_s)}}, 2.0);
    // The unreadable file still yields an entry, with zeros for its size; `appliquerLesDimensions`
    // takes such zeros as no change, so the photo keeps its stored dimensions.
    ASSERT_EQ(releves.size(), 1);
    EXPECT_EQ(releves[0].largeur, 0);
    EXPECT_EQ(releves[0].hauteur, 0);
}

} // namespace
