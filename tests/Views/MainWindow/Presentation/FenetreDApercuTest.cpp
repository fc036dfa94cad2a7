// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/FenetreDeTest.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/MainWindow/Presentation/ApercuDesPhotos.h"
#include "Views/MainWindow/Presentation/FenetreDApercu.h"

#include "Views/support/Encre.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the preview window and the rules that open it. Three parts of the window's state drive
// it: the list of pages, the current page and the selection. Tests set them or send keys, turn the
// event loop, then read the window and the state. The fixture's photos have no file on disk, so a
// test either sets the pages itself, supplies its own answer to whether a file exists, or writes a
// real picture. The helpers reduce photos to their letters, so that an order can be compared as a
// short string.
struct UnApercu : UneFenetreEtSaChaine {
    // Removed with its files when the fixture is destroyed, after TearDown has deleted the window
    // that may have read them.
    QTemporaryDir dossier;

    FenetreDApercu& vue() const { return chaine().fenetreDApercu(); }

    // The photos in the order the window lists them, which is the reference for the preview's
    // pages.
    QList<std::shared_ptr<Photo>> visiblesDeLaFenetre() const
    {
        return etat().memo().listeAffichee(etat().entrees()).photos;
    }

    // Follows the order of the URLs, so the pages B then E give "BE". A URL that belongs to no
    // photo of the library adds nothing, and a page too many or too few shows as a different
    // string.
    QString lettresDesUrls(const QList<QUrl>& urls) const
    {
        QString resultat;
        for (const QUrl& url : urls) {
            for (const auto& p : bibliotheque->photos()) {
                if (p->imageURL() == url)
                    resultat += ids.key(p->identifier());
            }
        }
        return resultat;
    }

    // Walks the displayed list instead of the selection, because a QSet has no order to compare. A
    // selected photo that is not displayed is left out.
    QString selectionnees() const
    {
        QString resultat;
        for (const auto& p : visiblesDeLaFenetre()) {
            if (etat().selection().contains(p->identifier()))
                resultat += ids.key(p->identifier());
        }
        return resultat;
    }
};

} // namespace

// Opening a photo reduces the selection to it even when its file turns out to be absent: {A, B}
// becomes A, then an error banner takes the place of the preview.
TEST_F(UnApercu, annonceUnFichierSupprimeEtSelectionneLaPhotoSeule)
{
    // A's file is not on the disk, though the library does not know it yet.
    etat().setSelection({ids[u"A"_s], ids[u"B"_s]});
    chaine().ouvrirLApercu(photo(u"A"_s));
    tourner();
    EXPECT_EQ(selectionnees(), u"A"_s);
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->title, u"Fichier introuvable"_s);
    EXPECT_EQ(etat().banner()->message, u"IMG_10.JPG"_s);
    EXPECT_TRUE(etat().banner()->isError);
    EXPECT_FALSE(etat().apercu());
    EXPECT_FALSE(vue().isVisible());

    // A group of photos all marked missing names the first one.
    chaine().ouvrirLApercuMultiple({photo(u"C"_s), photo(u"C"_s)});
    EXPECT_EQ(etat().banner()->message, u"plage.jpg"_s);
}

// Pages are the photos not marked missing: in the grid's order when one photo is opened, in the
// given order for a group.
TEST_F(UnApercu, sOuvreSurLesPhotosPresentesDansLOrdreDeLaGrille)
{
    // A separate opener over the same state, told that every path exists. The missing mark in the
    // library is then the one thing that can exclude a photo, here C.
    ApercuDesPhotos apercus(etat(), [](const QString&) { return true; });
    const QString visibles = lettres(visiblesDeLaFenetre());
    apercus.ouvrirLApercu(photo(u"D"_s));
    EXPECT_EQ(lettresDesUrls(etat().apercuListe()), QString(visibles).remove(u'C'));
    EXPECT_EQ(etat().apercu(), photo(u"D"_s)->imageURL());
    EXPECT_EQ(selectionnees(), u"D"_s);

    // A group: those not marked missing, in the group's order; the selection stays.
    apercus.ouvrirLApercuMultiple({photo(u"C"_s), photo(u"B"_s), photo(u"E"_s)});
    EXPECT_EQ(lettresDesUrls(etat().apercuListe()), u"BE"_s);
    EXPECT_EQ(etat().apercu(), photo(u"B"_s)->imageURL());
    tourner();
    EXPECT_EQ(selectionnees(), u"B"_s) << "the preview of B selects it";
}

TEST_F(UnApercu, feuilleteEnDeplacantLaSelectionSaufDansUneSelectionMultiple)
{
    const auto visibles = visiblesDeLaFenetre();
    QList<QUrl> urls;
    for (const auto& p : visibles)
        urls << p->imageURL();
    // The test indexes up to urls[3], so it must stop here if the list is shorter.
    ASSERT_GE(urls.size(), 4);
    etat().setApercuListe(urls);
    etat().setApercu(urls[0]);
    tourner();
    ASSERT_TRUE(vue().isVisible());
    EXPECT_EQ(vue().nom()->text(), visibles[0]->imageURL().fileName());
    EXPECT_EQ(vue().position()->text(), u"1 sur %1"_s.arg(urls.size()));
    EXPECT_EQ(etat().selection(), QSet{visibles[0]->identifier()});
    enregistrerInstantanes(vue(), u"FenetreDApercu"_s);

    QTest::keyClick(&vue(), Qt::Key_Right);
    tourner();
    EXPECT_EQ(etat().apercu(), urls[1]);
    EXPECT_EQ(etat().selection(), QSet{visibles[1]->identifier()}) << "the selection follows the page";
    QTest::keyClick(&vue(), Qt::Key_Left);
    // From the second page, the first Left goes back to urls[0] and this one has nowhere to go:
    // the page neither wraps round nor closes the window.
    QTest::keyClick(&vue(), Qt::Key_Left);
    tourner();
    EXPECT_EQ(etat().apercu(), urls[0]) << "kept at the first page";

    // Inside a selection of several photos, paging leaves it alone until it leaves it.
    const QSet<QUuid> plusieurs{visibles[0]->identifier(), visibles[1]->identifier()};
    etat().setSelection(plusieurs);
    // The current page is visibles[0]. Down leads to visibles[1], still inside the selection of
    // two, which is kept; the Right after it leads to visibles[2], outside, and the selection
    // becomes that photo alone.
    QTest::keyClick(&vue(), Qt::Key_Down);
    tourner();
    EXPECT_EQ(etat().apercu(), urls[1]);
    EXPECT_EQ(etat().selection(), plusieurs);
    QTest::keyClick(&vue(), Qt::Key_Right);
    tourner();
    EXPECT_EQ(etat().selection(), QSet{visibles[2]->identifier()});

    // Space closes it.
    QTest::keyClick(&vue(), Qt::Key_Space);
    tourner();
    EXPECT_FALSE(etat().apercu());
    EXPECT_FALSE(vue().isVisible());
    EXPECT_EQ(etat().selection(), QSet{visibles[2]->identifier()});
    etat().setApercu(urls[3]);
    tourner();
    QTest::keyClick(&vue(), Qt::Key_Escape);
    // Read without turning the loop: the key empties the state directly, and the window follows
    // later.
    EXPECT_FALSE(etat().apercu());
}

TEST_F(UnApercu, montreLImageDuFichierParLeChargeurDesApercus)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 30));
    const QString chemin = dossier.filePath(u"coucher.jpg"_s);
    ASSERT_TRUE(image.save(chemin, "JPG", 95));
    // This local hides the fixture's photo() helper for the rest of the test.
    auto photo = std::make_shared<Photo>(u"coucher.jpg"_s, chemin, u"jpg"_s);
    photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
    contexte().insert(photo);
    contexte().save();
    // Lets the window take in the newly saved photo before its preview is asked for.
    tourner();
    chaine().ouvrirLApercu(photo);
    // The window may first show a smaller rendering, so any picture will do here; the wait for a
    // width of 300 below is for the full one.
    ASSERT_TRUE(tournerJusqua([this] { return vue().isVisible() && !vue().image().isNull(); }));
    EXPECT_EQ(etat().apercu(), QUrl::fromLocalFile(chemin));
    EXPECT_EQ(vue().nom()->text(), u"coucher.jpg"_s);
    ASSERT_TRUE(tournerJusqua([this] { return vue().image().width() == 300; })) << "the full rendering";
    const QImage montre = rendu(vue());
    // JPEG does not keep colours exactly, hence the tolerance of 6. The sample lies on the
    // vertical midline, 300 pixels down.
    EXPECT_TRUE(memeCouleur(QColor(200, 60, 30), couleurA(montre, vue().width() / 2, 300), 6));
    enregistrerInstantanes(vue(), u"FenetreDApercu-image"_s);
}
