// SPDX-License-Identifier: GPL-3.0-or-later
// A library the program cannot open at its start, through its window: the red strip's headline
// says the true cause (a read-only disk, a link to nothing, a damaged file) with what to do, and
// only a damaged library sends the user to the support. Nothing on disk is made or changed.
#include "FenetreDuProgramme.h"

#include "App/PictavoApp.h"
#include "Library/Ouverture/EmplacementDeLaBibliotheque.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDErreurDOuverture.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/DisquePleinDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Lieu : std::uint8_t {
    disqueEnLectureSeule,     // a library of two photos on a volume mounted read-only
    lienVersUnDisqueAbsent,   // the library file links into a folder that is not there
    lienVersUnFichierDisparu, // the library file links to a missing file of a folder that is there
    fichierAbime,             // the file begins as a database, then holds nothing readable
};

struct CasDOuverture {
    const char* nom;
    Lieu lieu;
    const char* titre;
    const char* cause; // found in the strip's detail
    bool assistance;   // the detail sends the user to the support
};

struct UneBibliothequeNonOuverte : FenetreDuProgramme, ::testing::WithParamInterface<CasDOuverture> {
    QTemporaryDir ailleurs;
    std::optional<DisquePleinDeTest> disque;
    QString magasin;
    QString cible;

    void SetUp() override
    {
        FenetreDuProgramme::SetUp();
        magasin = emplacementDeLaBibliotheque(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(magasin).absolutePath()));
    }
    void TearDown() override
    {
        FenetreDuProgramme::TearDown();
        disque.reset();
    }

    // The library file where the program looks for it, as the case has it; false when this
    // machine cannot make it (a volume of its own needs root), with the reason.
    bool preparer(Lieu lieu, QString& raison)
    {
        switch (lieu) {
        case Lieu::disqueEnLectureSeule:
            disque.emplace(QFileInfo(magasin).absolutePath(), 4 * 1024 * 1024);
            if (!disque->pret()) {
                raison = disque->erreur();
                return false;
            }
            {
                auto conteneur
                    = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(magasin));
                for (const QString& nom : {u"IMG_1.JPG"_s, u"IMG_2.JPG"_s})
                    conteneur->mainContext().insert(std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s));
                conteneur->mainContext().save();
            }
            return disque->passerEnLectureSeule();
        case Lieu::lienVersUnDisqueAbsent:
            cible = ailleurs.filePath(u"Disque absent/Pictavo/default.store"_s);
            return QFile::link(cible, magasin);
        case Lieu::lienVersUnFichierDisparu:
            cible = ailleurs.filePath(u"default.store"_s);
            return QFile::link(cible, magasin);
        case Lieu::fichierAbime: {
            QFile fichier(magasin);
            return fichier.open(QIODevice::WriteOnly)
                && fichier.write(QByteArray("SQLite format 3") + QByteArray(4081, '\x5a')) == 4096;
        }
        }
        return false;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Causes, UneBibliothequeNonOuverte,
    ::testing::Values(
        CasDOuverture{"disqueEnLectureSeule", Lieu::disqueEnLectureSeule, "Votre bibliothèque est en lecture seule",
            "La bibliothèque se lit mais ne peut pas être écrite", false},
        CasDOuverture{"lienVersUnDisqueAbsent", Lieu::lienVersUnDisqueAbsent, "Votre bibliothèque est introuvable",
            "Le fichier de la bibliothèque (%1) est un lien vers %2, qui n'existe pas.", false},
        CasDOuverture{"lienVersUnFichierDisparu", Lieu::lienVersUnFichierDisparu, "Votre bibliothèque est introuvable",
            "Le fichier de la bibliothèque (%1) est un lien vers %2, qui n'existe pas.", false},
        CasDOuverture{"fichierAbime", Lieu::fichierAbime, "Votre bibliothèque n'a pas pu être ouverte",
            "La bibliothèque est abîmée : une partie de son fichier ne se lit plus.", true}),
    [](const ::testing::TestParamInfo<CasDOuverture>& info) { return std::string(info.param.nom); });

TEST_P(UneBibliothequeNonOuverte, saysTheTrueCauseInTheHeadlineOfTheRedStrip)
{
    const CasDOuverture cas = GetParam();
    QString raison;
    if (!preparer(cas.lieu, raison)) {
        if (!raison.isEmpty())
            GTEST_SKIP() << raison.toStdString();
        FAIL() << "the library file could not be made";
    }
    demarrer();
    ASSERT_FALSE(HasFatalFailure());

    const auto* panneau = contenu().panneauDErreur();
    ASSERT_NE(panneau, nullptr);
    EXPECT_TRUE(panneau->isVisible());
    EXPECT_EQ(panneau->titre()->text(), QString::fromUtf8(cas.titre));
    const QString detail = panneau->detail()->text();
    const QString cause
        = cible.isEmpty() ? QString::fromUtf8(cas.cause) : QString::fromUtf8(cas.cause).arg(magasin, cible);
    EXPECT_TRUE(detail.contains(cause)) << detail.toStdString();
    EXPECT_EQ(detail.contains(u"contactez l'assistance"_s), cas.assistance) << detail.toStdString();
    // The program works on an empty store in memory; nothing was made where a link points.
    EXPECT_TRUE(app().container()->configuration().enMemoire());
    EXPECT_TRUE(app().bibliotheque().photos().isEmpty());
    if (!cible.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(cible));
        EXPECT_TRUE(QFileInfo(magasin).isSymLink());
    }
}
