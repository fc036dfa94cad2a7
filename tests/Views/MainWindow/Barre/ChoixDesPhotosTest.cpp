// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/ChoixDesPhotos.h"

#include "platform/Defaults/UserDefaults.h"
#include "platform/Threads/FilPrincipal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Once the panel is open: shows `dossier`, selects the rows named in `noms` of its list, then
// runs `finir` on the panel.
void dansLePanneau(const QString& dossier, const QStringList& noms, std::function<void(QFileDialog&)> finir)
{
    // Queue this before calling choisirDesPhotos(), which returns once its panel has closed: the
    // work runs while the panel is open. The captures are copies, because this function has long
    // returned by then.
    FilPrincipal::plusTard([=] {
        auto* panneau = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panneau, nullptr);
        panneau->setDirectory(dossier);
        // The model and the view named listView belong to Qt's own file dialog. A native one has
        // neither, so the assertion below would stop the work there.
        auto* modele = panneau->findChild<QFileSystemModel*>();
        auto* vue = panneau->findChild<QAbstractItemView*>(u"listView"_s);
        ASSERT_TRUE(modele && vue);
        // The folder's rows are read in the background.
        QElapsedTimer chrono;
        chrono.start();
        const QModelIndex racine = modele->index(dossier);
        // qWait runs the event loop, which lets the rows read in the background reach the model.
        // The loop gives up after 60 seconds, and the check on each index then reports the missing
        // name.
        while (modele->rowCount(racine) < noms.size() && chrono.elapsed() < 60'000)
            QTest::qWait(5);
        for (const QString& nom : noms) {
            const QModelIndex index = modele->index(QDir(dossier).filePath(nom));
            ASSERT_TRUE(index.isValid()) << nom.toStdString();
            // Select adds to what is already selected, so a folder and a file end up selected
            // together. Rows extends the selection to the entry's other columns.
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
    // The panel's order is not part of the check, so the result is sorted. Voyage comes before
    // a.jpg because capitals sort before small letters.
    std::sort(choisis.begin(), choisis.end());
    EXPECT_EQ(choisis,
        (QList<QUrl>{
            QUrl::fromLocalFile(dossier.filePath(u"Voyage"_s)), QUrl::fromLocalFile(dossier.filePath(u"a.jpg"_s))}));

    // A file is selected when the panel is cancelled, yet the result must be empty: cancelling
    // drops the selection.
    dansLePanneau(dossier.path(), {u"a.jpg"_s}, [](QFileDialog& panneau) { panneau.reject(); });
    EXPECT_TRUE(choisirDesPhotos().isEmpty());
}

// Once the panel is open and shows its folder's rows: runs `faire` on it, from its own loop.
void quandIlEstOuvert(std::function<void(QFileDialog&)> faire)
{
    FilPrincipal::plusTard([faire = std::move(faire)] {
        auto* panneau = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panneau, nullptr);
        // The action must end by closing the panel, or choisirDesPhotos() never returns to the
        // test.
        faire(*panneau);
    });
}

// Waits until the panel shows `dossier` with at least `lignes` rows.
void attendreLeDossier(QFileDialog& panneau, const QString& dossier, int lignes)
{
    auto* modele = panneau.findChild<QFileSystemModel*>();
    ASSERT_NE(modele, nullptr);
    // Both conditions are needed: the panel may have changed folder before that folder's rows are
    // read. The path is compared as text, so it must be given absolute and in its plain form.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return panneau.directory().absolutePath() == dossier && modele->rowCount(modele->index(dossier)) >= lignes;
    }, 60'000)) << panneau.directory().absolutePath().toStdString();
}

// The Pictures folder of the desktop's user folders ($XDG_CONFIG_HOME/user-dirs.dirs).
void definirLeDossierDesImages(const QString& dossier)
{
    const QString configuration = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Opening a file does not create the folders above it, so the configuration folder is made
    // first.
    QDir().mkpath(configuration);
    QFile fichier(configuration + u"/user-dirs.dirs"_s);
    // Truncate replaces the whole file, which leaves the Pictures folder as the one user folder it
    // defines.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write("XDG_PICTURES_DIR=\"" + dossier.toUtf8() + "\"\n");
}

// A tree of test files under a temporary folder, which is deleted with this object. The paths it
// hands out are of use while it lives.
struct UnDossier {
    QTemporaryDir racine;
    QString chemin(const QString& nom) const { return racine.filePath(nom); }
    QString dossier(const QString& nom) const
    {
        // mkpath also creates the parents, so a nested name such as Racine/Voyage works in one
        // call. A file, on the other hand, needs its folder made beforehand.
        QDir().mkpath(chemin(nom));
        return chemin(nom);
    }
    void fichier(const QString& nom) const
    {
        QFile f(chemin(nom));
        f.open(QIODevice::WriteOnly);
    }
};

TEST(LePanneauDImport, opensInThePicturesFolderThenWhereItLastImportedAndPassesOverAFolderGone)
{
    UnDossier d;
    const QString images = d.dossier(u"Images"_s);
    const QString voyage = d.dossier(u"Voyage"_s);
    definirLeDossierDesImages(images);
    // An empty value takes the place of a folder remembered from an earlier import, so the first
    // opening has to fall back on the Pictures folder.
    UserDefaults::standard().set(u"dossierDImport"_s, QVariant());
    // Started from another folder, which the panel never shows.
    const QString courant = QDir::currentPath();
    QDir::setCurrent(d.dossier(u"Lancement"_s));
    // Puts the working directory back however the test ends. Declared after d, the guard runs
    // before the temporary folder is deleted.
    const auto retour = qScopeGuard([&] { QDir::setCurrent(courant); });

    // Notes the folder shown on opening before running the action, which may move to another one.
    // The reference to vu holds because choisirDesPhotos() returns after the panel has closed.
    const auto ouvrirPuis = [](std::function<void(QFileDialog&)> faire) {
        QString vu;
        quandIlEstOuvert([&vu, faire](QFileDialog& panneau) {
            vu = panneau.directory().absolutePath();
            faire(panneau);
        });
        (void)choisirDesPhotos();
        return vu;
    };
    EXPECT_EQ(ouvrirPuis([&](QFileDialog& panneau) {
        panneau.setDirectory(voyage);
        QTest::mouseClick(panneau.findChild<QPushButton*>(u"importerCeDossier"_s), Qt::LeftButton);
    }), images) << "the first time";
    EXPECT_EQ(ouvrirPuis([](QFileDialog& panneau) { panneau.reject(); }), voyage) << "after an import from Voyage";
    // The remembered path now leads nowhere, so the panel must open in the Pictures folder again.
    ASSERT_TRUE(QDir(voyage).removeRecursively());
    EXPECT_EQ(ouvrirPuis([](QFileDialog& panneau) { panneau.reject(); }), images) << "once Voyage is gone";
}

// By keyboard: Return on a folder of the list goes into it, and Alt+D ("Importer ce dossier")
// takes the folder shown; a path typed in the name field, of a folder elsewhere, is taken by Return.
TEST(LePanneauDImport, takesAFolderChosenOrTypedByKeyboard)
{
    UnDossier d;
    const QString racine = d.dossier(u"Racine"_s);
    const QString voyage = d.dossier(u"Racine/Voyage"_s);
    d.fichier(u"Racine/Voyage/a.jpg"_s);
    d.fichier(u"Racine/b.jpg"_s);
    const QString ailleurs = d.dossier(u"Ailleurs/Photos"_s);
    UserDefaults::standard().set(u"dossierDImport"_s, racine);

    quandIlEstOuvert([&](QFileDialog& panneau) {
        // The two rows are Voyage and b.jpg. Letters typed before they are read would find nothing
        // to select.
        attendreLeDossier(panneau, racine, 2);
        auto* vue = panneau.findChild<QAbstractItemView*>(u"listView"_s);
        vue->setFocus(Qt::TabFocusReason);
        // The letters use the list's own search by first letters, which makes Voyage the current
        // row for Return to enter.
        QTest::keyClicks(vue, u"Voy"_s);
        QTest::keyClick(vue, Qt::Key_Return);
        attendreLeDossier(panneau, voyage, 1);
        // The shortcut is sent to whichever widget has the focus after the change of folder, as a
        // real key press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    });
    EXPECT_EQ(choisirDesPhotos(), QList<QUrl>{QUrl::fromLocalFile(voyage)});

    quandIlEstOuvert([&](QFileDialog& panneau) {
        auto* champ = panneau.findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(champ, nullptr);
        champ->setFocus(Qt::TabFocusReason);
        // The full path is typed, since the folder lies outside the one shown.
        QTest::keyClicks(champ, ailleurs);
        // The list of completions the typing opened takes the first Escape.
        if (QApplication::activePopupWidget() != nullptr)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        EXPECT_EQ(panneau.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text(), u"&Importer"_s)
            << "a folder typed is imported, not opened";
        QTest::keyClick(champ, Qt::Key_Return);
        EXPECT_FALSE(panneau.isVisible()) << "Return took nothing";
        // A panel still open is closed here, so the test fails on the check above and does not
        // hang in choisirDesPhotos().
        if (panneau.isVisible())
            panneau.reject();
    });
    EXPECT_EQ(choisirDesPhotos(), QList<QUrl>{QUrl::fromLocalFile(ailleurs)});
    // The parent is remembered, Ailleurs for Ailleurs/Photos, whereas importing the folder shown
    // with its button makes the panel reopen in that very folder.
    EXPECT_EQ(UserDefaults::standard().string(u"dossierDImport"_s), d.chemin(u"Ailleurs"_s))
        << "the panel opens next where the folder typed lies";
}

} // namespace
