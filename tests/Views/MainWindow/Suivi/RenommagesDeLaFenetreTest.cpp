// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/FenetreSurDesFichiers.h"

#include "Files/Renommage/RenameService.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/MainWindow/Suivi/BannieresDuSuivi.h"
#include "Views/MainWindow/Suivi/RenommagesDeLaFenetre.h"

#include <QFile>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

// Renames batches and photos through the window's RenommagesDeLaFenetre, over real files, then
// reads the result back from the disk, the library, the banner and the undo stack. Photo renames
// can be undone; batch renames change only the records and leave the undo stack empty. The rename
// journals are deleted around each test so that none passes from one to the next. The last test
// needs no window: it builds the banner straight from a tally.
struct DesRenommages : FenetreSurDesFichiers {
    void SetUp() override
    {
        FenetreSurDesFichiers::SetUp();
        QDir(RenameService::dossierDesJournaux()).removeRecursively();
    }
    void TearDown() override
    {
        FenetreSurDesFichiers::TearDown();
        QDir(RenameService::dossierDesJournaux()).removeRecursively();
    }
    [[nodiscard]] RenommagesDeLaFenetre& renommages() const { return suivi().renommages(); }
    [[nodiscard]] QStringList nomsSurLeDisque() const
    {
        // Hidden files are listed too, so a file renamed with a leading dot would show up instead
        // of seeming to vanish. Sorting by name lets a test compare the whole folder with a fixed
        // list.
        return QDir(photos).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(DesRenommages, renommeUnLotSaufSousLeNomQuIlMontreDejaOuVide)
{
    struct Cas {
        const char* nom;
        LangueInterface langue;
        QString saisie;
        QString lotAttendu;
        QString message; // the banner's; empty: no banner
    };
    // The name is stored in its French form; "Import of 2024-05-03" is only how it shows in
    // English. Typing either shown form in its own language must leave the stored name as it is.
    const QString stocke = u"Import du 2024-05-03"_s;
    const QList<Cas> cas{
        {"its English shown name", LangueInterface::anglais, u"Import of 2024-05-03"_s, stocke, {}},
        {"its French shown name", LangueInterface::francais, stocke, stocke, {}},
        {"blank", LangueInterface::francais, u"  \n "_s, stocke, {}},
        {"spaces around", LangueInterface::francais, u"  Vacances  "_s, u"Vacances"_s,
            u"3 photos dans « Vacances »."_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // All cases share one fixture, so each starts by dropping the window, then the library it
        // was built on, and then the photos. ouvrir() creates a library only when there is none,
        // so this reset is what gives each case a new one.
        fenetre.reset();
        bibliotheque.reset();
        for (const auto& photo : contexte().fetch<Photo>())
            contexte().remove(photo);
        for (const QString& nom : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s})
            ajouter(nom)->setImportBatchName(stocke);
        // A photo of another batch, which must keep its name in every case.
        ajouter(u"autre.jpg"_s)->setImportBatchName(u"Mariage"_s);
        // ajouter() saved each photo before its batch name was set, so the names need a save of
        // their own.
        ASSERT_TRUE(Enregistrement::save(contexte()));
        ouvrir();
        montrer();
        // Set just before the rename because the name shown for the batch depends on the current
        // language; ouvrir() and montrer() ran in French.
        definirLangueCourante(c.langue);
        etat().setFilter(LibraryFilter::batch(stocke));
        etat().setLotRenomme(stocke);
        etat().setNouveauNomDeLot(c.saisie);

        renommages().renommerLeLot();
        definirLangueCourante(LangueInterface::francais);

        EXPECT_FALSE(etat().lotRenomme().has_value()) << "the alert closes";
        QStringList lots;
        for (const auto& photo : bibliotheque->photos())
            lots.push_back(photo->importBatchName());
        lots.sort();
        // Both lists are sorted since the order of the photos does not matter here. For "
        // Vacances  " the trimmed name is expected three times, next to the untouched "Mariage".
        QStringList attendus{u"Mariage"_s, c.lotAttendu, c.lotAttendu, c.lotAttendu};
        attendus.sort();
        EXPECT_EQ(lots, attendus);
        // The filter follows the batch to its new name; otherwise it would keep asking for a batch
        // that no photo has any more.
        EXPECT_EQ(etat().filter(), LibraryFilter::batch(c.lotAttendu));
        if (c.message.isEmpty()) {
            EXPECT_FALSE(etat().banner().has_value());
        } else {
            ASSERT_TRUE(etat().banner().has_value());
            EXPECT_EQ(etat().banner()->title, u"Lot renommé"_s);
            EXPECT_EQ(etat().banner()->message, c.message);
            EXPECT_FALSE(contexte().hasChanges()) << "saved";
        }
        EXPECT_EQ(fenetre->annulations().count(), 0) << "a batch rename is not undone";
    }
}

TEST_F(DesRenommages, renommeUnePhotoSousUnNomNettoyeOuDitPourquoiNon)
{
    auto p = ajouter(u"x.jpg"_s);
    ouvrir();
    montrer();

    // The name is given without its extension, so "x" is what x.jpg is already called.
    renommages().renommerUnePhoto(p, u"x"_s);
    EXPECT_FALSE(etat().banner().has_value()) << "its own name: nothing";
    EXPECT_EQ(fenetre->annulations().count(), 0);

    // Nothing is left of this name once its spaces and dots are removed, so the rename is refused
    // with a banner and the file stays as it was.
    renommages().renommerUnePhoto(p, u"  ...  "_s);
    ASSERT_TRUE(etat().banner().has_value());
    EXPECT_EQ(etat().banner()->title, u"Renommage impossible"_s);
    EXPECT_EQ(etat().banner()->message, u"x.jpg — nom vide"_s);
    EXPECT_TRUE(etat().banner()->isError);
    EXPECT_EQ(nomsSurLeDisque(), QStringList({u"x.jpg"_s}));

    // The leading dot goes, the slash and the colon each become a hyphen, and the photo's own
    // extension is put back: "Nuit-à-Lyon.jpg".
    renommages().renommerUnePhoto(p, u".Nuit/à:Lyon"_s);
    EXPECT_EQ(p->fileName(), u"Nuit-à-Lyon.jpg"_s);
    EXPECT_EQ(nomsSurLeDisque(), QStringList({u"Nuit-à-Lyon.jpg"_s}));
    EXPECT_EQ(etat().banner()->title, u"Renommage terminé"_s);
    EXPECT_EQ(etat().banner()->message, u"1 photo"_s);
    // One entry for three calls: neither the unchanged name nor the refused one was put on the
    // stack.
    EXPECT_EQ(fenetre->annulations().count(), 1);
    EXPECT_EQ(fenetre->annulations().undoText(), u"Renommage"_s);
}

TEST_F(DesRenommages, compteLesJumeauxEtLeXmpDUnePaire)
{
    // The file holds JPEG data under a .CR2 name; the rename works on names and paths, so this is
    // enough for a pair.
    auto paire = ajouter(u"IMG_1.CR2"_s);
    ecrireJPEG(u"IMG_1.JPG"_s, 60, 40);
    QFile xmp(chemin(u"IMG_1.xmp"_s));
    ASSERT_TRUE(xmp.open(QIODevice::WriteOnly));
    xmp.write("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    xmp.close();
    // The JPEG is tied to the photo by this path. Nothing here ties the .xmp to it except the
    // shared base name IMG_1.
    paire->setCompanionPath(chemin(u"IMG_1.JPG"_s));
    ASSERT_TRUE(Enregistrement::save(contexte()));
    ouvrir();
    montrer();

    renommages().renommerUnePhoto(paire, u"Tour"_s);
    // All three files take the new base name, and each extension keeps its case. The banner then
    // counts one photo but three files.
    EXPECT_EQ(nomsSurLeDisque(), QStringList({u"Tour.CR2"_s, u"Tour.JPG"_s, u"Tour.xmp"_s}));
    ASSERT_TRUE(etat().banner().has_value());
    EXPECT_EQ(etat().banner()->message, u"1 photo — 3 fichiers au total, jumeaux et .xmp compris"_s);
    EXPECT_FALSE(etat().banner()->isError);
}

TEST_F(DesRenommages, defaitEtRefaitSixRenommagesEnSautantUnePhotoRetiree)
{
    QList<std::shared_ptr<Photo>> six;
    for (int i = 1; i <= 6; ++i)
        six.push_back(ajouter(u"IMG_%1.jpg"_s.arg(i)));
    ouvrir();
    montrer();
    QList<std::pair<std::shared_ptr<Photo>, QString>> noms;
    for (int i = 0; i < 6; ++i)
        noms.push_back({six[i], u"Vacances %1"_s.arg(i + 1)});

    // The six renames are applied in one call and make a single undo entry, so one undo() brings
    // all six names back.
    renommages().appliquerLesRenommages(RenameService::projets(noms));
    const QStringList renommes{u"Vacances 1.jpg"_s, u"Vacances 2.jpg"_s, u"Vacances 3.jpg"_s, u"Vacances 4.jpg"_s,
        u"Vacances 5.jpg"_s, u"Vacances 6.jpg"_s};
    EXPECT_EQ(nomsSurLeDisque(), renommes);
    EXPECT_EQ(etat().banner()->message, u"6 photos"_s);
    ASSERT_EQ(fenetre->annulations().count(), 1);

    fenetre->annulations().undo();
    EXPECT_EQ(nomsSurLeDisque(),
        QStringList({u"IMG_1.jpg"_s, u"IMG_2.jpg"_s, u"IMG_3.jpg"_s, u"IMG_4.jpg"_s, u"IMG_5.jpg"_s, u"IMG_6.jpg"_s}));
    EXPECT_EQ(six[0]->fileName(), u"IMG_1.jpg"_s);

    // One photo leaves the library; its file stays where it is.
    contexte().remove(six[2]);
    ASSERT_TRUE(Enregistrement::save(contexte()));
    // The entry still covers six photos, but the one removed is skipped: IMG_3.jpg keeps its name
    // while the other five become "Vacances" again.
    fenetre->annulations().redo();
    EXPECT_EQ(nomsSurLeDisque(),
        QStringList({u"IMG_3.jpg"_s, u"Vacances 1.jpg"_s, u"Vacances 2.jpg"_s, u"Vacances 4.jpg"_s, u"Vacances 5.jpg"_s,
            u"Vacances 6.jpg"_s}));
    // Only those five have to go back; IMG_3.jpg already has its first name and must not be
    // disturbed.
    fenetre->annulations().undo();
    EXPECT_EQ(nomsSurLeDisque(),
        QStringList({u"IMG_1.jpg"_s, u"IMG_2.jpg"_s, u"IMG_3.jpg"_s, u"IMG_4.jpg"_s, u"IMG_5.jpg"_s, u"IMG_6.jpg"_s}));
}

TEST(LaBanniereDuRenommage, nommeLesTroisPremiersEchecs)
{
    definirLangueCourante(LangueInterface::francais);
    // Filled in by hand: with as many files as photos, the message has no total of files, unlike
    // the pair's 1 photo and 3 files. All 4 failures are counted, but "d.jpg" is not named.
    RenameService::Bilan bilan;
    bilan.renommees = 6;
    bilan.fichiers = 6;
    for (const auto& nom : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"d.jpg"_s})
        bilan.echecs.push_back({nom, u"verrouillé"_s});
    const auto banniere = BannieresDuSuivi::renommage(bilan);
    EXPECT_EQ(banniere.title, u"Renommage terminé avec des erreurs"_s);
    EXPECT_EQ(banniere.message, u"6 photos — 4 échecs (a.jpg, b.jpg, c.jpg)"_s);
    EXPECT_TRUE(banniere.isError);
    definirLangueCourante(LangueInterface::chinois);
    // The separator between the names follows the language too.
    EXPECT_TRUE(BannieresDuSuivi::renommage(bilan).message.contains(u"a.jpg、b.jpg、c.jpg"_s));
    // The language is global and this test has no fixture to restore it, so it is put back by
    // hand.
    definirLangueCourante(LangueInterface::francais);
}

} // namespace
