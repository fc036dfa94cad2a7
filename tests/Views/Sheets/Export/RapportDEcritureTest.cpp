// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/RapportDEcriture.h"
#include "Views/Sheets/Export/ReglesDEcriture.h"

#include "Metadata/EcritureParLot.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "support/AffichageQt.h"
#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MetadataWriter::Summary;

namespace {

QSet<QUuid> identifiants(int nombre)
{
    QSet<QUuid> ids;
    for (int i = 0; i < nombre; ++i)
        ids.insert(QUuid::createUuid());
    return ids;
}

QList<MetadataWriter::FichierEnEchec> echecs(int nombre)
{
    QList<MetadataWriter::FichierEnEchec> liste;
    for (int i = 0; i < nombre; ++i)
        liste.append({u"f%1.jpg"_s.arg(i + 1), u"fichier verrouillé"_s});
    return liste;
}

struct CasDeRapport {
    const char* nom;
    Summary resume;
    bool dansUnDossier;
    int nonTraitees;
    QString texte;
    qsizetype details;
    bool erreurs;
    QString titre;
    QString message;
};

Summary resume(
    int ecrits, int reussies, QList<MetadataWriter::FichierEnEchec> enEchec = {}, int renommees = 0, int remplacees = 0)
{
    Summary s;
    s.written = ecrits;
    s.succeededIDs = identifiants(reussies);
    s.failures = std::move(enEchec);
    s.copiesRenommees = renommees;
    s.copiesRemplacees = remplacees;
    return s;
}

class TheWriteReport : public ::testing::TestWithParam<CasDeRapport> {
protected:
    SousLInterface langue{LangueInterface::francais};
};

TEST_P(TheWriteReport, listsItsCountedLinesDetailsAndBanner)
{
    const CasDeRapport& cas = GetParam();
    const RapportDEcriture rapport = RapportDEcriture::depuis(cas.resume, cas.dansUnDossier, cas.nonTraitees);
    EXPECT_EQ(rapport.texte(), cas.texte);
    EXPECT_EQ(rapport.details.size(), cas.details);
    EXPECT_EQ(rapport.avecErreurs, cas.erreurs);
    const Banner banniere = rapport.banniere();
    EXPECT_EQ(banniere.title, cas.titre);
    EXPECT_EQ(banniere.message, cas.message);
    EXPECT_EQ(banniere.isError, cas.erreurs);
    EXPECT_FALSE(banniere.id.isNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, TheWriteReport,
    ::testing::Values(CasDeRapport{"nothingDone", resume(0, 0), false, 0, u"Rien à faire."_s, 0, false,
                          u"Export terminé"_s, u"0 photo exportée."_s},
        CasDeRapport{"oneFailure", resume(4, 4, echecs(1)), false, 0, u"4 fichiers mis à jour, 1 échec (f1.jpg)."_s, 1,
            true, u"Écriture terminée avec des erreurs"_s, u"4 fichiers mis à jour, 1 échec (f1.jpg)."_s},
        CasDeRapport{"fiveFailures", resume(0, 0, echecs(5)), false, 0, u"5 échecs (f1.jpg, f2.jpg, f3.jpg…)."_s, 5,
            true, u"Écriture terminée avec des erreurs"_s, u"5 échecs (f1.jpg, f2.jpg, f3.jpg…)."_s},
        CasDeRapport{"twentyFailures", resume(0, 0, echecs(20)), false, 0, u"20 échecs (f1.jpg, f2.jpg, f3.jpg…)."_s,
            12, true, u"Écriture terminée avec des erreurs"_s, u"20 échecs (f1.jpg, f2.jpg, f3.jpg…)."_s},
        CasDeRapport{"twoRenamed", resume(2, 2, {}, 2), true, 0,
            u"2 copies écrites, 2 copies renommées, leur nom était déjà pris."_s, 0, false, u"Export terminé"_s,
            u"2 photos exportées, 2 copies renommées, leur nom était déjà pris."_s},
        CasDeRapport{"twoReplaced", resume(2, 2, {}, 0, 2), true, 0,
            u"2 copies écrites, 2 anciennes copies mises à la Corbeille."_s, 0, false, u"Export terminé"_s,
            u"2 photos exportées, 2 anciennes copies mises à la Corbeille."_s},
        CasDeRapport{"cutShort", resume(1, 1), false, 3,
            u"1 fichier mis à jour, 3 photos non traitées : écriture interrompue."_s, 0, true,
            u"Écriture terminée avec des erreurs"_s,
            u"1 fichier mis à jour, 3 photos non traitées : écriture interrompue."_s}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(AWriteReportInEnglish, takesTheSingularForOneOnlyAndListsPartialsBeforeFailures)
{
    SousLInterface langue(LangueInterface::anglais);
    Summary s = resume(0, 0, echecs(1));
    s.partialIDs = identifiants(1);
    s.partialDetails = {{u"r.CR2"_s, u"r.xmp"_s, u"r.jpg — locked"_s}};
    const RapportDEcriture rapport = RapportDEcriture::depuis(s, false, 1);
    EXPECT_EQ(rapport.lignes,
        (QStringList{u"1 partial export"_s, u"1 failure (f1.jpg)"_s, u"1 photo not handled: write interrupted"_s}));
    ASSERT_EQ(rapport.details.size(), 2);
    EXPECT_TRUE(rapport.details[0].startsWith(u"r.CR2"_s));
    EXPECT_EQ(RapportDEcriture::depuis(resume(0, 0), false).banniere().message, u"0 photos exported."_s);
}

TEST(TheStatusRule, exportsOnlyPhotosAlreadyReadyOrExported)
{
    using S = PhotoStatus;
    const struct {
        S avant;
        bool complete, partielle;
        std::optional<S> apres;
    } cas[] = {
        {S::pret, true, false, S::exporte},
        {S::exporte, false, true, S::exportPartiel},
        {S::exportPartiel, true, false, S::exporte},
        {S::pret, false, false, std::nullopt},
        {S::aTraiter, true, false, std::nullopt},
        {S::enAnalyse, true, false, std::nullopt},
        {S::erreur, false, true, std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(statutApresEcriture(c.avant, c.complete, c.partielle), c.apres) << rawValue(c.avant).toStdString();
}

TEST(TheActionLabel, followsTheDestinationTheCountAndTheServer)
{
    SousLInterface langue(LangueInterface::francais);
    using D = DestinationDEcriture;
    using ReglesDEcriture::libelleDeLAction;
    EXPECT_EQ(libelleDeLAction(D::originaux, 0, {}), u"Écrire dans 0 photo"_s);
    EXPECT_EQ(libelleDeLAction(D::originaux, 3, {}), u"Écrire dans 3 photos"_s);
    EXPECT_EQ(libelleDeLAction(D::copies, 1, {}), u"Copier et écrire 1 photo"_s);
    EXPECT_EQ(libelleDeLAction(D::serveur, 2, u"Studio"_s), u"Envoyer 2 photos vers « Studio »"_s);
    EXPECT_EQ(libelleDeLAction(D::serveur, 2, std::nullopt), u"Envoyer 2 photos"_s);
    SousLInterface anglais(LangueInterface::anglais);
    EXPECT_EQ(libelleDeLAction(D::originaux, 0, {}), u"Write into 0 photos"_s);
}

TEST(TheRetainedServer, isTheChosenOneWhileListedElseTheOnlyOne)
{
    ServeurDEnvoi a;
    a.nom = u"A"_s;
    ServeurDEnvoi b;
    b.nom = u"B"_s;
    using ReglesDEcriture::serveurRetenu;
    EXPECT_EQ(serveurRetenu({a, b}, b.id)->nom, u"B"_s);
    EXPECT_EQ(serveurRetenu({a, b}, std::nullopt), std::nullopt) << "two servers and no choice";
    EXPECT_EQ(serveurRetenu({a, b}, QUuid::createUuid()), std::nullopt) << "the chosen server was deleted";
    EXPECT_EQ(serveurRetenu({a}, b.id)->nom, u"A"_s) << "one server left is used";
    EXPECT_EQ(serveurRetenu({}, std::nullopt), std::nullopt);
}

TEST(ThePhotosWithoutTheLanguage, needACaptionAndOneKeywordLeftOnceTrimmed)
{
    const auto photo = [](const QString& legende, const QStringList& motsCles, const QString& titre = {}) {
        auto p = std::make_shared<Photo>(u"p.jpg"_s, u"/tmp/p.jpg"_s, u"jpg"_s);
        p->enregistrerFiche({titre, legende, motsCles}, MetadataLanguage::allemand);
        return p;
    };
    using ReglesDEcriture::photosSansLaLangue;
    EXPECT_EQ(photosSansLaLangue({photo(u"Hafen"_s, {u"  "_s, u""_s})}, MetadataLanguage::allemand), 1);
    EXPECT_EQ(photosSansLaLangue({photo(u"   "_s, {u"Boot"_s})}, MetadataLanguage::allemand), 1);
    EXPECT_EQ(photosSansLaLangue({photo(u"Hafen"_s, {u"Boot"_s})}, MetadataLanguage::allemand), 0)
        << "the title plays no part";
    EXPECT_EQ(photosSansLaLangue({photo(u"Hafen"_s, {u"Boot"_s})}, MetadataLanguage::espagnol), 1);
}

TEST(TheCopyFolder, showsTheHomeFolderAsATilde)
{
    SousLInterface langue(LangueInterface::francais);
    using ReglesDEcriture::dossierAffiche;
    EXPECT_EQ(dossierAffiche(u"/home/ana/Photos/Export"_s, u"/home/ana"_s), u"~/Photos/Export"_s);
    EXPECT_EQ(dossierAffiche(u"/home/anabelle/x"_s, u"/home/ana"_s), u"/home/anabelle/x"_s);
    EXPECT_EQ(dossierAffiche({}, u"/home/ana"_s), u"Aucun dossier choisi"_s);
}

} // namespace
