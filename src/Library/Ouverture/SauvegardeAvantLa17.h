// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What became of the one-time safety copy of a library written before version 1.7.
struct SauvegardeAvantLa17 {
    enum class Cas : std::uint8_t { faite, dejaPresente, inutile, echec };

    Cas cas = Cas::inutile;
    // Why the copy failed (French, not translated); empty in the other cases.
    QString raison;

    static SauvegardeAvantLa17 faite() { return {Cas::faite, {}}; }
    static SauvegardeAvantLa17 dejaPresente() { return {Cas::dejaPresente, {}}; }
    static SauvegardeAvantLa17 inutile() { return {Cas::inutile, {}}; }
    static SauvegardeAvantLa17 echec(const QString& raison) { return {Cas::echec, raison}; }

    bool operator==(const SauvegardeAvantLa17&) const = default;
};

// Free bytes on the volume of a store, when the system tells.
using MesureDeLaPlaceLibre = std::function<std::optional<qint64>(const QString& magasin)>;

// Given the store file about to be opened: when it is a library without per-language sheets,
// copies it (online backup, so pages still in its write-ahead log are included), its support
// folder and a read-me into "Bibliothèque avant la 1.7" next to it. The copy is assembled in a
// hidden ".en-cours" folder and renamed only when complete; after a failure that folder is gone,
// and the reason goes to the system log. Never stops the start.
SauvegardeAvantLa17 sauvegarderAvantLa17(const QString& magasin, const MesureDeLaPlaceLibre& placeLibreDe = {});

// Bytes allocated on disk for the item itself (a link is not followed); 0 when it cannot be read.
qint64 tailleSurLeDisque(const QString& element);
// The store, its write-ahead log and every item of its support folder, on disk.
qint64 tailleDeLaBibliotheque(const QString& magasin);
// Bytes free for an ordinary user on the volume holding the store.
std::optional<qint64> placeLibre(const QString& magasin);
// The read-me of the safety copy, in French and English, naming the store's folder and files.
QString texteDuLisezMoi(const QString& magasin);
// Removes the in-progress folder, ignoring errors, and gives the message back.
QString abandonnerLaCopie(const QString& message, const QString& dossier);
