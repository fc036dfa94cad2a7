// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/RenameService.h"

#include "Files/Renommage/JournalDeRenommage.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Store/IdentifiantEnMajuscules.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// One apply: the projects that change something, their moves and how far each got. A failed
// project is put back, freeing on the way the former names that other projects already took.
class Execution {
public:
    // Carries out a batch of renames so that photos can swap or chain names, and takes a photo's
    // files back when one of its moves fails. appliquer builds an Execution, writes its planned
    // moves to the journal, then calls deplacer and enregistrer in that order. Each project counts
    // the files that reached their temporary and final names, and occupants tells which project
    // holds a final path; annuler relies on both to go back. Failures and stranded paths gather in
    // bilan, which decides whether the journal is removed.
    Execution(const QList<RenameService::Projet>& projets, const AccesAuDisque& disque) : disque(disque)
    {
        for (const RenameService::Projet& projet : projets) {
            if (!projet.changeQuelqueChose())
                continue;
            Avancement avancement{projet, {}};
            const QString jeton = identifiantEnMajuscules(QUuid::createUuid()).left(8);
            // The files are listed afresh rather than taken from the project, so a file gone since
            // planning gets no move; phase 3 catches the case where it was the main file.
            const QStringList fichiers = RenameService::fichiers(*projet.photo, disque);
            for (qsizetype n = 0; n < fichiers.size(); ++n) {
                const QFileInfo info(fichiers[n]);
                // Both new names stay in the file's own folder. The token is shared by the
                // project's files and n tells them apart: with token 1A2B3C4D, the second file
                // waits as .pictavo-1A2B3C4D-1.
                avancement.plan.push_back({projet.id, fichiers[n],
                    info.path() + QStringLiteral("/.pictavo-") + jeton + u'-' + QString::number(n),
                    info.path() + u'/' + RenameService::nomDeFichier(projet.base, fichiers[n])});
            }
            projets_.push_back(std::move(avancement));
        }
    }

    [[nodiscard]] bool vide() const { return projets_.isEmpty(); }

    [[nodiscard]] QList<RenameService::Entree> lignes() const
    {
        QList<RenameService::Entree> resultat;
        for (const Avancement& avancement : projets_)
            resultat.append(avancement.plan);
        return resultat;
    }

    // Serves when the journal could not be written: nothing has moved yet, so there is nothing to
    // undo.
    void refuserTout(const QString& raison)
    {
        for (const Avancement& avancement : projets_)
            bilan.echecs.push_back({avancement.projet.photo->fileName(), raison});
    }

    void deplacer()
    {
        // Phase 1: every file to its temporary name, so that names given up within the batch
        // are free before any file takes them.
        for (qsizetype i = 0; i < projets_.size(); ++i) {
            Avancement& avancement = projets_[i];
            for (const RenameService::Entree& ligne : std::as_const(avancement.plan)) {
                // A value from deplacer is the failure; none means the file moved.
                if (const auto erreur = disque.deplacer(ligne.origine, ligne.provisoire)) {
                    annuler(i, messagePourErreur(*erreur));
                    break;
                }
                // Counted only after a successful move, so annuler takes back just the files that
                // left their former names.
                ++avancement.provisoires;
            }
        }
        // Phase 2: to the targets.
        for (qsizetype i = 0; i < projets_.size(); ++i) {
            Avancement& avancement = projets_[i];
            if (avancement.echoue)
                continue;
            for (const RenameService::Entree& ligne : std::as_const(avancement.plan)) {
                if (const auto erreur = disque.deplacer(ligne.provisoire, ligne.cible)) {
                    annuler(i, messagePourErreur(*erreur));
                    break;
                }
                ++avancement.cibles;
                // Keyed in lower case because annuler looks up former names that way.
                occupants.insert(ligne.cible.toLower(), i);
            }
        }
        // Phase 3: a project whose main file was not among the files moved is put back.
        for (qsizetype i = 0; i < projets_.size(); ++i) {
            const Avancement& avancement = projets_[i];
            // The project may have been put back during this very loop, when an earlier one needed
            // its former name again.
            if (avancement.echoue)
                continue;
            const QString principal = avancement.projet.photo->filePath();
            const bool present = std::any_of(avancement.plan.cbegin(), avancement.plan.cend(),
                [&principal](const RenameService::Entree& ligne) { return ligne.origine == principal; });
            if (!present)
                annuler(i, traduire(QStringLiteral("fichier principal introuvable sur le disque")));
        }
    }

    // Phase 4: the records of the photos whose files all moved.
    void enregistrer(ModelContext& contexte)
    {
        for (const Avancement& avancement : std::as_const(projets_)) {
            if (avancement.echoue)
                continue;
            Photo& photo = *avancement.projet.photo;
            for (const RenameService::Entree& ligne : avancement.plan) {
                if (ligne.origine == photo.filePath()) {
                    // Only the first rename records the original name: IMG_1.jpg renamed to a.jpg
                    // and later to b.jpg still has IMG_1.jpg here.
                    if (photo.nomOrigine().isEmpty())
                        photo.setNomOrigine(photo.fileName());
                    photo.setFilePath(ligne.cible);
                    photo.setFileName(QFileInfo(ligne.cible).fileName());
                } else if (ligne.origine == photo.companionPath()) {
                    photo.setCompanionPath(ligne.cible);
                }
            }
            photo.setFileIsMissing(false);
            ++bilan.renommees;
            bilan.fichiers += int(avancement.plan.size());
        }
        if (bilan.renommees > 0)
            bilan.enregistre = Enregistrement::save(contexte);
        for (const QString& reste : std::as_const(bilan.provisoires)) {
            bilan.echecs.push_back({QFileInfo(reste).fileName(),
                traduire(QStringLiteral("resté sous un nom provisoire, remis en ordre au prochain lancement"))});
        }
    }

    RenameService::Bilan bilan;

private:
    struct Avancement {
        RenameService::Projet projet;
        QList<RenameService::Entree> plan;
        int provisoires = 0;
        int cibles = 0;
        bool echoue = false;
    };

    // Goes backwards in two steps, final to temporary, then temporary to former names. With three
    // files whose second final move failed, provisoires is 3 and cibles is 1: one file returns to
    // its temporary name, then all three to their former ones.
    void annuler(qsizetype index, const QString& raison)
    {
        Avancement& avancement = projets_[index];
        if (avancement.echoue)
            return;
        // Set before the recursion below, so a project is undone and reported once even if a chain
        // of names leads back to it.
        avancement.echoue = true;
        bilan.echecs.push_back({avancement.projet.photo->fileName(), raison});
        for (int n = avancement.cibles - 1; n >= 0; --n) {
            const RenameService::Entree& ligne = avancement.plan[n];
            if (disque.deplacer(ligne.cible, ligne.provisoire))
                bilan.provisoires.push_back(ligne.cible);
            occupants.remove(ligne.cible.toLower());
        }
        avancement.cibles = 0;
        for (int n = avancement.provisoires - 1; n >= 0; --n) {
            const RenameService::Entree& ligne = avancement.plan[n];
            const auto occupant = occupants.constFind(ligne.origine.toLower());
            // A move does not overwrite, so a project holding this former name is put back first.
            // In a swap of a.jpg and b.jpg, undoing the first photo vacates b.jpg, then undoes the
            // second, which leaves a.jpg for b.jpg; only then does the first return to a.jpg.
            if (occupant != occupants.cend() && *occupant != index) {
                annuler(*occupant,
                    formaterTraduit(QStringLiteral("remis à son nom : le renommage de « %@ » a échoué"),
                        {avancement.projet.photo->fileName()}));
            }
            if (disque.deplacer(ligne.provisoire, ligne.origine))
                bilan.provisoires.push_back(ligne.provisoire);
        }
        avancement.provisoires = 0;
    }

    const AccesAuDisque& disque;
    // Not resized after the constructor, so the indices in occupants and the references held
    // across annuler's recursion stay valid.
    QList<Avancement> projets_;
    QHash<QString, qsizetype> occupants;
};

} // namespace

QString RenameService::dossierDesJournaux()
{
    return SystemeDeFichiers::dossierDeLApplication();
}

RenameService::Bilan RenameService::appliquer(
    const QList<Projet>& projets, ModelContext& contexte, const AccesAuDisque& disque)
{
    Execution execution(projets, disque);
    if (execution.vide())
        return {};
    // Written before the first move, so that a run cut short leaves a list of what was to move.
    const std::optional<QString> journal = JournalDeRenommage::ecrire(dossierDesJournaux(), execution.lignes());
    if (!journal) {
        execution.refuserTout(traduire(QStringLiteral("impossible de préparer le renommage")));
        return execution.bilan;
    }
    execution.deplacer();
    execution.enregistrer(contexte);
    // After a failed save the disk has new names that the stored records do not know, so the
    // journal is kept then too.
    if (execution.bilan.provisoires.isEmpty() && execution.bilan.enregistre)
        QFile::remove(*journal);
    return execution.bilan;
}
