// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/AtelierDImages.h"

#include "support/ImagesDeTest.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

QString AtelierDImages::chemin(const QString& nom) const
{
    return dossier_.filePath(nom);
}

QString AtelierDImages::image(const QString& nom, int largeur, int hauteur, const QStringList& etiquettes)
{
    const QString cible = chemin(nom);
    const QString taille = QString::number(largeur / 2) + u'x' + QString::number(hauteur);
    const QStringList dessin{u"-size"_s, taille, u"xc:red"_s, u"-size"_s, taille, u"xc:blue"_s, u"+append"_s};
    if (nom.endsWith(u".heic"_s)) {
        const QString png = chemin(nom + u".png"_s);
        // heif-enc misreads palette PNG files: a true-colour one.
        ImagesDeTest::lancer(u"convert"_s, QStringList(dessin) << u"PNG24:"_s + png);
        ImagesDeTest::lancer(u"heif-enc"_s, {u"-q"_s, u"90"_s, u"-o"_s, cible, png});
        QFile::remove(png);
    } else {
        ImagesDeTest::lancer(u"convert"_s, QStringList(dessin) << cible);
    }
    if (!etiquettes.isEmpty())
        etiqueter(cible, etiquettes);
    return cible;
}

void AtelierDImages::etiqueter(const QString& fichier, const QStringList& etiquettes)
{
    ImagesDeTest::lancer(u"exiftool"_s, QStringList{u"-q"_s, u"-m"_s, u"-overwrite_original"_s} << etiquettes << fichier);
}

QString AtelierDImages::fichier(const QString& nom, const QByteArray& octets)
{
    QFile sortie(chemin(nom));
    EXPECT_TRUE(sortie.open(QIODevice::WriteOnly));
    sortie.write(octets);
    return sortie.fileName();
}

QString AtelierDImages::exiftool(const QString& fichier, const QString& etiquette) const
{
    return QString::fromUtf8(ImagesDeTest::lancer(u"exiftool"_s, {u"-n"_s, u"-s3"_s, u"-"_s + etiquette, fichier})).trimmed();
}
