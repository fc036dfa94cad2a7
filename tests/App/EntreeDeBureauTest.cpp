// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/ImageFileService.h"
#include "Models/Referentiels/RawExtensions.h"
#include "support/CheminsDesTests.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
using namespace Qt::StringLiterals;

QString ligne(const QString& entree, const QString& cle)
{
    const QRegularExpression motif(u"^"_s + cle + u"=(.*)$"_s, QRegularExpression::MultilineOption);
    return motif.match(entree).captured(1);
}

// The desktop offers the program for every photo type the import takes (as far as the system's
// type database knows the extension), for several files at once, and for "pictavo:" addresses.
TEST(TheDesktopEntry, opensEveryPhotoTypeTheImportTakesAndThePictavoAddresses)
{
    QFile f(QString::fromUtf8(CheminsDesTests::entreeDeBureau()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString entree = QString::fromUtf8(f.readAll());
    EXPECT_EQ(ligne(entree, u"Exec"_s), u"pictavo %U"_s);
    const QStringList types = ligne(entree, u"MimeType"_s).split(u';', Qt::SkipEmptyParts);
    EXPECT_TRUE(types.contains(u"x-scheme-handler/pictavo"_s));
    const QMimeDatabase base;
    for (const QSet<QString>& extensions : {ImageFileService::imageExtensions(), rawExtensions()}) {
        for (const QString& extension : extensions) {
            const QMimeType type = base.mimeTypeForFile(u"photo."_s + extension, QMimeDatabase::MatchExtension);
            if (type.isDefault())
                continue;
            EXPECT_TRUE(types.contains(type.name())
                || std::ranges::any_of(type.aliases(), [&](const QString& a) { return types.contains(a); }))
                << extension.toStdString() << " → " << type.name().toStdString();
        }
    }
}

} // namespace
