// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ImagesDeTest.h"
#include "support/ExiftoolOuvert.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ImagesDeTest {

namespace {

// Makes small test images and reads them back by running command line programs on files in scratch
// folders. Functions that are given file bytes put them on disk with ecrire, run the program
// through lancer, and return its trimmed output or the file as lire finds it afterwards. The
// QTemporaryDir of a call removes the folder when the call returns, so results are read into
// memory first. A file that does not open or a command that fails is recorded with EXPECT_TRUE,
// which lets the test go on with whatever bytes there were.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return fichier.readAll();
}

QString ecrire(const QTemporaryDir& dossier, const QByteArray& octets, const QString& extension)
{
    const QString chemin = dossier.filePath(u"image."_s + extension);
    // The destructor closes the file on return, which flushes the bytes before a program opens the
    // path.
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    return chemin;
}

} // namespace

QByteArray lancer(const QString& programme, const QStringList& arguments)
{
    if (programme == u"exiftool"_s) {
        // An empty optional falls through to the QProcess below, which starts exiftool for this
        // one call.
        if (const std::optional<ExiftoolOuvert::Resultat> resultat = ExiftoolOuvert::executer(arguments)) {
            EXPECT_TRUE(resultat->etat == 0) << programme.toStdString() << " " << arguments.join(u' ').toStdString()
                                             << ": " << resultat->erreurs.toStdString();
            return resultat->sortie;
        }
    }
    QProcess processus;
    processus.start(programme, arguments);
    // False on a timeout and also when the program could not be started, so both end up in the
    // expectation below.
    const bool fini = processus.waitForFinished(60000);
    const QByteArray sortie = processus.readAllStandardOutput();
    EXPECT_TRUE(fini && processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0)
        << programme.toStdString() << " " << arguments.join(u' ').toStdString() << ": "
        << processus.readAllStandardError().toStdString();
    return sortie;
}

QByteArray image(const QString& extension, const QStringList& etiquettes)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"image."_s + extension);
    // HEIC takes two steps: convert draws the gradient as a PNG, which heif-enc then encodes.
    if (extension == u"heic"_s) {
        const QString png = dossier.filePath(u"source.png"_s);
        lancer(u"convert"_s, {u"-size"_s, u"16x16"_s, u"gradient:red-blue"_s, png});
        lancer(u"heif-enc"_s, {u"-q"_s, u"50"_s, u"-o"_s, chemin, png});
    } else {
        lancer(u"convert"_s, {u"-size"_s, u"16x16"_s, u"gradient:red-blue"_s, chemin});
    }
    // Without -overwrite_original exiftool would keep a backup copy beside the image.
    if (!etiquettes.isEmpty())
        lancer(u"exiftool"_s, QStringList{u"-q"_s, u"-overwrite_original"_s} << etiquettes << chemin);
    return lire(chemin);
}

QString lireAvecExiftool(const QByteArray& fichier, const QString& extension, const QString& etiquette)
{
    // -s3 prints the bare value without the tag's name; "XMP-dc:Title" becomes the argument
    // "-XMP-dc:Title".
    return sortieDeCommande(fichier, extension, u"exiftool"_s, {u"-s3"_s, u"-"_s + etiquette});
}

QString sortieDeCommande(
    const QByteArray& fichier, const QString& extension, const QString& programme, const QStringList& arguments)
{
    QTemporaryDir dossier;
    const QString chemin = ecrire(dossier, fichier, extension);
    // Trimming drops the final newline, but also spaces at either end of the value itself.
    return QString::fromUtf8(lancer(programme, QStringList(arguments) << chemin)).trimmed();
}

QString lireAvecExiv2(const QByteArray& fichier, const QString& extension, const QString& cle)
{
    return sortieDeCommande(fichier, extension, u"exiv2"_s, {u"-q"_s, u"-K"_s, cle, u"-Pv"_s});
}

QString empreinteDesPixels(const QByteArray& fichier, const QString& extension)
{
    // The first frame only: a Photoshop file also holds its layers.
    QTemporaryDir dossier;
    const QString chemin = ecrire(dossier, fichier, extension);
    return QString::fromUtf8(lancer(u"identify"_s, {u"-format"_s, u"%#"_s, chemin + u"[0]"_s})).trimmed();
}

QByteArray apresCommande(
    const QByteArray& fichier, const QString& extension, const QString& programme, const QStringList& arguments)
{
    QTemporaryDir dossier;
    const QString chemin = ecrire(dossier, fichier, extension);
    // The program has to change the file in place: its standard output is dropped and the same
    // path is read again.
    lancer(programme, QStringList(arguments) << chemin);
    return lire(chemin);
}

qint64 premiereDifferenceHors(
    const QByteArray& avant, const QByteArray& apres, const QList<std::pair<qint64, qint64>>& permises)
{
    // Extra bytes at the end of the longer array are not compared: "abc" against "abcd" gives -1,
    // so a caller that cares compares the sizes too.
    const qint64 commun = std::min(avant.size(), apres.size());
    for (qint64 i = 0; i < commun; ++i) {
        if (avant[i] == apres[i])
            continue;
        // With the range {2, 4}, differences at 2 and 3 are allowed and one at 4 is returned.
        const bool permise = std::any_of(permises.cbegin(), permises.cend(),
            [i](const auto& plage) { return i >= plage.first && i < plage.second; });
        if (!permise)
            return i;
    }
    return -1;
}

} // namespace ImagesDeTest
