// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/ResultatDeFormat.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// Small container files built byte by byte, each with just the structures a test needs.
namespace ConteneursDeTest {

// An XMP packet whose dc:title is `titre`, with `remplissage` spaces of padding.
[[nodiscard]] QByteArray paquet(const QString& titre, int remplissage = 0);

[[nodiscard]] QByteArray grandBoutiste(quint64 valeur, int largeur);

// A JPEG marker segment with its length field.
[[nodiscard]] QByteArray segment(quint8 marqueur, const QByteArray& charge);
// Start of image, the given bytes, a start of scan, a little scan data and the end of image.
[[nodiscard]] QByteArray jpeg(const QByteArray& segments);

// One serialised Photoshop image resource with an empty name.
[[nodiscard]] QByteArray ressource(
    quint16 numero, const QByteArray& donnees, bool bourrage = true, const QByteArray& signature = "8BIM");
// A Photoshop APP13 segment around the given payload.
[[nodiscard]] QByteArray app13(const QByteArray& charge);

struct HEIF {
    QByteArray paquet = ConteneursDeTest::paquet(QStringLiteral("Avant"));
    int versionInfe = 2;
    int etendues = 1;
    int largeurDecalage = 4;
    int largeurLongueur = 4;
    int largeurBase = 0;
    quint64 base = 0;
    bool dansIdat = false;       // construction method 1
    bool mdatSansTaille = false; // the last box's size field holds 0
    bool ftypEn64Bits = false;
};
// ftyp, meta (hdlr, iinf with one XMP item, iloc, idat when asked) and mdat.
[[nodiscard]] QByteArray heif(const HEIF& description);

} // namespace ConteneursDeTest

void PrintTo(EchecDeFormat echec, std::ostream* sortie);
