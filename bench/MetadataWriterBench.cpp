// SPDX-License-Identifier: GPL-3.0-or-later
// Title, caption and keywords written in place into 100 JPEG files of 3000 x 2000 pixels.
//
// Besides the Google Benchmark run, two modes let the whole command be timed from outside
// against the exiv2 and exiftool commands doing the same fields:
//   bench_MetadataWriterBench --preparer DIR   makes the 100 files in DIR
//   bench_MetadataWriterBench --ecrire DIR     writes the three fields into every .jpg of DIR
#include "Metadata/MetadataWriter.h"
#include "Models/JeuDeChamps.h"
#include "Models/Photo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int nombreDeFichiers = 100;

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

void preparer(const QString& dossier)
{
    QDir().mkpath(dossier);
    const QByteArray octets = jpeg();
    for (int i = 0; i < nombreDeFichiers; ++i) {
        QFile fichier(QDir(dossier).filePath(u"photo-%1.jpg"_s.arg(i, 3, 10, QChar(u'0'))));
        if (fichier.open(QIODevice::WriteOnly))
            fichier.write(octets);
    }
}

const JeuDeChamps& jeu()
{
    static const JeuDeChamps trois(u"bench"_s, {ChampXMP::titre, ChampXMP::legende, ChampXMP::motsCles},
        LangueEcrite::anglais, u"/"_s);
    return trois;
}

// Writes the three fields into one file; false on failure.
bool ecrire(const QString& chemin)
{
    Photo photo(QFileInfo(chemin).fileName(), chemin, u"jpg"_s);
    photo.setTitre(u"Harbour at dusk"_s);
    photo.setCaptionEN(u"Fishing boats moored in the old harbour at dusk, Besançon"_s);
    photo.setTagsEN({u"boat"_s, u"harbour"_s, u"dusk"_s, u"sea"_s, u"fishing"_s});
    const auto resultat = MetadataWriter::writeInPlace(photo, chemin, ReglesDeTexte{}, jeu());
    return resultat.cas == MetadataWriter::WriteResult::Cas::written;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--preparer") == 0) {
        preparer(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--ecrire") == 0) {
        int echecs = 0;
        for (const QString& chemin : fichiers(QString::fromLocal8Bit(argv[2])))
            echecs += ecrire(chemin) ? 0 : 1;
        return echecs == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
