// SPDX-License-Identifier: GPL-3.0-or-later
// An import into a library whose volume is full, through the program's window: the user is told
// in the window's banner, which names the full disk and stays over the empty library until a save
// succeeds, nothing is half saved, and once room is back the next import works without a restart.
#include "FenetreDuProgramme.h"

#include "App/FichiersAOuvrir.h"
#include "App/PictavoApp.h"
#include "Library/Photos/Bibliotheque.h"
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Store/ModelContext.h"

#include "support/DisquePleinDeTest.h"
#include "support/ImagesDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

struct UneBibliothequeSurUnDisquePlein : FenetreDuProgramme {
    std::optional<DisquePleinDeTest> disque;
    QString dossierAImporter;

    void SetUp() override
    {
        FenetreDuProgramme::SetUp();
        // The program's thumbnail folder, beside its library, on a small volume of its own: the
        // store may still take a few records (its journal has room left from earlier writes)
        // while no file can be written beside it.
        disque.emplace(qEnvironmentVariable("XDG_DATA_HOME") + u"/Pictavo/Vignettes Pictavo"_s, 1024 * 1024);
        if (!disque->pret())
            GTEST_SKIP() << disque->erreur().toStdString();
        dossierAImporter = chemin(u"Voyage"_s);
        ASSERT_TRUE(QDir().mkpath(dossierAImporter));
        const QByteArray jpeg = ImagesDeTest::image(u"jpg"_s);
        for (const QString& nom : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}) {
            QFile fichier(dossierAImporter + u'/' + nom);
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(jpeg);
        }
    }
    void TearDown() override
    {
        FenetreDuProgramme::TearDown();
        disque.reset();
    }

    // The folder handed over by the desktop, as a second launch hands it.
    static void remettreLeDossier(const QString& dossier)
    {
        FichiersAOuvrir::shared().ajouter({QUrl::fromLocalFile(dossier)});
    }

    // The texts of the labels the window shows.
    QStringList textesAffiches() const
    {
        QStringList textes;
        for (const QLabel* label : fenetre().findChildren<QLabel*>())
            if (label->isVisible())
                textes << label->text();
        return textes;
    }
    bool affiche(const QString& texte) const
    {
        for (const QString& affiche : textesAffiches())
            if (affiche.contains(texte))
                return true;
        return false;
    }
};

} // namespace

TEST_F(UneBibliothequeSurUnDisquePlein, saysSoInTheBannerAndImportsOnceRoomIsBack)
{
    demarrer(LangueInterface::anglais);
    ASSERT_TRUE(disque->remplir());

    remettreLeDossier(dossierAImporter);
    // The full disk by its mount point: this system has no startup disk. The photos the import
    // could not save are taken back, and the library holds no other change: nothing is said to be
    // kept in memory, and the import's banner says the photos were not imported.
    const QString phrase = u"The library can no longer be saved: the disk that holds it (%1) is full. Free up "
                           u"space on that disk."_s.arg(disque->dossier());
    ASSERT_TRUE(attendre([&] { return affiche(phrase); })) << textesAffiches().join(u" | "_s).toStdString();
    EXPECT_TRUE(affiche(u"The photos were not imported: nothing was added to the library."_s))
        << textesAffiches().join(u" | "_s).toStdString();
    EXPECT_FALSE(affiche(u"memory"_s)) << textesAffiches().join(u" | "_s).toStdString();
    EXPECT_TRUE(app().bibliotheque().photos().isEmpty());
    EXPECT_FALSE(contexte().hasChanges());
    // The window's card goes after its seconds; the banner stays, over the empty library's
    // invitation, until a save succeeds.
    contenu().etat().setBanner(std::nullopt);
    tourner();
    EXPECT_TRUE(contenu().bibliothequeVide().isVisible());
    const auto* bandeau = fenetre().findChild<QWidget*>(u"bibliothequeNonEnregistree"_s);
    ASSERT_NE(bandeau, nullptr);
    EXPECT_TRUE(bandeau->isVisible());
    EXPECT_TRUE(affiche(phrase)) << textesAffiches().join(u" | "_s).toStdString();
    EXPECT_FALSE(affiche(u"memory"_s)) << textesAffiches().join(u" | "_s).toStdString();

    // Room again: the same folder handed over once more is imported in the same run.
    ASSERT_TRUE(QFile::remove(disque->dossier() + u"/remplissage"_s));
    remettreLeDossier(dossierAImporter);
    ASSERT_TRUE(attendre([&] { return app().bibliotheque().photos().size() == 3; }))
        << textesAffiches().join(u" | "_s).toStdString();
    EXPECT_TRUE(attendre([&] { return affiche(u"3 photos imported"_s); }))
        << textesAffiches().join(u" | "_s).toStdString();
    EXPECT_FALSE(affiche(phrase));
    // Each photo with its thumbnail, none left empty by the first try.
    const QFileInfoList vignettes = QDir(disque->dossier()).entryInfoList({u"*.jpg"_s}, QDir::Files);
    EXPECT_EQ(vignettes.size(), 3);
    for (const QFileInfo& vignette : vignettes)
        EXPECT_GT(vignette.size(), 0) << vignette.fileName().toStdString();
}
