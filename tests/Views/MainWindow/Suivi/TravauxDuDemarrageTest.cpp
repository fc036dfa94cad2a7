// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/FenetreSurDesFichiers.h"

#include "Files/Renommage/JournalDeRenommage.h"
#include "Files/Renommage/RenameService.h"
#include "Runs/TravauxEnCours.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window shown over a library that an earlier run left in disorder: a photo still in analysis,
// a photo whose file went away, and optionally a rename cut short.
struct UnDemarrage : FenetreSurDesFichiers {
    std::shared_ptr<Photo> enAnalyse;
    std::shared_ptr<Photo> disparue;

    void SetUp() override
    {
        FenetreSurDesFichiers::SetUp();
        QDir(RenameService::dossierDesJournaux()).removeRecursively();
        TravauxEnCours::conteneurDesReprises().reset();
        enAnalyse = ajouter(u"analyse.jpg"_s);
        enAnalyse->setStatusRaw(u"enAnalyse"_s);
        disparue = ajouter(u"disparue.jpg"_s);
        ASSERT_TRUE(Enregistrement::save(contexte()));
        QFile::remove(chemin(u"disparue.jpg"_s));
    }

    void TearDown() override
    {
        FenetreSurDesFichiers::TearDown();
        QDir(RenameService::dossierDesJournaux()).removeRecursively();
        TravauxEnCours::conteneurDesReprises().reset();
    }

    // A rename of c.jpg to d.jpg cut short after the move, c.jpg since taken by another file: the
    // replay cannot put d.jpg back.
    void renommageInterrompu()
    {
        auto c = ajouter(u"c.jpg"_s);
        const auto ecrit = JournalDeRenommage::ecrire(RenameService::dossierDesJournaux(),
            {{c->identifier(), chemin(u"c.jpg"_s), chemin(u".pictavo-AAAA0001-0"_s), chemin(u"d.jpg"_s)}});
        ASSERT_TRUE(ecrit);
        ASSERT_TRUE(QFile::rename(chemin(u"c.jpg"_s), chemin(u"d.jpg"_s)));
        ecrireJPEG(u"c.jpg"_s, 10, 10);
    }

    [[nodiscard]] QStringList etapesDuDemarrage() const
    {
        QStringList resultat = etapes;
        resultat.removeAll(u"premier plan"_s); // the activation that came with the showing
        return resultat;
    }

    [[nodiscard]] QString statutRelu(const QUuid& id)
    {
        fenetre.reset();
        bibliotheque.reset();
        rouvrir();
        for (const auto& photo : contexte().fetch<Photo>())
            if (photo->identifier() == id)
                return photo->statusRaw();
        return {};
    }
};

TEST_F(UnDemarrage, remetEnOrdreDansLOrdreEtSauveLesPhotosLaisseesEnAnalyse)
{
    renommageInterrompu();
    ouvrir();
    EXPECT_FALSE(suivi().demarrageLance()) << "nothing before the window is shown";
    montrer();

    EXPECT_EQ(etapesDuDemarrage(), QStringList({u"lots"_s, u"compte"_s, u"offre"_s, u"reglages"_s, u"manquants"_s}));
    EXPECT_EQ(etat().restesDuRenommage(), QStringList({chemin(u"d.jpg"_s)}));
    EXPECT_TRUE(trouver(disparue->identifier())->fileIsMissing());
    EXPECT_EQ(TravauxEnCours::conteneurDesReprises().lock(), conteneur);
    EXPECT_EQ(statutRelu(enAnalyse->identifier()), u"aTraiter"_s);
}

TEST_F(UnDemarrage, laisseLesPhotosEtLesLotsDUnTravailEnCours)
{
    TravauxEnCours::compteurDeTravaux() = 1;
    ouvrir();
    montrer();
    TravauxEnCours::compteurDeTravaux() = 0;

    EXPECT_EQ(etapesDuDemarrage(), QStringList({u"compte"_s, u"offre"_s, u"reglages"_s, u"manquants"_s}));
    EXPECT_TRUE(etat().restesDuRenommage().isEmpty()) << "a clean earlier run leaves nothing";
    EXPECT_TRUE(trouver(disparue->identifier())->fileIsMissing());
    EXPECT_TRUE(TravauxEnCours::conteneurDesReprises().expired());
    EXPECT_EQ(statutRelu(enAnalyse->identifier()), u"enAnalyse"_s);
}

// The window closed in the turn it was shown, before its chores had begun: none of them runs.
TEST_F(UnDemarrage, neLanceRienQuandLaFenetreSeFermeAvantLeTourSuivant)
{
    ouvrir();
    fenetre->show();
    ASSERT_TRUE(suivi().demarrageLance());
    fenetre.reset();
    for (int tour = 0; tour < 5; ++tour)
        QCoreApplication::processEvents();
    EXPECT_EQ(etapesDuDemarrage(), QStringList());
}

} // namespace
