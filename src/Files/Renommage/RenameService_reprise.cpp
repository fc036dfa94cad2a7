// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/RenameService.h"

#include "Files/Renommage/JournalDeRenommage.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "platform/Log/JournalSysteme.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <mutex>

namespace {

std::mutex verrouDesRestes;
QStringList restesDeLaReprise;

using Entree = RenameService::Entree;

// The replay of one journal.
class Reprise {
public:
    Reprise(QList<Entree> lignes, QDateTime ecritLe, const AccesAuDisque& disque)
        : lignes(std::move(lignes)), ecritLe(std::move(ecritLe)), disque(disque)
    {
    }

    // `cheminsEnregistres`: the filePath the library holds for each photo of the journal.
    void rejouer(const QHash<QUuid, QString>& cheminsEnregistres)
    {
        QSet<QUuid> engagees;
        for (const Entree& ligne : std::as_const(lignes)) {
            const auto enregistre = cheminsEnregistres.constFind(ligne.photo);
            if (enregistre != cheminsEnregistres.cend() && *enregistre == ligne.cible)
                engagees.insert(ligne.photo);
        }
        QList<qsizetype> enAttente;
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            if (!engagees.contains(lignes[i].photo) && lignes[i].cible != lignes[i].origine)
                enAttente.push_back(i);
        }
        const QSet<qsizetype> aRamener = lignesARamener(enAttente);

        QSet<qsizetype> aRemettre;
        for (const qsizetype i : std::as_const(enAttente)) {
            const Entree& ligne = lignes[i];
            if (aRamener.contains(i)) {
                if (deplacer(ligne.cible, ligne.provisoire))
                    aRemettre.insert(i);
            } else if (disque.existe(ligne.provisoire)) {
                aRemettre.insert(i);
            } else if (disque.existe(ligne.cible) && renommeApresLeJournal(ligne.cible)) {
                // At its new name while its former name is held by a file that does not come
                // back: the library does not know it under this name.
                nonRemis(ligne.cible);
            }
        }
        for (const qsizetype i : std::as_const(enAttente)) {
            if (aRemettre.contains(i) && deplacer(lignes[i].provisoire, lignes[i].origine))
                ++remis;
        }
        for (const Entree& ligne : std::as_const(lignes)) {
            if (!engagees.contains(ligne.photo) || !disque.existe(ligne.provisoire))
                continue;
            (void)deplacer(ligne.provisoire, disque.existe(ligne.cible) ? ligne.origine : ligne.cible);
        }
    }

    int remis = 0;
    int nonRemisDansCeJournal = 0;
    QStringList restes;

private:
    // The pending lines whose file comes back from its new name: it sits there, not under its
    // temporary name, and its former name is free once the files of the other such lines have left
    // for their temporary names. Grown from free former names first (chains); then, for names
    // exchanged in a cycle, a line whose file was renamed after the journal was written joins when
    // every former name of the cycle is left by a joining line.
    [[nodiscard]] QSet<qsizetype> lignesARamener(const QList<qsizetype>& enAttente) const
    {
        QList<qsizetype> candidates;
        for (const qsizetype i : enAttente) {
            if (!disque.existe(lignes[i].provisoire) && disque.existe(lignes[i].cible))
                candidates.push_back(i);
        }
        QSet<qsizetype> retenues;
        const auto liberee = [this, &retenues](const QString& origine) {
            return std::any_of(retenues.cbegin(), retenues.cend(),
                [this, &origine](qsizetype j) { return lignes[j].cible.toLower() == origine.toLower(); });
        };
        for (bool ajout = true; ajout;) {
            ajout = false;
            for (const qsizetype i : std::as_const(candidates)) {
                if (!retenues.contains(i) && (!disque.existe(lignes[i].origine) || liberee(lignes[i].origine))) {
                    retenues.insert(i);
                    ajout = true;
                }
            }
        }
        QSet<qsizetype> cycle;
        for (const qsizetype i : std::as_const(candidates)) {
            if (!retenues.contains(i) && renommeApresLeJournal(lignes[i].cible))
                cycle.insert(i);
        }
        for (bool retrait = true; retrait;) {
            retrait = false;
            for (auto it = cycle.begin(); it != cycle.end();) {
                const QString origine = lignes[*it].origine.toLower();
                const bool libre = std::any_of(cycle.cbegin(), cycle.cend(),
                    [this, &origine](qsizetype j) { return lignes[j].cible.toLower() == origine; });
                if (libre) {
                    ++it;
                } else {
                    it = cycle.erase(it);
                    retrait = true;
                }
            }
        }
        return retenues.unite(cycle);
    }

    // A rename changes the file's status time: a file renamed after the journal was written has
    // left its former name, while one that never moved has not.
    [[nodiscard]] bool renommeApresLeJournal(const QString& chemin) const
    {
        const QDateTime change = QFileInfo(chemin).metadataChangeTime();
        return ecritLe.isValid() && change.isValid() && change >= ecritLe;
    }

    bool deplacer(const QString& source, const QString& destination)
    {
        if (!disque.deplacer(source, destination))
            return true;
        nonRemis(source);
        return false;
    }

    void nonRemis(const QString& chemin)
    {
        ++nonRemisDansCeJournal;
        restes.push_back(chemin);
    }

    QList<Entree> lignes;
    QDateTime ecritLe;
    const AccesAuDisque& disque;
};

QHash<QUuid, QString> cheminsEnregistres(const QList<Entree>& lignes, ModelContext& contexte)
{
    QSet<QUuid> identifiants;
    for (const Entree& ligne : lignes)
        identifiants.insert(ligne.photo);
    QHash<QUuid, QString> chemins;
    const auto photos = photosAvecIdentifiants(identifiants, contexte);
    if (photos) {
        for (const auto& photo : *photos)
            chemins.insert(photo->identifier(), photo->filePath());
    }
    return chemins;
}

} // namespace

QStringList RenameService::journauxEnAttente()
{
    const QDir dossier(dossierDesJournaux());
    QFileInfoList journaux;
    for (const QFileInfo& info : dossier.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (JournalDeRenommage::estUnJournal(info.fileName()))
            journaux.push_back(info);
    }
    // Newest first: a later apply may have moved files that an earlier one had renamed, so its
    // moves are undone before the earlier ones.
    std::stable_sort(journaux.begin(), journaux.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ecritA = a.lastModified();
        const QDateTime ecritB = b.lastModified();
        return ecritA != ecritB ? ecritA > ecritB : a.fileName() < b.fileName();
    });
    QStringList chemins;
    for (const QFileInfo& info : std::as_const(journaux))
        chemins.push_back(info.absoluteFilePath());
    return chemins;
}

int RenameService::remettreEnOrdre(ModelContext& contexte, const AccesAuDisque& disque)
{
    QStringList restes;
    int remis = 0;
    for (const QString& journal : journauxEnAttente()) {
        QFile fichier(journal);
        const auto lignes
            = fichier.open(QIODevice::ReadOnly) ? JournalDeRenommage::decoder(fichier.readAll()) : std::nullopt;
        if (!lignes) {
            JournalSysteme::erreur(QStringLiteral("Pictavo — journal de renommage illisible, gardé : %1").arg(journal));
            restes.push_back(journal);
            continue;
        }
        Reprise reprise(*lignes, QFileInfo(journal).lastModified(), disque);
        reprise.rejouer(cheminsEnregistres(*lignes, contexte));
        remis += reprise.remis;
        restes.append(reprise.restes);
        if (reprise.nonRemisDansCeJournal > 0) {
            JournalSysteme::erreur(
                QStringLiteral("Pictavo — renommage interrompu : %1 fichiers non remis, journal gardé")
                    .arg(reprise.nonRemisDansCeJournal));
        } else {
            QFile::remove(journal);
        }
    }
    const std::lock_guard garde(verrouDesRestes);
    restesDeLaReprise = restes;
    return remis;
}

QStringList RenameService::restes()
{
    const std::lock_guard garde(verrouDesRestes);
    return restesDeLaReprise;
}
