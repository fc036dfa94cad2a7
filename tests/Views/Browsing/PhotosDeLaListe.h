// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/MemoListes.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <gtest/gtest.h>

#include <memory>

// Six photos in a temporary library, imported in the order A to F (so listed F first):
//   A IMG_10.JPG  pret      Paris     2020-01-02 10:00  "Rouge-gorge au jardin"  batch Mariage, tag Favoris
//   B IMG_9.JPG   "inconnu" -         -                 "Un été indien"          batch /Users/me/Voyage
//   C plage.jpg   exporte   Lyon      2021-05-05 (uncertain) "mer  calme"        file missing, face
//   D Rouge.jpg   aTraiter  Bretagne  2020-01-02 10:00  -                        plate, tag Favoris twice
//   E zeta.png    erreur    France    2019-03-03        "Sunset"                 tag Été
//   F IMG_1.JPG   enAnalyse -         -                 "a rouge hat"            tag favoris
struct PhotosDeLaListe : ::testing::Test, BibliothequeTemporaire {
    QHash<QString, QUuid> ids;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<MemoListes> memo;

    static QDateTime le(int annee, int mois, int jour)
    {
        return QDateTime(QDate(annee, mois, jour), QTime(10, 0), Qt::UTC);
    }

    std::shared_ptr<Photo> ajouter(const QString& lettre, const QString& nom, const QString& statut, int ordre)
    {
        auto photo = std::make_shared<Photo>(nom, QStringLiteral("/photos/") + nom, nom.section(u'.', -1).toLower());
        photo->setStatusRaw(statut);
        photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + ordre, Qt::UTC));
        ids.insert(lettre, photo->identifier());
        contexte().insert(photo);
        return photo;
    }

    void SetUp() override
    {
        auto a = ajouter(QStringLiteral("A"), QStringLiteral("IMG_10.JPG"), QStringLiteral("pret"), 1);
        a->setCity(QStringLiteral("Paris"));
        a->setCaptionEN(QStringLiteral("Rouge-gorge au jardin"));
        a->setDateTaken(le(2020, 1, 2));
        a->setImportBatchName(QStringLiteral("Mariage"));
        a->setEtiquettes({QStringLiteral("Favoris")});
        auto b = ajouter(QStringLiteral("B"), QStringLiteral("IMG_9.JPG"), QStringLiteral("inconnu"), 2);
        b->setCaptionFR(QStringLiteral("Un été indien"));
        b->setImportBatchName(QStringLiteral("/Users/me/Voyage"));
        auto c = ajouter(QStringLiteral("C"), QStringLiteral("plage.jpg"), QStringLiteral("exporte"), 3);
        c->setCity(QStringLiteral("Lyon"));
        c->setCaptionEN(QStringLiteral("mer  calme"));
        c->setDateTaken(le(2021, 5, 5));
        c->setDateIsUncertain(true);
        c->setFileIsMissing(true);
        c->setVisageIdentifiable(true);
        c->setImportBatchName(QStringLiteral("Import du 3 mai"));
        auto d = ajouter(QStringLiteral("D"), QStringLiteral("Rouge.jpg"), QStringLiteral("aTraiter"), 4);
        d->setRegion(QStringLiteral("Bretagne"));
        d->setDateTaken(le(2020, 1, 2));
        d->setPlaqueIdentifiable(true);
        d->setEtiquettes({QStringLiteral("Favoris"), QStringLiteral("Favoris")});
        auto e = ajouter(QStringLiteral("E"), QStringLiteral("zeta.png"), QStringLiteral("erreur"), 5);
        e->setCountry(QStringLiteral("France"));
        e->setDateTaken(le(2019, 3, 3));
        e->setCaptionEN(QStringLiteral("Sunset"));
        e->setEtiquettes({QStringLiteral("Été")});
        auto f = ajouter(QStringLiteral("F"), QStringLiteral("IMG_1.JPG"), QStringLiteral("enAnalyse"), 6);
        f->setCaptionEN(QStringLiteral("a rouge hat"));
        f->setEtiquettes({QStringLiteral("favoris")});
        contexte().save();
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        memo = std::make_unique<MemoListes>(*bibliotheque);
    }

    void TearDown() override
    {
        memo.reset();
        bibliotheque.reset();
    }

    // The letters of photos, in their order.
    QString lettres(const QList<std::shared_ptr<Photo>>& photos) const
    {
        QString resultat;
        for (const auto& photo : photos)
            resultat += ids.key(photo->identifier(), QStringLiteral("?"));
        return resultat;
    }

    // The main context's photo of a letter.
    std::shared_ptr<Photo> photo(const QString& lettre) const
    {
        for (const auto& p : bibliotheque->photos())
            if (p->identifier() == ids.value(lettre))
                return p;
        return nullptr;
    }

    // A new evaluation of the main window: its visible list.
    QString visibles(const EntreesDeLaListe& entrees)
    {
        memo->nouveauPassage();
        return lettres(memo->listeAffichee(entrees).photos);
    }

    static void tourner(int fois = 3)
    {
        for (int i = 0; i < fois; ++i)
            QCoreApplication::processEvents();
    }
};
