// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/EcranDeTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

bool dansLEnfantDeLEcran(const char* variable)
{
    return qEnvironmentVariableIsSet(variable);
}

bool surUnEcranDeTest(const char* variable, QSize pixels, int echelle)
{
    if (dansLEnfantDeLEcran(variable))
        return true;
    QTemporaryDir dossier;
    QFile configuration(dossier.filePath(u"ecran.json"_s));
    EXPECT_TRUE(configuration.open(QIODevice::WriteOnly));
    const QJsonObject unEcran{{u"name"_s, u"ecran"_s}, {u"x"_s, 0}, {u"y"_s, 0}, {u"width"_s, pixels.width()},
        {u"height"_s, pixels.height()}, {u"logicalDpi"_s, 96}, {u"logicalBaseDpi"_s, 96}, {u"dpr"_s, 1}};
    configuration.write(QJsonDocument(QJsonObject{{u"screens"_s, QJsonArray{unEcran}}}).toJson());
    configuration.close();
    const auto* cas = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess enfant;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + configuration.fileName());
    env.insert(u"QT_SCALE_FACTOR"_s, QString::number(echelle));
    enfant.setProcessEnvironment(env);
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(QCoreApplication::applicationFilePath(),
        {u"--gtest_filter="_s + QString::fromUtf8(cas->test_suite_name()) + u"."_s + QString::fromUtf8(cas->name())});
    EXPECT_TRUE(enfant.waitForFinished(180000));
    const QString sortie = QString::fromUtf8(enfant.readAll());
    EXPECT_EQ(enfant.exitCode(), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(u"[  PASSED  ] 1 test"_s)) << sortie.toStdString();
    return false;
}
