// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Calculs/BatchValues.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
std::shared_ptr<Photo> photo()
{
    return std::make_shared<Photo>(u"a.jpg"_s, u"/p/a.jpg"_s, u"jpg"_s);
}

// The names of the properties that `ecrire` writes on the photo, equal values included.
QSet<QString> ecrituresPendant(Photo& photo, const std::function<void()>& ecrire)
{
    // Trackers of properties left unwritten outlive this call: they share the set, not this frame.
    auto ecrites = std::make_shared<QSet<QString>>();
    const auto& proprietes = Photo::entite().proprietes;
    for (int i = 0; i < int(proprietes.size()); ++i) {
        const QString nom = proprietes[i].nom;
        suivreLesChangements([&photo, i] { (void)photo.valeur(i); }, [ecrites, nom] { ecrites->insert(nom); });
    }
    ecrire();
    return *ecrites;
}

TEST(BatchValues, isEmptyWithoutAnyChange)
{
    BatchValues vide;
    EXPECT_TRUE(vide.isEmpty());
    vide.replaceTags = true;
    vide.autresLangues[MetadataLanguage::allemand] = DescriptionDuLot{};
    EXPECT_TRUE(vide.isEmpty());

    const std::function<void(BatchValues&)> modifications[] = {
        [](BatchValues& v) { v.lieuPrecis = QString(); },
        [](BatchValues& v) { v.captionFR = u"x"_s; },
        [](BatchValues& v) { v.notes = QString(); },
        [](BatchValues& v) { v.exclusive = false; },
        [](BatchValues& v) { v.licenseType = LicenseType::rf; },
        [](BatchValues& v) { v.peopleCount = PeopleCount::aucune; },
        [](BatchValues& v) { v.status = PhotoStatus::aTraiter; },
        [](BatchValues& v) { v.jourImpose = QDateTime::currentDateTimeUtc(); },
        [](BatchValues& v) { v.addedTags = {u" "_s}; },
        [](BatchValues& v) { v.motsClesFR.retraits = {u"a"_s}; },
        [](BatchValues& v) { v.autresLangues[MetadataLanguage::chinois].legende = QString(); },
        [](BatchValues& v) { v.autresLangues[MetadataLanguage::espagnol].motsCles.ajouts = {u"a"_s}; },
    };
    for (const auto& modifier : modifications) {
        BatchValues valeurs;
        modifier(valeurs);
        EXPECT_FALSE(valeurs.isEmpty());
    }
}

TEST(BatchValues, writesThePresentFieldsEvenWhenEqualAndLeavesTheOthersAlone)
{
    auto p = photo();
    p->setCity(u"Lyon"_s);
    p->setCredit(u"AFP"_s);
    p->setRegion(u"Rhône"_s);

    BatchValues vide;
    EXPECT_TRUE(ecrituresPendant(*p, [&] { vide.apply(*p); }).isEmpty());

    BatchValues valeurs;
    valeurs.city = QString();  // le texte vide vide le champ
    valeurs.credit = u"AFP"_s; // déjà là : écrit quand même
    valeurs.licenseType = LicenseType::rm;
    valeurs.peopleCount = PeopleCount::quatrePlus;
    valeurs.status = PhotoStatus::exportPartiel;
    valeurs.modelRelease = true;
    const auto ecritures = ecrituresPendant(*p, [&] { valeurs.apply(*p); });
    EXPECT_EQ(ecritures,
        (QSet<QString>{
            u"city"_s, u"credit"_s, u"licenseTypeRaw"_s, u"peopleCountRaw"_s, u"statusRaw"_s, u"modelRelease"_s}));
    EXPECT_EQ(p->city(), QString());
    EXPECT_EQ(p->region(), u"Rhône"_s);
    EXPECT_EQ(p->licenseTypeRaw(), u"rm"_s);
    EXPECT_EQ(p->peopleCountRaw(), u"quatrePlus"_s);
    EXPECT_EQ(p->statusRaw(), u"exportPartiel"_s);
    EXPECT_TRUE(p->modelRelease());
}

TEST(BatchValues, keepsTheOtherKeywordsOfEachPhoto)
{
    // Keywords the selection shares, edited in the batch entry: "Mer" dropped, "Soleil" added.
    BatchValues valeurs;
    valeurs.motsClesEN = ChangementDeMotsCles::entre({u"Plage"_s, u"Mer"_s}, {u"Plage"_s, u"Soleil"_s});
    ASSERT_EQ(valeurs.motsClesEN, (ChangementDeMotsCles{{u"Soleil"_s}, {u"Mer"_s}}));

    struct Cas {
        QStringList avant;
        QStringList apres;
    };
    const Cas cas[] = {
        {{u"Plage"_s, u"Mer"_s, u"Chien"_s}, {u"Plage"_s, u"Chien"_s, u"Soleil"_s}},
        {{u"mer"_s, u"Voile"_s, u"Plage"_s, u"MER"_s}, {u"Voile"_s, u"Plage"_s, u"Soleil"_s}},
        {{u"soleil"_s, u"Mer"_s}, {u"soleil"_s}},
        {{}, {u"Soleil"_s}},
    };
    for (const Cas& c : cas) {
        auto p = photo();
        p->setTagsEN(c.avant);
        p->setTagsFR({u"Plage"_s});
        valeurs.apply(*p);
        EXPECT_EQ(p->tagsEN(), c.apres) << c.avant.join(u',').toStdString();
        EXPECT_EQ(p->tagsFR(), QStringList{u"Plage"_s});
    }
}

TEST(BatchValues, extendsOrReplacesWithTheAddedKeywords)
{
    struct Cas {
        QStringList ajoutes;
        bool remplacer;
        QStringList avant;
        QStringList apres;
    };
    const Cas cas[] = {
        {{u" paris "_s, u"Paris"_s, u"   "_s}, false, {u"Paris"_s}, {u"Paris"_s}},
        {{u" paris "_s, u"Paris"_s, u"   "_s}, false, {}, {u"paris"_s}},
        {{u"\tLyon"_s, u"Nice"_s}, false, {u"Lyon"_s, u"Mer"_s}, {u"Lyon"_s, u"Mer"_s, u"Nice"_s}},
        {{u"\tLyon"_s, u"Nice"_s}, true, {u"Lyon"_s, u"Mer"_s}, {u"Lyon"_s, u"Nice"_s}},
        {{u"  "_s, u"\t"_s}, true, {u"Lyon"_s, u"Mer"_s}, {}}, {{u"  "_s}, false, {u"Lyon"_s}, {u"Lyon"_s}},
        {{u"Ville\n"_s}, false, {u"Ville"_s}, {u"Ville"_s, u"Ville\n"_s}}, // les fins de ligne restent
    };
    for (const Cas& c : cas) {
        auto p = photo();
        p->setTagsEN(c.avant);
        p->setTagsFR(c.avant);
        p->setManualTags(c.avant);
        BatchValues valeurs;
        valeurs.addedTags = c.ajoutes;
        valeurs.replaceTags = c.remplacer;
        valeurs.apply(*p);
        EXPECT_EQ(p->tagsEN(), c.apres) << c.ajoutes.join(u',').toStdString();
        EXPECT_EQ(p->tagsFR(), c.apres);
        EXPECT_EQ(p->manualTags(), c.apres);
    }
}

TEST(ChangementDeMotsCles, removesIgnoringCaseAndAppendsAtTheEnd)
{
    const QStringList liste{u"Paris"_s, u"Chat"_s, u"paris"_s, u"Été"_s, u"Chien"_s, u"Chien"_s};
    EXPECT_EQ(appliquerChangement(liste, {}, {u"PARIS"_s}), (QStringList{u"Chat"_s, u"Été"_s, u"Chien"_s, u"Chien"_s}));
    EXPECT_EQ(appliquerChangement(liste, {u"Chat"_s}, {u"chat"_s}),
        (QStringList{u"Paris"_s, u"paris"_s, u"Été"_s, u"Chien"_s, u"Chien"_s, u"Chat"_s}));
    EXPECT_EQ(appliquerChangement(liste, {}, {u"Ete"_s}), liste);                // l'accent compte
    EXPECT_EQ(appliquerChangement(liste, {}, {u"E\u0301TE\u0301"_s}).size(), 5); // son codage non
    EXPECT_EQ(appliquerChangement(liste, {}, {u" Paris"_s}), liste);             // l'espace compte
    EXPECT_EQ(appliquerChangement({}, {u"Loup"_s, u"LOUP"_s, u"Ours"_s}, {}), (QStringList{u"Loup"_s, u"Ours"_s}));
}

TEST(ChangementDeMotsCles, isTakenFromTwoLists)
{
    EXPECT_EQ(ChangementDeMotsCles::entre({u"Paris"_s}, {u"paris"_s}), ChangementDeMotsCles{});
    EXPECT_EQ(ChangementDeMotsCles::entre({u"A"_s, u"B"_s, u"B"_s}, {u"C"_s, u"a"_s, u"D"_s, u"C"_s}),
        (ChangementDeMotsCles{{u"C"_s, u"D"_s, u"C"_s}, {u"B"_s, u"B"_s}}));
    EXPECT_EQ(ChangementDeMotsCles::entre({u"Été"_s}, {u"Ete"_s}), (ChangementDeMotsCles{{u"Ete"_s}, {u"Été"_s}}));
    EXPECT_FALSE((ChangementDeMotsCles{{u"a"_s}, {}}) == (ChangementDeMotsCles{{u"A"_s}, {}}));
}

TEST(BatchValues, removesASecondaryCategoryOfAnotherBranchForANewPrimaryOne)
{
    struct Cas {
        QString secondaireAvant;
        std::optional<QString> secondaireDuLot;
        QString secondaireApres;
    };
    // medtop:20000056 is a second-level topic under medtop:16000000.
    const Cas cas[] = {
        {u"medtop:20000056"_s, std::nullopt, QString()},
        {u"medtop:20000056"_s, u"medtop:20000002"_s, u"medtop:20000002"_s},
        {u"libre"_s, std::nullopt, u"libre"_s},                     // hors de la table
        {u"medtop:16000000"_s, std::nullopt, u"medtop:16000000"_s}, // premier niveau
    };
    for (const Cas& c : cas) {
        auto p = photo();
        p->setSecondaryCategory(c.secondaireAvant);
        BatchValues valeurs;
        valeurs.primaryCategory = u"medtop:04000000"_s;
        valeurs.secondaryCategory = c.secondaireDuLot;
        valeurs.apply(*p);
        EXPECT_EQ(p->primaryCategory(), u"medtop:04000000"_s);
        EXPECT_EQ(p->secondaryCategory(), c.secondaireApres) << c.secondaireAvant.toStdString();
    }

    auto memeBranche = photo();
    memeBranche->setSecondaryCategory(u"medtop:20000056"_s);
    BatchValues valeurs;
    valeurs.primaryCategory = u"medtop:16000000"_s;
    valeurs.apply(*memeBranche);
    EXPECT_EQ(memeBranche->secondaryCategory(), u"medtop:20000056"_s);
}

struct AParis : ::testing::Test {
    const QTimeZone paris{"Europe/Paris"};
    void SetUp() override { ASSERT_TRUE(paris.isValid()); }
    QDateTime a(int annee, int mois, int jour, QTime heure) const
    {
        return QDateTime(QDate(annee, mois, jour), heure, paris);
    }
};

TEST_F(AParis, keepsThePhotosLocalTimeAcrossADaylightSavingChangeWhenTheDayIsSet)
{
    auto p = photo();
    p->setDateTaken(a(2021, 3, 5, QTime(14, 22, 10, 500))); // heure d'hiver, UTC+1
    p->setDateIsUncertain(true);
    BatchValues valeurs;
    valeurs.jourImpose = a(2024, 7, 1, QTime(0, 0)); // heure d'été, UTC+2
    valeurs.apply(*p, paris);
    EXPECT_EQ(p->dateTaken(), a(2024, 7, 1, QTime(14, 22, 10, 500)));
    EXPECT_EQ(p->dateTaken()->toUTC().time(), QTime(12, 22, 10, 500));
    EXPECT_FALSE(p->dateIsUncertain());

    auto sansDate = photo();
    sansDate->setDateIsUncertain(true);
    valeurs.apply(*sansDate, paris);
    EXPECT_EQ(sansDate->dateTaken(), valeurs.jourImpose);
    EXPECT_FALSE(sansDate->dateIsUncertain());
}

TEST_F(AParis, takesTheTimeOfTheBatchDateWhenTheDayIsSet)
{
    auto p = photo();
    p->setDateTaken(a(2020, 1, 1, QTime(8, 0)));
    BatchValues valeurs;
    valeurs.dateTaken = a(2023, 10, 29, QTime(1, 30)); // la veille du retour à l'heure d'hiver
    valeurs.jourImpose = a(2023, 3, 26, QTime(23, 0));
    valeurs.apply(*p, paris);
    EXPECT_EQ(p->dateTaken(), a(2023, 3, 26, QTime(1, 30)));
}

TEST_F(AParis, readsAnHourSkippedBySummerTimeAsBeforeTheChange)
{
    const QDateTime jour = a(2024, 3, 31, QTime(12, 0));
    const QDateTime heure = a(2024, 1, 15, QTime(2, 30));
    EXPECT_EQ(combinerJourEtHeure(jour, heure, paris), a(2024, 3, 31, QTime(3, 30)));
}

TEST_F(AParis, readsTheDayInTheUsersTimeZone)
{
    // 23:30 in Paris on 30 June is already 1 July in UTC+3, but still 30 June here.
    const QDateTime jour = a(2024, 6, 30, QTime(23, 30));
    const QDateTime heure = a(2021, 1, 10, QTime(7, 15));
    EXPECT_EQ(combinerJourEtHeure(jour, heure, paris), a(2024, 6, 30, QTime(7, 15)));
    EXPECT_EQ(combinerJourEtHeure(jour, std::nullopt, paris), jour);
}

TEST(BatchValues, keepsARemovalStillListedInALanguageAsAManualKeyword)
{
    auto p = photo();
    p->setTagsEN({u"Berlin"_s, u"Mur"_s});
    p->setManualTags({u"Berlin"_s, u"Mur"_s});
    p->enregistrerFiche({QString(), QString(), {u"berlin"_s}}, MetadataLanguage::allemand);
    BatchValues valeurs;
    valeurs.motsClesEN.retraits = {u"Berlin"_s, u"Mur"_s};
    valeurs.apply(*p);
    EXPECT_TRUE(p->tagsEN().isEmpty());
    EXPECT_EQ(p->manualTags(), QStringList{u"Berlin"_s});
}

TEST(BatchValues, rewritesEnglishAndFrenchUnchangedForAGermanOnlyAddition)
{
    auto p = photo();
    p->setTagsEN({u"Train"_s});
    p->setTagsFR({u"Gare"_s});
    p->enregistrerFiche({u"Titel"_s, QString(), {u"Zug"_s}}, MetadataLanguage::allemand);
    BatchValues valeurs;
    valeurs.autresLangues[MetadataLanguage::allemand].motsCles.ajouts = {u"Bahnhof"_s, u"zug"_s};
    valeurs.autresLangues[MetadataLanguage::espagnol] = DescriptionDuLot{}; // vide : sa fiche n'est pas écrite

    const auto ecritures = ecrituresPendant(*p, [&] { valeurs.apply(*p); });
    EXPECT_EQ(ecritures, (QSet<QString>{u"autresLangues"_s, u"tagsEN"_s, u"tagsFR"_s, u"manualTags"_s}));
    EXPECT_EQ(p->fiche(MetadataLanguage::allemand), (FicheDeLangue{u"Titel"_s, QString(), {u"Zug"_s, u"Bahnhof"_s}}));
    EXPECT_EQ(p->tagsEN(), QStringList{u"Train"_s});
    EXPECT_EQ(p->tagsFR(), QStringList{u"Gare"_s});
    EXPECT_EQ(p->manualTags(), (QStringList{u"Bahnhof"_s, u"zug"_s}));
}

TEST(BatchValues, replacesTheSheetsOfOtherLanguagesWithTheirTitlesAndCaptions)
{
    auto p = photo();
    p->enregistrerFiche({u"Alt"_s, u"Legende"_s, {u"Hund"_s}}, MetadataLanguage::allemand);
    BatchValues valeurs;
    valeurs.autresLangues[MetadataLanguage::allemand].titre = u"Neu"_s;
    valeurs.autresLangues[MetadataLanguage::chinois].legende = u"海滩"_s;
    valeurs.titreFR = u"Plage"_s;
    valeurs.apply(*p);
    EXPECT_EQ(p->fiche(MetadataLanguage::allemand), (FicheDeLangue{u"Neu"_s, u"Legende"_s, {u"Hund"_s}}));
    EXPECT_EQ(p->fiche(MetadataLanguage::chinois), (FicheDeLangue{QString(), u"海滩"_s, {}}));
    EXPECT_EQ(p->titreFR(), u"Plage"_s);
    EXPECT_TRUE(p->manualTags().isEmpty());
}

TEST(MotsClesManuels, stayTheSameWithoutAdditionOrRemoval)
{
    auto p = photo();
    p->setManualTags({u"A"_s});
    EXPECT_TRUE(ecrituresPendant(*p, [&] { updateManualTags(*p, {}, {}); }).isEmpty());
    updateManualTags(*p, {u"B"_s, u"a"_s}, {u"A"_s});
    EXPECT_EQ(p->manualTags(), (QStringList{u"B"_s, u"a"_s}));
}
} // namespace
