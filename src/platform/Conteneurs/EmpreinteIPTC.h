// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/ResultatDeFormat.h"

#include <QByteArray>

// The MD5 digest of the IPTC record (image resource 1061) kept current after the image library
// has rewritten a file's IPTC record: other applications trust the IPTC or the XMP of a file by
// that digest. The rule of BlocPhotoshop applies: the digest of the IPTC resource that counts
// replaces the first digest resource (later ones go), or is appended when there is none and the
// record is not empty. Pure functions of whole files in memory, callable from any thread.
namespace EmpreinteIPTC {

// A block of image resources (Photoshop's resource section, TIFF's ImageResources tag) with its
// digest refreshed from its own IPTC resource; the block itself when nothing changes or when its
// resources cannot be read (there is then no digest to trust either way).
[[nodiscard]] QByteArray dansLeBloc(const QByteArray& bloc);

// The same, with the digest of `iim` (the IPTC record the file carries elsewhere, as in TIFF's
// IPTC tag) in place of that of the block's own IPTC resource.
[[nodiscard]] QByteArray dansLeBloc(const QByteArray& bloc, const QByteArray& iim);

// A Photoshop file (version 1) with the digest of its image resource section refreshed; the file
// itself when its sections cannot be walked or its resources read.
[[nodiscard]] QByteArray dansLeFichierPhotoshop(const QByteArray& fichier);

// A JPEG file with the digest of its Photoshop APP13 block refreshed; the file itself when it
// has no Photoshop block. A failure means the block cannot be put back safely.
[[nodiscard]] ResultatDeFormat<QByteArray> dansLeJPEG(const QByteArray& fichier);

} // namespace EmpreinteIPTC
