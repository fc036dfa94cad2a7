// SPDX-License-Identifier: GPL-3.0-or-later
// The exiftool the tests keep running must answer as exiftool run anew would: the same arguments
// (its argument file trims and rewrites some lines), the same status, and each command's own output.
#include "support/ExiftoolOuvert.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Lance {
    QByteArray sortie;
    int etat;
};

Lance exiftoolAnew(const QStringList& arguments)
{
    QProcess processus;
    processus.start(u"exiftool"_s, arguments);
    EXPECT_TRUE(processus.waitForFinished(60000));
    return {processus.readAllStandardOutput(), processus.exitCode()};
}

} // namespace

TEST(TheExiftoolKeptRunning, readsEachArgumentAsItStands)
{
    const QStringList arguments{u"plain"_s, u"-XMP-dc:Title= Bonjour"_s, u"-Title =x"_s, u"-Title+= y"_s,
        u"  leading"_s, u"#not a comment"_s, QString(), u"two\nlines"_s, u"back\\slash\\"_s, u"quo\"te"_s,
        u"costs $5 @ noon"_s, u"tab\tin"_s, u"Besançon 港口"_s};
    for (const QString& argument : arguments) {
        const auto resultat = ExiftoolOuvert::executer({u"-echo"_s, argument});
        ASSERT_TRUE(resultat) << argument.toStdString();
        EXPECT_EQ(resultat->sortie, exiftoolAnew({u"-echo"_s, argument}).sortie) << argument.toStdString();
        EXPECT_EQ(resultat->etat, 0);
    }
    // What no line can hold is left to a run of its own.
    EXPECT_FALSE(ExiftoolOuvert::executer({u"-echo"_s, u"$5\nnext"_s}));
}

TEST(TheExiftoolKeptRunning, givesTheStatusAndOutputOfEachCommand)
{
    const QStringList absent{u"-s3"_s, u"-FileName"_s, u"/nonexistent/photo.jpg"_s};
    const auto echec = ExiftoolOuvert::executer(absent);
    ASSERT_TRUE(echec);
    EXPECT_EQ(echec->etat, exiftoolAnew(absent).etat);
    EXPECT_NE(echec->etat, 0);
    EXPECT_TRUE(echec->erreurs.contains("not found")) << echec->erreurs.toStdString();

    const auto suivante = ExiftoolOuvert::executer({u"-echo"_s, u"next"_s});
    ASSERT_TRUE(suivante);
    EXPECT_EQ(suivante->sortie, "next\n");
    EXPECT_EQ(suivante->erreurs, "");
    EXPECT_EQ(suivante->etat, 0);
}
