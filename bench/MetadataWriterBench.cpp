// SPDX-License-Identifier: GPL-3.0-or-later
// Title, caption and keywords written in place into JPEG files of 3000 x 2000 pixels: 100 files
// one by one, and 1,000 files as one batch (the export sheet's road).
//
// Besides the Google Benchmark run, two modes let the whole command be timed from outside
// against the exiv2 and exiftool commands doing the same fields:
//   bench_MetadataWriterBench --preparer DIR [N]   makes N files in DIR (1,000 unless given)
//   bench_MetadataWriterBench --ecrire DIR         writes the three fields into every .jpg of DIR,
//                                                  as one batch
//   bench_MetadataWriterBench --comparer [N]       in one run, ours and the exiv2 command taking
//                                                  turns on N fresh files (200 unless given), then
//                                                  on the same files again (a rewrite): 3 rounds,
//                                                  medians and ratios per file, fsync included for
//                                                  ours (the exiv2 command does not call it); the
//                                                  page cache is written back between the steps
#include "Metadata/EcritureParLot.h"
#include "Metadata/MetadataWriter.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "platform/Defaults/UserDefaults.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int nombreDeFichiers = 100;
constexpr int nombreDuLot = 1000;

// A photo-like JPEG: smooth gradients with grain, about 1.9 MB at quality 85.
QByteArray jpeg()
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    std::mt19937 aleas(7);
    std::uniform_int_distribution<int> grain(-20, 20);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = grain(aleas);
            ligne[x] = qRgb(std::clamp(x * 255 / 3000 + g, 0, 255), std::clamp(y * 255 / 2000 + g, 0, 255),
                std::clamp(128 + g, 0, 255));
        }
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "jpeg");
    ecrivain.setQuality(85);
    ecrivain.write(image);
    return octets;
}

void preparer(const QString& dossier, int nombre = nombreDeFichiers)
{
    QDir().mkpath(dossier);
    const QByteArray octets = jpeg();
    for (int i = 0; i < nombre; ++i) {
        QFile fichier(QDir(dossier).filePath(u"photo-%1.jpg"_s.arg(i, 4, 10, QChar(u'0'))));
        if (fichier.open(QIODevice::WriteOnly))
            fichier.write(octets);
    }
}

const JeuDeChamps& jeu()
{
    static const JeuDeChamps trois(
        u"bench"_s, {ChampXMP::titre, ChampXMP::legende, ChampXMP::motsCles}, LangueEcrite::anglais, u"/"_s);
    return trois;
}

std::shared_ptr<Photo> photoDecrite(const QString& chemin)
{
    auto photo = std::make_shared<Photo>(QFileInfo(chemin).fileName(), chemin, u"jpg"_s);
    photo->setTitre(u"Harbour at dusk"_s);
    photo->setCaptionEN(u"Fishing boats moored in the old harbour at dusk, Besançon"_s);
    photo->setTagsEN({u"boat"_s, u"harbour"_s, u"dusk"_s, u"sea"_s, u"fishing"_s});
    return photo;
}

// Writes the three fields into one file; false on failure.
bool ecrire(const QString& chemin)
{
    const auto resultat = MetadataWriter::writeInPlace(*photoDecrite(chemin), chemin, ReglesDeTexte{}, jeu());
    return resultat.cas == MetadataWriter::WriteResult::Cas::written;
}

// Writes the three fields into every file as one batch; the number of files that failed.
int ecrireEnLot(const QStringList& chemins)
{
    QTemporaryDir reglages;
    UserDefaults defauts(reglages.filePath(u"reglages.json"_s));
    const AppSettings settings(defauts, {u"en"_s});
    QList<std::shared_ptr<Photo>> photos;
    for (const QString& chemin : chemins)
        photos.append(photoDecrite(chemin));
    const MetadataWriter::Summary resume
        = QCoro::waitFor(MetadataWriter::write(photos, settings, jeu(), MetadataWriter::DemandeDEcriture{}));
    return int(chemins.size()) - resume.written;
}

QStringList fichiers(const QString& dossier)
{
    QStringList chemins;
    for (const QString& nom : QDir(dossier).entryList({u"*.jpg"_s}, QDir::Files, QDir::Name))
        chemins.append(QDir(dossier).filePath(nom));
    return chemins;
}

void BM_EcritureSurPlace(benchmark::State& etat)
{
    QTemporaryDir dossier;
    preparer(dossier.path());
    const QStringList chemins = fichiers(dossier.path());
    for (auto _ : etat) {
        for (const QString& chemin : chemins) {
            if (!ecrire(chemin))
                etat.SkipWithError("write failed");
        }
    }
    etat.SetItemsProcessed(etat.iterations() * chemins.size());
}
BENCHMARK(BM_EcritureSurPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EcritureParLot(benchmark::State& etat)
{
    QTemporaryDir dossier;
    preparer(dossier.path(), nombreDuLot);
    const QStringList chemins = fichiers(dossier.path());
    for (auto _ : etat) {
        if (ecrireEnLot(chemins) != 0)
            etat.SkipWithError("write failed");
    }
    etat.SetItemsProcessed(etat.iterations() * chemins.size());
}
BENCHMARK(BM_EcritureParLot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same fields as ours, by the exiv2 command over every file in one process; false on failure.
bool ecrireAvecExiv2(const QStringList& chemins, const QString& commandes)
{
    QProcess exiv2;
    exiv2.start(u"exiv2"_s, QStringList{u"-m"_s, commandes} + chemins);
    return exiv2.waitForFinished(600000) && exiv2.exitStatus() == QProcess::NormalExit && exiv2.exitCode() == 0;
}

// Seconds the step took; the page cache is written back first, outside the time.
template <class F>
double chronometrer(F&& etape)
{
    ::sync();
    QElapsedTimer horloge;
    horloge.start();
    if (!etape())
        std::fprintf(stderr, "a step failed\n");
    return double(horloge.nsecsElapsed()) / 1e9;
}

double mediane(QList<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs.at(valeurs.size() / 2);
}

int comparer(int nombre)
{
    QTemporaryDir racine;
    const QString modele = racine.filePath(u"modele"_s);
    preparer(modele, nombre);
    QFile commandes(racine.filePath(u"commandes.txt"_s));
    if (!commandes.open(QIODevice::WriteOnly))
        return 1;
    commandes.write("set Xmp.dc.title lang=x-default Harbour at dusk\n"
                    "set Xmp.dc.description lang=x-default Fishing boats moored in the old harbour at dusk\n"
                    "set Xmp.dc.subject XmpBag boat\n"
                    "set Iptc.Application2.ObjectName Harbour at dusk\n"
                    "set Iptc.Application2.Caption Fishing boats moored in the old harbour at dusk\n"
                    "add Iptc.Application2.Keywords boat\n"
                    "add Iptc.Application2.Keywords harbour\n"
                    "add Iptc.Application2.Keywords dusk\n");
    commandes.close();
    // A fresh copy of the model files in `dossier`.
    const auto remettre = [&](const QString& dossier) {
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        for (const QString& chemin : fichiers(modele))
            QFile::copy(chemin, QDir(dossier).filePath(QFileInfo(chemin).fileName()));
        return fichiers(dossier);
    };
    QList<double> nosNeufs, leursNeufs, nosReecrits, leursReecrits;
    for (int tour = 0; tour < 3; ++tour) {
        const QStringList nos = remettre(racine.filePath(u"nos"_s));
        const QStringList leurs = remettre(racine.filePath(u"leurs"_s));
        nosNeufs << chronometrer([&] { return ecrireEnLot(nos) == 0; });
        leursNeufs << chronometrer([&] { return ecrireAvecExiv2(leurs, commandes.fileName()); });
        nosReecrits << chronometrer([&] { return ecrireEnLot(nos) == 0; });
        leursReecrits << chronometrer([&] { return ecrireAvecExiv2(leurs, commandes.fileName()); });
    }
    const auto ligne = [&](const char* quoi, const QList<double>& nous, const QList<double>& eux) {
        std::printf("%-9s ours %7.2f ms/file   exiv2 command %7.2f ms/file   ratio %.2f\n", quoi,
            1000 * mediane(nous) / nombre, 1000 * mediane(eux) / nombre, mediane(nous) / mediane(eux));
    };
    std::printf("%d files of %lld bytes, medians of 3 rounds\n", nombre, QFileInfo(fichiers(modele).first()).size());
    ligne("fresh", nosNeufs, leursNeufs);
    ligne("rewrite", nosReecrits, leursReecrits);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--preparer") == 0) {
        preparer(QString::fromLocal8Bit(argv[2]), argc == 4 ? std::atoi(argv[3]) : nombreDuLot);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--ecrire") == 0)
        return ecrireEnLot(fichiers(QString::fromLocal8Bit(argv[2]))) == 0 ? 0 : 1;
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--comparer") == 0)
        return comparer(argc == 3 ? std::atoi(argv[2]) : 200);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
