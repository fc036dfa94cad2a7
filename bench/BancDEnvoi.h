// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the upload benchmarks share: the file they send, the timing of a command-line client on
// the same server, and a main() with an application object for the destinations' coroutines.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace bancDEnvoi {

inline constexpr qint64 tailleDeLEnvoi = 200'000'000;

// A file of tailleDeLEnvoi bytes in `dossier`, without a pattern that compression would shrink.
inline QString fichierAEnvoyer(const QTemporaryDir& dossier)
{
    const QString chemin = dossier.filePath(QStringLiteral("photo.bin"));
    QFile sortie(chemin);
    if (!sortie.open(QIODevice::WriteOnly))
        return chemin;
    QByteArray bloc(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < bloc.size(); ++i)
        bloc[i] = static_cast<char>((i * 2654435761u) >> 24);
    for (qint64 ecrit = 0; ecrit < tailleDeLEnvoi; ecrit += bloc.size())
        sortie.write(bloc.constData(), std::min<qint64>(bloc.size(), tailleDeLEnvoi - ecrit));
    return chemin;
}

// Times one run of the command per iteration; a failed run ends the benchmark with an error.
inline void commandeParIteration(benchmark::State& etat, const QString& programme, const QStringList& arguments)
{
    for (auto _ : etat) {
        QProcess commande;
        commande.start(programme, arguments);
        if (!commande.waitForFinished(600'000) || commande.exitCode() != 0) {
            const std::string echec = programme.toStdString() + " failed";
            etat.SkipWithError(echec.c_str());
            return;
        }
    }
    etat.SetBytesProcessed(etat.iterations() * tailleDeLEnvoi);
}

inline int executer(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bancDEnvoi
