// SPDX-License-Identifier: GPL-3.0-or-later
// Select All in the main window as the program makes it: the grid selects every photo, the batch
// inspector follows with the summary of all of them, and what the user types in a batch field
// right away goes to every selected photo, the summary being made in slices or at once.
#include "FenetreDuProgramme.h"

#include "Models/Records/Photo.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Store/ModelContext.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ToutSelectionner : FenetreDuProgramme, ::testing::WithParamInterface<bool> {
    // The batch page of the inspector once it shows `nombre` photos.
    MultiPhotoInspector* lot(qsizetype nombre)
    {
        MultiPhotoInspector* page = nullptr;
        EXPECT_TRUE(attendre([&] {
            page = qobject_cast<MultiPhotoInspector*>(contenu().inspecteur().lot());
            return page != nullptr && page->isVisible() && page->photos().size() == nombre;
        })) << "the batch inspector of " << nombre << " photos does not show";
        return page;
    }
    // Photos of these names, each with a title of its own, the first two selected: the batch page
    // over those two, which makes its summaries in slices with the test's parameter.
    MultiPhotoInspector* deuxSelectionneesParmi(const QStringList& noms, QList<std::shared_ptr<Photo>>& photos)
    {
        demarrer();
        for (const QString& nom : noms)
            photos << ajouterPhoto(nom, u"Titre "_s + nom);
        selectionner({photos[0]->identifier(), photos[1]->identifier()});
        MultiPhotoInspector* page = lot(2);
        if (page != nullptr && GetParam())
            page->setCalculImmediatAuPlus(1);
        return page;
    }
    static QString texte(QWidget* editeur)
    {
        const auto* zone = qobject_cast<QPlainTextEdit*>(editeur);
        return zone != nullptr ? zone->toPlainText() : QString();
    }
    static QString invite(QWidget* editeur)
    {
        const auto* zone = qobject_cast<QPlainTextEdit*>(editeur);
        return zone != nullptr ? zone->placeholderText() : QString();
    }
};

// Two photos selected, then Ctrl+A in the grid; a title typed at once in the batch inspector and
// validated with Return is written on the four photos. With the parameter (both tests), the
// summary of the new selection is made in slices, as for a large library; else at once.
TEST_P(ToutSelectionner, thenATitleTypedAtOnceGoesToEveryPhoto)
{
    QList<std::shared_ptr<Photo>> photos;
    MultiPhotoInspector* page = deuxSelectionneesParmi({u"A.jpg"_s, u"B.jpg"_s, u"C.jpg"_s, u"D.jpg"_s}, photos);
    ASSERT_NE(page, nullptr);

    QWidget* grille = QApplication::focusWidget();
    ASSERT_NE(grille, nullptr);
    QTest::keyClick(grille, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(contenu().etat().selection().size(), 4);
    ASSERT_EQ(lot(4), page);
    EXPECT_EQ(page->entete()->text(), u"4 photos sélectionnées"_s);

    QWidget* titre = page->champs()->champ(libelleTitre(MetadataLanguage::anglais))->editeur();
    cliquer(titre);
    taper(u"Phare"_s);
    touche(Qt::Key_Return);
    for (const auto& photo : photos)
        EXPECT_TRUE(attendre([&] { return enBase(photo->identifier())->titre() == u"Phare"_s; }))
            << photo->fileName().toStdString();
    EXPECT_FALSE(page->enAttenteDuResume());
    EXPECT_EQ(texte(titre), u"Phare"_s);
}

// Ctrl+A from one photo selected: the batch inspector shows the summary of all of them once made,
// the titles they do not share marked, the credit they share written.
TEST_P(ToutSelectionner, showsTheSummaryOfEveryPhoto)
{
    QList<std::shared_ptr<Photo>> photos;
    MultiPhotoInspector* page = deuxSelectionneesParmi({u"A.jpg"_s, u"B.jpg"_s, u"C.jpg"_s}, photos);
    ASSERT_NE(page, nullptr);
    QWidget* titre = page->champs()->champ(libelleTitre(MetadataLanguage::anglais))->editeur();
    ASSERT_TRUE(attendre([&] { return invite(titre) == u"Valeurs multiples"_s; }));
    // The third photo alone has a title of its own after the two others share theirs.
    for (const auto& photo : photos.first(2))
        photo->setTitre(u"Port"_s);
    contexte().save();
    ASSERT_TRUE(attendre([&] { return texte(titre) == u"Port"_s; }));

    touche(QKeySequence::SelectAll);
    ASSERT_EQ(lot(3), page);
    EXPECT_TRUE(attendre([&] { return !page->enAttenteDuResume() && invite(titre) == u"Valeurs multiples"_s; }));
    EXPECT_EQ(texte(titre), QString());
    EXPECT_EQ(page->entete()->text(), u"3 photos sélectionnées"_s);
}

INSTANTIATE_TEST_SUITE_P(, ToutSelectionner, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "enTranches" : "aLaFois"; });

} // namespace
