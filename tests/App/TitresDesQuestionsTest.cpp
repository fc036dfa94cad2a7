// SPDX-License-Identifier: GPL-3.0-or-later
// The questions the main window asks before removing photos or moving their files to the Trash
// show their title whole: in the desktop's title bar, and inside the dialog, where it wraps.
#include "FenetreDuProgramme.h"

#include "Models/Records/Photo.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/EtatDeLaBarre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TitresDesQuestions : FenetreDuProgramme {
    // The question's title fits the dialog's title bar (the title in bold with room for the
    // frame's buttons) and shows whole inside the dialog.
    static void titreEntier(QDialog* question, const QString& titre)
    {
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->windowTitle(), titre);
        QFont grasse = QApplication::font();
        grasse.setBold(true);
        const int zone = question->screen()->availableGeometry().width();
        EXPECT_GE(question->width(), std::min(QFontMetrics(grasse).horizontalAdvance(titre) + 100, zone))
            << "the title bar cuts «" << titre.toStdString() << "»";
        bool montre = false;
        for (const QLabel* libelle : question->findChildren<QLabel*>())
            if (libelle->isVisible() && libelle->text() == titre)
                montre = libelle->wordWrap() || libelle->width() >= libelle->sizeHint().width();
        EXPECT_TRUE(montre) << "the dialog cuts «" << titre.toStdString() << "»";
    }
};

} // namespace

TEST_F(TitresDesQuestions, theRemovalAndTrashQuestionsShowTheirTitleWhole)
{
    demarrer();
    const auto a = ajouterPhoto(u"A.jpg"_s);
    const auto b = ajouterPhoto(u"B.jpg"_s);
    selectionner({a->identifier()});

    // The Delete key asks whether to remove the photo from the library.
    touche(Qt::Key_Delete);
    titreEntier(dialogue(), u"Retirer la photo de la bibliothèque"_s);
    cliquer(u"Annuler"_s);
    revenirALaFenetre();

    // Supprimer in the bar asks whether to move the two files to the Trash.
    selectionner({a->identifier(), b->identifier()});
    cliquer(contenu().travaux().barre().bouton(BoutonDeTravail::supprimer));
    titreEntier(dialogue(), u"Mettre à la Corbeille les fichiers de ces 2 photos ?"_s);
    cliquer(u"Annuler"_s);
}
