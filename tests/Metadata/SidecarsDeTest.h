// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class QTemporaryDir;
class XMLDocument;

// Small sidecar files for the tests, and the two independent readers that check what we write.
namespace SidecarsDeTest {

// Namespace declarations of every prefix the fixtures use, for an rdf:RDF opening tag.
extern const char* const espaces;
// A sidecar of the shape other applications write, around the given description nodes.
[[nodiscard]] QByteArray enveloppe(const QByteArray& descriptions);

// A sidecar written by another application: an xpacket wrapper, two descriptions, a raw
// developer's settings in a namespace of its own (attributes and a structure), comments, the
// properties in both attribute and element forms.
extern const QByteArray etranger;

// Writes the bytes as "photo.xmp" (or the given name) in the folder and gives its path.
QString ecrire(
    const QTemporaryDir& dossier, const QByteArray& octets, const QString& nom = QStringLiteral("photo.xmp"));
[[nodiscard]] QByteArray lire(const QString& chemin);
// The parsed document; a test failure when the bytes do not parse.
[[nodiscard]] XMLDocument parse(const QByteArray& octets);

// exiftool -X of the file: each tag (as "XMP-dc:Title-de") with its value, items of a list
// joined with "|".
[[nodiscard]] QMap<QString, QString> exiftool(const QString& chemin);
// exiv2 -px of the file: each key (as "Xmp.dc.title") with its value as exiv2 prints it.
[[nodiscard]] QMap<QString, QString> exiv2(const QString& chemin);

} // namespace SidecarsDeTest
