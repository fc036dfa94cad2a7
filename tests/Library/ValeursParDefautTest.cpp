// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/ValeursParDefaut.h"
#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/FileDesLots.h"
#include "Library/Annulations/Restauration.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// Turns literals into QString as UTF-8, which the accented letters and the © in the tests need.
QString t(const char* texte)
{
    return QString::fromUtf8(texte);
}

// An in-memory library with settings of its own: the defaults file lies in the test's temporary
// folder. Tests set defaults with definir(), create saved photos with photo(), then run the fill
// and compare the four fields.
struct DefaultValues : ::testing::Test, BibliothequeTemporaire {
    DefaultValues() : BibliothequeTemporaire(enMemoire) {}
    // Declared before reglages, which is constructed from it; members are initialised in order of
    // declaration.
    UserDefaults defaults{dossier.path() + QStringLiteral("/defaults.json")};
    // French system languages: loading the settings sets the interface language of later tests.
    AppSettings reglages{defaults, {QStringLiteral("fr-FR")}};
    QUndoStack pile;

    void definir(const char* pseudonyme, const char* credit, const char* source, const char* copyright)
    {
        reglages.setDefaultPseudonym(t(pseudonyme));
        reglages.setDefaultCredit(t(credit));
        reglages.setDefaultSource(t(source));
        reglages.setDefaultCopyright(t(copyright));
    }

    std::shared_ptr<Photo> photo(const char* pseudonyme, const char* credit, const char* source, const char* copyright)
    {
        auto p = std::make_shared<Photo>(t("a.jpg"), t("/a.jpg"), t("jpg"));
        p->setPseudonym(t(pseudonyme));
        p->setCredit(t(credit));
        p->setSource(t(source));
        p->setCopyright(t(copyright));
        contexte().insert(p);
        // Saved at once, so that a later aDesChangements() reports what the fill did and not the
        // creation.
        contexte().save();
        return p;
    }

    // The four fields in the same order as the arguments of definir() and photo(), so that the
    // lists compare by position.
    static QStringList champs(const Photo& p) { return {p.pseudonym(), p.credit(), p.source(), p.copyright()}; }
};

} // namespace

TEST_F(DefaultValues, fillOnlyEmptyFieldsWithTrimmedDefaults)
{
    // Once trimmed, these are "Moi", empty, "Agence" and empty: two defaults to give.
    definir("  Moi \n", " \t\n", "Agence", "");
    auto vide = photo("", "", "", "");
    auto blancs = photo(" \n ", "", "Source à moi", "\t");
    auto remplie = photo("Lui", "", "Ailleurs", "");
    // Counts photos, not fields: vide takes two values and blancs one. The empty fields of remplie
    // have no default to receive.
    EXPECT_EQ(appliquerLesValeursParDefaut({vide, blancs, remplie}, &reglages), 2);
    EXPECT_EQ(champs(*vide), (QStringList{t("Moi"), t(""), t("Agence"), t("")}));
    EXPECT_EQ(champs(*blancs), (QStringList{t("Moi"), t(""), t("Source à moi"), t("\t")}));
    EXPECT_EQ(champs(*remplie), (QStringList{t("Lui"), t(""), t("Ailleurs"), t("")}));
    EXPECT_FALSE(remplie->aDesChangements()) << "a photo with nothing to fill is not written";
}

TEST_F(DefaultValues, touchNothingWhenEveryDefaultIsEmpty)
{
    definir("", " ", "\n", "");
    auto p = photo("", "", "", "");
    Annulations::inscrire(
        t("Renommage"), &pile, [] {}, [] {});
    // Read after the registration, so that any difference at the end can come only from the fill.
    const qint64 compteur = Annulations::compteur();
    EXPECT_EQ(appliquerLesValeursParDefaut({p}, &reglages), 0);
    EXPECT_FALSE(p->aDesChangements());
    EXPECT_EQ(Annulations::compteur(), compteur);
}

TEST_F(DefaultValues, areABackgroundWriteThatAnOlderUndoKeeps)
{
    definir("", "Agence", "", "© Agence");
    auto p = photo("", "Ancien crédit", "", "");
    const QUuid id = p->identifier();
    // Plays the user's clearing of the credit; the action registered below describes it after the
    // fact.
    p->setCredit(QString());
    Enregistrement::save(contexte());
    ModelContext* c = &contexte();
    // The first function undoes by restoring the old credit, the second redoes by clearing it.
    // They capture the identifier and the context pointer by value because they outlive this
    // statement in the stack.
    Annulations::inscrire(
        t("Effacement des métadonnées"), &pile,
        [=] {
            restaurerTexte({{id, t("Ancien crédit")}}, *c, &Photo::setCredit);
        },
        [=] {
            restaurerTexte({{id, QString()}}, *c, &Photo::setCredit);
        });

    const auto debut = Annulations::journal().size();
    EXPECT_EQ(appliquerLesValeursParDefaut({p}, &reglages), 1);
    contexte().save();
    ASSERT_EQ(Annulations::journal().size(), debut + 2);
    EXPECT_EQ(Annulations::journal()[debut].avant, QVariant(QString()));

    // The action left the credit empty, but the fill has since written "Agence". Undoing must not
    // put "Ancien crédit" over that newer value.
    pile.undo();
    EXPECT_EQ(p->credit(), t("Agence")) << "the default written since stays";
    EXPECT_EQ(p->copyright(), t("© Agence"));
}

TEST_F(DefaultValues, overTheWholeLibrarySaveOnlyWhenAPhotoChanged)
{
    definir("Moi", "", "", "");
    auto p = photo("", "", "", "");
    auto q = photo("Lui", "", "", "");
    appliquerLesValeursParDefautATout(contexte(), &reglages);
    EXPECT_EQ(p->pseudonym(), t("Moi"));
    EXPECT_EQ(q->pseudonym(), t("Lui"));
    // The call over the whole library saves by itself, unlike appliquerLesValeursParDefaut, after
    // which the test above saves.
    EXPECT_FALSE(contexte().hasChanges());

    // Delivers whatever the first call left queued, so that the spy created next sees only the
    // second one.
    QCoreApplication::processEvents();
    QSignalSpy sauvegardes(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre);
    // Both pseudonyms are set by now, so nothing changes and no save may be announced.
    appliquerLesValeursParDefautATout(contexte(), &reglages);
    QCoreApplication::processEvents();
    EXPECT_EQ(sauvegardes.size(), 0);
}

namespace {

// A library in a file, which the fill's actor reads on a connection of its own: photos of five
// kinds in turn, the Credit default "Agence".
struct DefaultValuesInSlices : ::testing::Test, BibliothequeTemporaire {
    // The order is shared by three places: i % 5 gives the kind of photo i, the same number picks
    // its credit in the constructor, and attendu() switches on it. A new kind has to be added in
    // all of them.
    enum Sorte { vide, blanc, donne, effaceSansEnregistrer, donneSansEnregistrer };
    // A multiple of five, giving 120 photos of each kind.
    static constexpr int nombre = 600;

    UserDefaults defaults{dossier.path() + QStringLiteral("/defaults.json")};
    AppSettings reglages{defaults, {QStringLiteral("fr-FR")}};
    QList<std::shared_ptr<Photo>> photos;

    DefaultValuesInSlices()
    {
        reglages.setDefaultCredit(t(" Agence "));
        for (int i = 0; i < nombre; ++i) {
            auto p = std::make_shared<Photo>(t("a.jpg"), t("/a.jpg"), t("jpg"));
            // The starting credits by kind, as saved in the store. The last two are what
            // modifierSansEnregistrer() then turns around: "Studio" is cleared and the empty one
            // becomes "Moi".
            const char* credits[] = {"", " \n ", "Studio", "Studio", ""};
            p->setCredit(t(credits[i % 5]));
            contexte().insert(p);
            photos.push_back(p);
        }
        contexte().save();
    }

    // What the user does before the fill's first slice, left unsaved.
    void modifierSansEnregistrer()
    {
        for (int i = 0; i < nombre; ++i) {
            // Photo 3 loses "Studio" and photo 4 gets "Moi", while the store still holds the old
            // values. A fill that trusted the store alone would skip the first and overwrite the
            // second.
            if (i % 5 == effaceSansEnregistrer)
                photos[i]->setCredit({});
            else if (i % 5 == donneSansEnregistrer)
                photos[i]->setCredit(t("Moi"));
        }
    }

    static QString attendu(int i)
    {
        switch (i % 5) {
        case donne:
            return t("Studio");
        case donneSansEnregistrer:
            return t("Moi");
        // Empty, blank and just-cleared credits all end with the trimmed default, so photos 0, 1
        // and 3 expect "Agence".
        default:
            return t("Agence");
        }
    }

    // Every photo as expected, in the context and in the store.
    void verifier()
    {
        EXPECT_FALSE(contexte().hasChanges()) << "saved";
        // A new context reads the values from the store, so a photo filled in memory but not
        // written is caught.
        const auto relues = conteneur->nouveauContexte()->fetchValues<Photo>({t("identifier"), t("credit")});
        QHash<QUuid, QString> stockes;
        for (const auto& rangee : relues)
            stockes.insert(rangee.at(0).toUuid(), rangee.at(1).toString());
        ASSERT_EQ(stockes.size(), nombre);
        for (int i = 0; i < nombre; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(photos[i]->credit(), attendu(i));
            EXPECT_EQ(stockes.value(photos[i]->identifier()), attendu(i));
        }
    }
};

} // namespace

TEST_F(DefaultValuesInSlices, fillTheLibraryOnLaterTurnsAndKeepWhatTheUserGaveBefore)
{
    // Called before the user's changes: the fill is only queued here and must take into account
    // what is changed before its first slice.
    remplirLesValeursParDefautEnTranches(contexte(), &reglages);
    modifierSansEnregistrer();
    EXPECT_TRUE(photos[vide]->credit().isEmpty()) << "nothing filled before the loop turns";
    EXPECT_FALSE(FileDesLots::estVide());
    // qWait turns the event loop on which the slices run. The steps of 5 add up to a limit of
    // 30000 ms, so a stuck queue fails the assertion instead of hanging.
    for (int attente = 0; !FileDesLots::estVide() && attente < 30000; attente += 5)
        QTest::qWait(5);
    ASSERT_TRUE(FileDesLots::estVide());
    verifier();
}

TEST_F(DefaultValuesInSlices, areFinishedByAQuitBeforeTheLoopTurns)
{
    remplirLesValeursParDefautEnTranches(contexte(), &reglages);
    modifierSansEnregistrer();
    // What quitting does with the batch works still queued.
    FileDesLots::terminer();
    EXPECT_TRUE(FileDesLots::estVide());
    verifier();
}

TEST(DefaultValuesNotice, reachesItsListenersWhenPosted)
{
    QSignalSpy recues(&ValeursParDefautChangees::centre(), &ValeursParDefautChangees::recue);
    ValeursParDefautChangees::poster();
    // No event is processed between posting and counting, so the notice has to arrive during the
    // call to poster().
    EXPECT_EQ(recues.size(), 1);
    EXPECT_EQ(ValeursParDefautChangees::nom(), QStringLiteral("ValeursParDefautChangees"));
}
