// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/AtelierDImages.h"

#include "support/ImagesDeTest.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Makes image files in a temporary folder by running command-line tools, and reads their tags back
// with one of them. A picture is drawn first and tagged last, because tagging edits a file that
// already exists. The DNG is instead assembled in memory, and a test writes its bytes out as a
// file. Creating methods take a name inside the folder and return the full path, which the tagging
// and reading methods expect. No subfolder is created here, so a name with one needs it made
// beforehand.
QString AtelierDImages::chemin(const QString& nom) const
{
    return dossier_.filePath(nom);
}

QString AtelierDImages::image(const QString& nom, int largeur, int hauteur, const QStringList& etiquettes)
{
    const QString cible = chemin(nom);
    // Each half takes half the width: 60 x 40 is two 30 x 40 tiles joined side by side. An odd
    // width loses a pixel, 61 giving 60.
    const QString taille = QString::number(largeur / 2) + u'x' + QString::number(hauteur);
    const QStringList dessin{u"-size"_s, taille, u"xc:red"_s, u"-size"_s, taille, u"xc:blue"_s, u"+append"_s};
    if (nom.endsWith(u".heic"_s)) {
        const QString png = chemin(nom + u".png"_s);
        // heif-enc misreads palette PNG files: a true-colour one.
        ImagesDeTest::lancer(u"convert"_s, QStringList(dessin) << u"PNG24:"_s + png);
        ImagesDeTest::lancer(u"heif-enc"_s, {u"-q"_s, u"90"_s, u"-o"_s, cible, png});
        // Removed so that a test scanning the folder does not meet a second picture.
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
    // Without -overwrite_original, exiftool would leave a backup copy beside the file.
    ImagesDeTest::lancer(
        u"exiftool"_s, QStringList{u"-q"_s, u"-m"_s, u"-overwrite_original"_s} << etiquettes << fichier);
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
    // -s3 prints the value alone, so a tag the file lacks reads as an empty string.
    return QString::fromUtf8(ImagesDeTest::lancer(u"exiftool"_s, {u"-n"_s, u"-s3"_s, u"-"_s + etiquette, fichier}))
        .trimmed();
}

QByteArray AtelierDImages::dng(quint16 orientation)
{
    constexpr quint16 largeur = 64;
    constexpr quint16 hauteur = 32;
    struct Entree {
        quint16 etiquette;
        quint16 type;
        quint32 nombre;
        quint32 valeur;
    };
    constexpr quint16 SHORT = 3, LONG = 4, BYTE = 1;
    const quint32 nombreDEntrees = 16;
    // Offset of the pixels: 8 bytes of header, 2 for the entry count, 16 x 12 for the entries, 4
    // for the next directory's offset, 206 in all. Adding an entry moves it.
    const quint32 donnees = 8 + 2 + nombreDEntrees * 12 + 4;
    // TIFF wants entries in ascending tag order. Each value here fits the four bytes of its entry,
    // so nothing but pixels follows the directory.
    const Entree entrees[]{
        {254, LONG, 1, 0}, {256, SHORT, 1, largeur}, {257, SHORT, 1, hauteur}, {258, SHORT, 1, 16}, {259, SHORT, 1, 1},
        {262, SHORT, 1, 32803},  // colour filter array
        {271, 2, 4, 0x006f6f46}, // Make "Foo"
        {273, LONG, 1, donnees}, {274, SHORT, 1, orientation}, {277, SHORT, 1, 1}, {278, SHORT, 1, hauteur},
        {279, LONG, 1, quint32(largeur) * hauteur * 2}, {33421, SHORT, 2, 0x00020002}, // a 2 x 2 pattern
        {33422, BYTE, 4, 0x02010100},                                                  // red, green, green, blue
        {50706, BYTE, 4, 0x00000401},                                                  // version 1.4
        {50717, SHORT, 1, 65535},                                                      // white level
    };
    static_assert(std::size(entrees) == nombreDEntrees);
    // The explicit length keeps the closing zero byte. "II" announces little-endian numbers, and
    // the two helpers below copy them as they lie in memory, so the host must be little-endian as
    // well.
    QByteArray octets("II*\0", 4);
    const auto u16 = [&octets](quint16 v) { octets.append(reinterpret_cast<const char*>(&v), 2); };
    const auto u32 = [&octets](quint32 v) { octets.append(reinterpret_cast<const char*>(&v), 4); };
    u32(8);
    u16(nombreDEntrees);
    for (const Entree& e : entrees) {
        u16(e.etiquette);
        u16(e.type);
        u32(e.nombre);
        u32(e.valeur);
    }
    u32(0);
    // 64 x 32 samples of 2 bytes make the 4096 bytes declared in the strip's byte count.
    for (int i = 0; i < largeur * hauteur; ++i)
        u16(20000);
    return octets;
}
