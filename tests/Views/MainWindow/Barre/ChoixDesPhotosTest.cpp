// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/ChoixDesPhotos.h"

#include "platform/Threads/FilPrincipal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Once the panel is open: shows `dossier`, selects the rows named in `noms` of its list, then
// runs `finir` on the panel.
void dansLePanneau(const QString& dossier, const QStringList& noms, std::function<void(QFileDialog&)> finir)
{
    FilPrincipal::plusTard([=] {
        auto* panneau = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panneau, nullptr);
        panneau->setDirectory(dossier);
        auto* modele = panneau->findChild<QFileSystemModel*>();
        auto* vue = panneau->findChild<QAbstractItemView*>(u"listView"_s);
        ASSERT_TRUE(modele && vue);
        // The folder's rows are read in the background.
        QElapsedTimer chrono;
        chrono.start();
        const QModelIndex racine = modele->index(dossier);
        while (modele->rowCount(racine) < noms.size() && chrono.elapsed() < 60'000)
            QTest::qWait(5);
        for (const QString& nom : noms) {
            const QModelIndex index = modele->index(QDir(dossier).filePath(nom));
            ASSERT_TRUE(index.isValid()) << nom.toStdString();
            vue->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        finir(*panneau);
    });
}

TEST(LePanneauDImport, prendDesFichiersEtDesDossiersEnsembleOuRienQuandIlEstAnnule)
{
    QTemporaryDir dossier;
    QDir(dossier.path()).mkdir(u"Voyage"_s);
    QFile fichier(dossier.filePath(u"a.jpg"_s));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();

    dansLePanneau(dossier.path(), {u"Voyage"_s, u"a.jpg"_s}, [](QFileDialog& panneau) {
        auto* ouvrir = panneau.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        ASSERT_NE(ouvrir, nullptr);
        EXPECT_TRUE(ouvrir->isEnabled());
        QTest::mouseClick(ouvrir, Qt::LeftButton);
    });
    QList<QUrl> choisis = choisirDesPhotos();
    std::sort(choisis.begin(), choisis.end());
    EXPECT_EQ(choisis,
        (QList<QUrl>{
            QUrl::fromLocalFile(dossier.filePath(u"Voyage"_s)), QUrl::fromLocalFile(dossier.filePath(u"a.jpg"_s))}));

    dansLePanneau(dossier.path(), {u"a.jpg"_s}, [](QFileDialog& panneau) { panneau.reject(); });
    EXPECT_TRUE(choisirDesPhotos().isEmpty());
}

} // namespace
