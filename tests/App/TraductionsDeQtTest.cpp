// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/TraductionsDeQt.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Qt's own panels speak the interface language, and change with it.
TEST(LesTraductionsDeQt, showQtsOwnPanelsInTheInterfaceLanguageAndFollowItsChanges)
{
    AppSettings& settings = AppSettings::shared();
    const LangueInterface avant = settings.langueInterface();
    // The settings are shared by the whole process, so the former language comes back on leaving
    // the test. The guard is declared before the translations and the panel, hence runs after both
    // are destroyed.
    const auto retour = qScopeGuard([&] { settings.setLangueInterface(avant); });
    settings.setLangueInterface(LangueInterface::francais);
    TraductionsDeQt traductions(settings);
    QFileDialog panneau;
    // A native panel would have no Qt child widgets for the two readers below to find by name or
    // type.
    panneau.setOption(QFileDialog::DontUseNativeDialog);
    panneau.setFileMode(QFileDialog::ExistingFiles);
    const auto lu = [&panneau](const char* nom) { return panneau.findChild<QLabel*>(QString::fromLatin1(nom))->text(); };
    const auto annuler = [&panneau] {
        return panneau.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
    };

    // French, already in force, checks the panel as it was built. English comes after German, so
    // going back from a translation is checked too. The & marks belong to the expected texts.
    const struct {
        LangueInterface langue;
        const char* regarderDans;
        const char* nomDeFichier;
        const char* annuler;
    } cas[] = {
        {LangueInterface::francais, "Voir dans :", "&Nom de fichier :", "Annuler"},
        {LangueInterface::allemand, "Suchen in:", "Datei&name:", "Abbrechen"},
        {LangueInterface::anglais, "Look in:", "File &name:", "Cancel"},
        {LangueInterface::espagnol, "Ver en:", "&Nombre de fichero:", "Cancelar"},
        {LangueInterface::chinois, "查找范围：", "文件名称(&N)：", "取消"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(rawValue(c.langue).toStdString());
        settings.setLangueInterface(c.langue);
        // The panel retranslates as the change of language reaches it, after a turn or two.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lu("lookInLabel") == QString::fromUtf8(c.regarderDans); }, 10'000))
            << lu("lookInLabel").toStdString();
        // Only the first label is waited for; these two texts must have changed along with it.
        EXPECT_EQ(lu("fileNameLabel").toStdString(), c.nomDeFichier);
        EXPECT_EQ(annuler().toStdString(), c.annuler);
        // Qt's source texts are English, so that language alone has no translation file.
        EXPECT_EQ(traductions.fichier().isEmpty(), c.langue == LangueInterface::anglais);
    }
}
