// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/CheminsDistants.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RemotePaths, splitIntoComponentsAndBuildEachFolderLevel)
{
    const struct {
        QString chemin;
        QStringList composants, successifs;
    } cas[] = {
        {u"/a//b/./c/"_s, {u"a"_s, u"b"_s, u"c"_s}, {u"/a"_s, u"/a/b"_s, u"/a/b/c"_s}},
        {u"a/b"_s, {u"a"_s, u"b"_s}, {u"a"_s, u"a/b"_s}},
        {u"/a/./b"_s, {u"a"_s, u"b"_s}, {u"/a"_s, u"/a/b"_s}},
        {u"a/../b"_s, {u"a"_s, u".."_s, u"b"_s}, {u"a"_s, u"a/.."_s, u"a/../b"_s}},
        {u"/"_s, {}, {}},
        {{}, {}, {}},
        {u"/./."_s, {}, {}},
        {u"/Été 2024/写真"_s, {u"Été 2024"_s, u"写真"_s}, {u"/Été 2024"_s, u"/Été 2024/写真"_s}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin.toStdString());
        EXPECT_EQ(composantsDeChemin(c.chemin), c.composants);
        EXPECT_EQ(cheminsSuccessifs(c.chemin), c.successifs);
    }
}

TEST(RemotePaths, joinAFileToItsFolderKeepingOnlyTheFoldersLeadingSlash)
{
    const struct {
        QString base, relatif, joint;
    } cas[] = {
        {u"/photos/"_s, u"x.jpg"_s, u"/photos/x.jpg"_s},
        {{}, u"x.jpg"_s, u"x.jpg"_s},
        {u"/"_s, u"a/x.jpg"_s, u"/a/x.jpg"_s},
        {u"photos"_s, u"/a/./x.jpg"_s, u"photos/a/x.jpg"_s},
        {u"/"_s, {}, u"/"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QString(c.base + u" + "_s + c.relatif).toStdString());
        EXPECT_EQ(cheminJoint(c.base, c.relatif), c.joint);
    }
}

TEST(RemotePaths, giveAShortHiddenProvisionalNameOfTheirOwnToEveryName)
{
    const QStringList noms{
        u"a.jpg"_s, u"A.jpg"_s, u"a.jpg.part"_s, QString(251, u'b') + u".jpg"_s, QString(125, u'é') + u"d.jpg"_s};
    QStringList provisoires;
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        const QString provisoire = nomProvisoire(nom);
        EXPECT_TRUE(provisoire.startsWith(u'.')) << "hidden";
        EXPECT_TRUE(provisoire.endsWith(u".part"_s));
        EXPECT_EQ(provisoire.toUtf8().size(), 30) << "fits wherever a name of 30 bytes does";
        EXPECT_EQ(nomProvisoire(nom), provisoire) << "found again for a resume";
        provisoires.append(provisoire);
    }
    provisoires.removeDuplicates();
    EXPECT_EQ(provisoires.size(), noms.size());
}

} // namespace
