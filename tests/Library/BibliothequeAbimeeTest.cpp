// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Store/VerificationDesPages.h"
#include "support/BibliothequeTemporaire.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray octetsDe(const QString& chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// A store of 5,000 photos, closed; each caption `longueurDeLegende` characters long.
struct UneBibliothequeDe5000Photos : ::testing::Test, BibliothequeTemporaire {
    void remplir(qsizetype longueurDeLegende)
    {
        for (int i = 0; i < 5'000; ++i) {
            auto photo = std::make_shared<Photo>(u"IMG_%1.JPG"_s.arg(i), u"/photos/IMG_%1.JPG"_s.arg(i), u"jpg"_s);
            photo->setCaptionEN(u"Boats in the harbour %1 "_s.arg(i).leftJustified(longueurDeLegende, u'.'));
            contexte().insert(photo);
        }
        contexte().save();
    }

    // A few pages from the middle of the file overwritten, with zeros then with bytes of no
    // meaning, as a failing disk or a stray write leaves them. The damage starts on the first
    // b-tree page from the middle: the long captions' overflow pages are read without any check
    // of their bytes, and a damage that met only them would go unseen by any read.
    void abimer()
    {
        constexpr qint64 page = 4096;
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        qint64 milieu = fichier.size() / 2 / page * page;
        const auto pageDArbre
            = [](char genre) { return genre == 0x02 || genre == 0x05 || genre == 0x0a || genre == 0x0d; };
        for (char genre = 0; fichier.seek(milieu) && fichier.getChar(&genre) && !pageDArbre(genre);)
            milieu += page;
        ASSERT_LT(milieu + 5 * page, fichier.size()) << "no b-tree page after the middle of the file";
        fichier.seek(milieu);
        fichier.write(QByteArray(3 * page, '\0'));
        fichier.write(QByteArray("\x0d\xff\xff\x13\x37").repeated(2 * page / 5));
    }
};

} // namespace

TEST_F(UneBibliothequeDe5000Photos, isRefusedAsDamagedAtOpeningAndLeftUntouched)
{
    remplir(80);
    conteneur.reset();
    ASSERT_LE(QFileInfo(chemin).size(), VerificationDesPages::tailleMaximaleVerifiee);
    abimer();
    const QByteArray abime = octetsDe(chemin);
    try {
        conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
        ADD_FAILURE() << "a damaged store was opened";
    } catch (const ErreurDeStockage& erreur) {
        EXPECT_EQ(erreur.genre, ErreurDeStockage::Genre::abimee) << erreur.message.toStdString();
        EXPECT_EQ(traduire(Enregistrement::texteDuProbleme(erreur.codeSQLite)),
            traduire(Enregistrement::texteDeLaBibliothequeAbimee()));
    }
    EXPECT_EQ(octetsDe(chemin), abime) << "the damaged file was written to";
}

TEST_F(UneBibliothequeDe5000Photos, saysItIsDamagedWhenItsReadFailsRatherThanShowItEmpty)
{
    // Too large for the check at opening: the damage shows when the photos are read.
    remplir(4'000);
    rouvrir();
    ASSERT_GT(QFileInfo(chemin).size(), VerificationDesPages::tailleMaximaleVerifiee);
    abimer();
    const QByteArray abime = octetsDe(chemin);

    const Bibliotheque bibliotheque(conteneur);
    EXPECT_TRUE(bibliotheque.photos().isEmpty());
    ASSERT_TRUE(bibliotheque.abimee());
    EXPECT_EQ(*bibliotheque.abimee(),
        u"La bibliothèque est abîmée : une partie de son fichier ne se lit plus. Pictavo n'y enregistre rien et "
        u"laisse le fichier tel quel."_s);
    for (LangueInterface langue : tousLesCas<LangueInterface>()) {
        if (langue == LangueInterface::francais)
            continue;
        definirLangueCourante(langue);
        EXPECT_NE(traduire(Enregistrement::texteDeLaBibliothequeAbimee()), *bibliotheque.abimee());
    }
    definirLangueCourante(LangueInterface::francais);
    conteneur.reset();
    EXPECT_EQ(octetsDe(chemin), abime) << "the damaged file was written to";
}

TEST_F(UneBibliothequeDe5000Photos, refusesEverySaveOnceAReadFailed)
{
    // The one-shot migrations and the mover save through other paths than the photo list; once
    // any read has met the damage, none of them may write into the file.
    remplir(4'000);
    rouvrir();
    abimer();
    const QByteArray abime = octetsDe(chemin);
    ASSERT_TRUE(Bibliotheque(conteneur).abimee());
    ASSERT_TRUE(conteneur->estAbime());

    contexte().insert(std::make_shared<Photo>(u"NEW.JPG"_s, u"/photos/NEW.JPG"_s, u"jpg"_s));
    auto arriere = conteneur->nouveauContexte();
    arriere->insert(std::make_shared<Photo>(u"BACK.JPG"_s, u"/photos/BACK.JPG"_s, u"jpg"_s));
    for (ModelContext* ctx : {&contexte(), arriere.get()}) {
        try {
            ctx->save();
            ADD_FAILURE() << "a save went into a damaged store";
        } catch (const ErreurDeStockage& erreur) {
            EXPECT_EQ(erreur.genre, ErreurDeStockage::Genre::abimee);
        }
    }
    arriere.reset();
    conteneur.reset();
    EXPECT_EQ(octetsDe(chemin), abime) << "the damaged file was written to";
}

TEST_F(UneBibliothequeDe5000Photos, saysItIsDamagedWhenItsListReadApartComes)
{
    remplir(4'000);
    rouvrir();
    abimer();
    const QByteArray abime = octetsDe(chemin);

    Bibliotheque bibliotheque(conteneur, Bibliotheque::Lecture::aPart);
    QSignalSpy arrivee(&bibliotheque, &Bibliotheque::lue);
    ASSERT_TRUE(arrivee.wait(60'000)) << "the list did not come";
    EXPECT_TRUE(bibliotheque.estLue());
    EXPECT_TRUE(bibliotheque.photos().isEmpty());
    ASSERT_TRUE(bibliotheque.abimee());
    EXPECT_EQ(*bibliotheque.abimee(), traduire(Enregistrement::texteDeLaBibliothequeAbimee()));
    EXPECT_TRUE(conteneur->estAbime());
    conteneur.reset();
    EXPECT_EQ(octetsDe(chemin), abime) << "the damaged file was written to";
}
