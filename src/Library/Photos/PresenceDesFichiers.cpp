// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/PresenceDesFichiers.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/TachePrincipale.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Compares the stored missing-file flags with the disk and corrects those that differ. Plain
// values are read first, then reduced to a map from identifier to the flag the disk calls for, and
// that map drives the writes to live records. The map is a snapshot that nothing locks, so the
// writing step fetches its photos again and compares each flag once more.
QList<PresenceDesFichiers::Presence> PresenceDesFichiers::lire(ModelContext& lecture)
{
    const auto lignes = lecture.fetchValues<Photo>({u"identifier"_s, u"filePath"_s, u"fileIsMissing"_s});
    QList<Presence> entrees;
    entrees.reserve(lignes.size());
    for (const auto& ligne : lignes) {
        if (ligne.size() < 3)
            continue;
        entrees.push_back({ligne[0].toUuid(), ligne[1].toString(), ligne[2].toBool()});
    }
    return entrees;
}

QHash<QUuid, bool> PresenceDesFichiers::ecarts(const QList<Presence>& entrees, std::stop_token arret)
{
    QHash<QUuid, bool> differents;
    for (const Presence& entree : entrees) {
        if (arret.stop_requested())
            break;
        // A link whose target is gone counts as missing, and so does an empty path.
        const bool manquant = !QFileInfo::exists(entree.chemin);
        if (manquant != entree.manquant)
            differents.insert(entree.id, manquant);
    }
    return differents;
}

QCoro::Task<bool> PresenceDesFichiers::appliquer(
    ModelContext& contexte, QHash<QUuid, bool> ecarts, std::stop_token jeton)
{
    const QList<QUuid> ids(ecarts.keyBegin(), ecarts.keyEnd());
    bool change = false;
    // With 120 differences the slices are 0 to 49, 50 to 99 and 100 to 119, with a wait before the
    // second and the third.
    for (qsizetype debut = 0; debut < ids.size(); debut += tranche) {
        if (debut > 0)
            co_await ceder();
        // Stays between the wait and the fetch: a stop can come during the wait, and the context
        // must not be touched after it.
        if (jeton.stop_requested())
            co_return change;
        // The photos of this moment: one removed meanwhile is not found, one changed meanwhile
        // keeps its other values.
        const auto fin = std::min(ids.size(), debut + tranche);
        const QSet<QUuid> lot(ids.cbegin() + debut, ids.cbegin() + fin);
        QList<std::shared_ptr<Photo>> photos;
        try {
            photos = contexte.fetch<Photo>(lot);
        } catch (const std::exception& erreur) {
            JournalSysteme::avertissement(
                u"Pictavo — fichiers manquants non marqués : "_s + QString::fromUtf8(erreur.what()));
            co_return change;
        }
        bool changeDuLot = false;
        for (const auto& photo : std::as_const(photos)) {
            const bool manquant = ecarts.value(photo->identifier());
            if (photo->fileIsMissing() != manquant) {
                photo->setFileIsMissing(manquant);
                changeDuLot = true;
            }
        }
        if (changeDuLot)
            (void)Enregistrement::save(contexte); // a failure is recorded and shown by Enregistrement
        // Counts flags changed in memory, so it turns true even when the save of the slice failed.
        change = change || changeDuLot;
    }
    co_return change;
}
