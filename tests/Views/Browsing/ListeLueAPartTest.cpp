// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Models/Vocabulaires/PhotoStatus.h"

#include <QDeadlineTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The memo's values over a list read apart, which it takes made beforehand on the reader's thread,
// against the same values computed over the list as it came.
struct UneListeLueAPart : PhotosDeLaListe {
    // More photos than the first ones, older than the six (listed after them): statuses, batches,
    // tags and sizes in turns.
    static constexpr qsizetype autres = Bibliotheque::premieresALire + 90;

    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        memo.reset();
        bibliotheque.reset();
        const QStringList statuts{u"pret"_s, u"aTraiter"_s, u"exporte"_s, u"inconnu"_s};
        for (qsizetype i = 0; i < autres; ++i) {
            const QString nom = QStringLiteral("P%1.jpg").arg(i);
            auto photo = std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s);
            photo->setStatusRaw(statuts[i % statuts.size()]);
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'600'000'000 + i / 3, Qt::UTC));
            photo->setImportBatchName(QStringLiteral("Lot %1").arg(i % 7));
            if (i % 5 == 0)
                photo->setEtiquettes({QStringLiteral("Port %1").arg(i % 11), u"Favoris"_s});
            if (i % 9 == 0)
                photo->setCity(u"Nantes"_s);
            photo->setPixelWidth(3000 + i % 4 * 500);
            photo->setPixelHeight(2000);
            contexte().insert(photo);
        }
        contexte().save();
        // The next launch: the main context holds no photo when the read starts.
        rouvrir();
    }

    // Every tag of the photos once, in the order they first come.
    static QStringList etiquettesDans(const QList<std::shared_ptr<Photo>>& photos)
    {
        QStringList etiquettes;
        for (const auto& photo : photos)
            for (const QString& etiquette : photo->etiquettes())
                if (!etiquettes.contains(etiquette))
                    etiquettes.append(etiquette);
        return etiquettes;
    }
    static QHash<QString, qint64> tagsDe(const QList<std::shared_ptr<Photo>>& photos)
    {
        QHash<QString, qint64> comptes;
        for (const auto& photo : photos)
            for (const QString& etiquette : photo->etiquettes())
                ++comptes[etiquette];
        return comptes;
    }
    static QList<QUuid> idsDe(const QList<std::shared_ptr<Photo>>& photos)
    {
        QList<QUuid> ids;
        for (const auto& photo : photos)
            ids.append(photo->identifier());
        return ids;
    }
};

struct CasDeLecture {
    const char* nom;
    // Done to the first photos while the rest is read, unsaved.
    std::function<void(const QList<std::shared_ptr<Photo>>& premieres)> pendant;
    // The tags of the list stay those the read gave in its order.
    bool etiquettesDeLaLecture;
};

} // namespace

// The counts, the tags, the identifiers of the visible list and the tags in their order are what a
// computation over the list as it came gives: the photos the main context held already (the first
// ones) stand for the ones read, with what they hold unsaved. They follow the changes after.
TEST_F(UneListeLueAPart, takesTheValuesMadeOnTheReadersThreadAsAComputationWouldMakeThem)
{
    const CasDeLecture cas[] = {
        {"as read", [](const auto&) {}, true},
        {"a first photo changed unsaved",
            [](const QList<std::shared_ptr<Photo>>& premieres) {
                premieres[2]->setStatusRaw(u"erreur"_s);
                premieres[40]->setCity(u"Brest"_s);
                premieres[41]->setPixelWidth(1000);
            },
            true},
        {"a first photo given another tag",
            [](const QList<std::shared_ptr<Photo>>& premieres) { premieres[25]->setEtiquettes({u"Nouveau"_s}); },
            false},
    };
    for (const CasDeLecture& c : cas) {
        SCOPED_TRACE(c.nom);
        memo.reset();
        bibliotheque.reset();
        rouvrir();
        bibliotheque = std::make_unique<Bibliotheque>(conteneur, Bibliotheque::Lecture::aPart);
        memo = std::make_unique<MemoListes>(*bibliotheque);
        QList<std::shared_ptr<Photo>> premieres;
        QObject::connect(bibliotheque.get(), &Bibliotheque::premieresLues, [&] {
            premieres = bibliotheque->premieres();
            c.pendant(premieres);
        });
        const QDeadlineTimer limite(60'000);
        while (!bibliotheque->estLue() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(bibliotheque->estLue());
        const auto toutes = bibliotheque->photos();
        ASSERT_EQ(toutes.size(), autres + 6);
        ASSERT_EQ(premieres.size(), Bibliotheque::premieresALire);
        for (qsizetype i = 0; i < premieres.size(); ++i)
            ASSERT_EQ(premieres[i], toutes[i]) << "row " << i;

        EXPECT_EQ(memo->statistiques(), LibraryStats::compute(toutes));
        EXPECT_EQ(memo->comptesDesTags(), tagsDe(toutes));
        memo->nouveauPassage();
        EXPECT_EQ(memo->listeAffichee({}).ids, idsDe(toutes));
        const QStringList* etiquettes = memo->etiquettesDeLaListe();
        EXPECT_EQ(etiquettes != nullptr, c.etiquettesDeLaLecture);
        if (etiquettes) {
            EXPECT_EQ(*etiquettes, etiquettesDans(toutes));
        }
        EntreesDeLaListe exportees;
        exportees.filter = LibraryFilter::status(PhotoStatus::exporte);
        memo->nouveauPassage();
        const auto filtrees = memo->listeAffichee(exportees).photos;
        EXPECT_EQ(filtrees.size(), memo->statistiques().byStatus.value(u"exporte"_s));

        // Each photo's share taken out as it changes: a first photo and one read with the list.
        toutes[2]->setStatusRaw(u"pret"_s);
        toutes[autres]->setStatusRaw(u"erreur"_s);
        toutes[autres]->setEtiquettes({u"Favoris"_s, u"Soir"_s});
        contexte().save();
        tourner();
        EXPECT_EQ(memo->statistiques(), LibraryStats::compute(bibliotheque->photos()));
        EXPECT_EQ(memo->comptesDesTags(), tagsDe(bibliotheque->photos()));
        EXPECT_EQ(memo->etiquettesDeLaListe(), nullptr) << "a tag changed since the list came";
    }
}
