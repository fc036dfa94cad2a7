// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/PreparationDesCopies.h"

#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/DisquePleinDeTest.h"
#include "support/FinDeTache.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// A JPEG of some size: pixels that do not compress to nothing.
QByteArray grandJPEG()
{
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPEG", 90);
    return octets;
}

} // namespace

// A send's work folder on a full disk: whether the copy or the writing of the metadata into it
// meets the end of the room, the user reads the full-disk sentence alone, naming the disk (the top
// folder of its file system), which is neither the library's nor the photo's.
TEST(PreparingCopiesForSending, saysOnlyThatTheDiskIsFullWhenItIs)
{
    QTemporaryDir racine;
    auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    UserDefaults defauts{racine.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    JeuDeChamps jeu{u"envoi"_s, {ChampXMP::titre, ChampXMP::legende}, LangueEcrite::anglais, u"/"_s};
    const QByteArray octets = grandJPEG();
    const QString chemin = racine.filePath(u"a.jpg"_s);
    QFile original(chemin);
    ASSERT_TRUE(original.open(QIODevice::WriteOnly) && original.write(octets) == octets.size());
    original.close();
    auto photo = std::make_shared<Photo>(u"a.jpg"_s, chemin, u"jpg"_s);
    photo->setTitre(u"Un titre"_s);
    conteneur->mainContext().insert(photo);

    const auto plein = [](const QString& disque) {
        return u"Le disque de « %1 », où les copies à envoyer sont préparées, est plein."_s.arg(disque);
    };
    struct Cas {
        const char* nom;
        qint64 place;
        QString avant;
    };
    const Cas cas[] = {
        {"the copy", octets.size() / 2, {}},
        {"the metadata written into the copy", octets.size() + 1, u"a.jpg — "_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DisquePleinDeTest disque(racine.filePath(QString::fromLatin1(c.nom).replace(u' ', u'-')), c.place);
        if (!disque.pret())
            GTEST_SKIP() << disque.erreur().toStdString();
        auto preparation = preparerLesCopies(photo, disque.dossier() + u"/lot/element"_s, reglages, jeu);
        const auto resultat = finDe(std::move(preparation));
        ASSERT_FALSE(resultat);
        EXPECT_EQ(resultat.echec().texte.toStdString(), QString(c.avant + plein(disque.dossier())).toStdString());
    }
}
