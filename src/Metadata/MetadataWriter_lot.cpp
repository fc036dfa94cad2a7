// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/EcritureParLot.h"

#include "Files/ImageFileService.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Photos/CheminsDeLaBibliotheque.h"
#include "Library/Vignettes/Vignettes.h"
#include "Metadata/FamilleACopier.h"
#include "Metadata/MetadataWriter.h"
#include "Metadata/MetadataWriterInterne.h"
#include "Metadata/XMPSidecar.h"
#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/FileSystem/RemplacementDeFichier.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace MetadataWriter {

namespace {

using Cas = WriteResult::Cas;

// A RAW file gets its sidecar; any other file is rewritten in place.
WriteResult ecrireSelonLExtension(
    Photo& photo, const QString& chemin, const AppSettings& settings, const JeuDeChamps& fieldSet)
{
    const ReglesDeTexte regles = settings.sanitizeRules();
    return ImageFileService::estUnFichierRAW(chemin) ? writeSidecar(photo, chemin, regles, fieldSet)
                                                     : writeInPlace(photo, chemin, regles, fieldSet);
}

// A file's write as started: its outcome, or the replacement whose new file a worker syncs to
// the disk while the main thread prepares the next files; the main thread renames it.
struct EcritureCommencee {
    WriteResult resultat;
    std::shared_ptr<RemplacementDeFichier> remplacement;
    std::optional<QFuture<int>> synchronisation; // 0 or the errno value of its failure
};

// At most this many photos wait for their files to be synced (two files each at most).
constexpr qsizetype largeur = 4;
// Threads enough for every sync at once: work is never queued on a busy pool, whose queue
// ThreadSanitizer cannot follow (Qt is not built with it).
constexpr int filsDeSynchronisation = 4 * int(largeur);

EcritureCommencee commencer(Photo& photo, const QString& chemin, const AppSettings& settings,
    const JeuDeChamps& fieldSet, QThreadPool& finitions)
{
    if (ImageFileService::estUnFichierRAW(chemin))
        return {writeSidecar(photo, chemin, settings.sanitizeRules(), fieldSet), nullptr, std::nullopt};
    Interne::EcritureEnCours enCours = Interne::commencerSurPlace(photo, chemin, settings.sanitizeRules(), fieldSet);
    if (!enCours.remplacement)
        return {enCours.resultat, nullptr, std::nullopt};
    auto remplacement = enCours.remplacement;
    return {enCours.resultat, std::move(remplacement),
        surLaReserve(
            finitions, [remplacement = std::move(enCours.remplacement)] { return remplacement->synchroniser(); })};
}

QString nomDuFichier(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

std::optional<QString> jumeauDe(const Photo& photo)
{
    if (const auto url = photo.companionURL())
        return url->toLocalFile();
    return std::nullopt;
}

// What one photo's files gave: the names written and the failed lines.
struct IssueDeLaPhoto {
    QStringList ok;
    QStringList ko;
};

// The outcome of a started write, once its new file is on the disk and in the original's place.
// Waits without letting the main loop run: between a photo's write and its count nothing else
// may touch the photo.
WriteResult issueDe(EcritureCommencee& ecriture, QThreadPool& finitions)
{
    if (!ecriture.synchronisation)
        return ecriture.resultat;
    ecriture.synchronisation->waitForFinished();
    int erreur = ecriture.synchronisation->result();
    if (erreur == 0)
        erreur = ecriture.remplacement->renommer();
    // The replaced file's pages and blocks are freed by its last close, on a worker.
    if (const int ancien = ecriture.remplacement->cederLOriginal(); ancien >= 0)
        lancerSurLaReserve(finitions, [ancien] { ::close(ancien); });
    return erreur != 0 ? WriteResult::echec(messagePourErreur(ErreurSysteme::depuisErrno(erreur)))
                       : WriteResult::ecrit();
}

// A photo whose files are started and not yet counted.
struct PhotoEnCours {
    std::shared_ptr<Photo> photo;
    int indice = 0;
    bool aEcrire = false;
    std::optional<EcritureCommencee> principal;
    std::optional<QString> jumeau;
    std::optional<EcritureCommencee> ecritureDuJumeau;
    std::optional<CopieImpossible> refus;
};

class Lot {
public:
    Lot(const AppSettings& settings, const JeuDeChamps& fieldSet, bool dansDesCopies)
        : settings(settings), fieldSet(fieldSet), dansDesCopies(dansDesCopies)
    {
        finitions.setMaxThreadCount(filsDeSynchronisation);
    }

    // Starts the write of a main file or twin; a missing original fails at once.
    EcritureCommencee commencerFichier(Photo& photo, const QString& fichier, const QString& introuvable)
    {
        if (!dansDesCopies && !QFileInfo::exists(fichier))
            return {WriteResult::echec(introuvable), nullptr, std::nullopt};
        return commencer(photo, fichier, settings, fieldSet, finitions);
    }

    // Whether a started photo's file at this path still waits for its rename.
    [[nodiscard]] bool attend(const QString& chemin) const
    {
        return std::any_of(enCours.cbegin(), enCours.cend(), [&](const PhotoEnCours& p) {
            return (p.principal && p.principal->remplacement && p.principal->remplacement->original() == chemin)
                || (p.ecritureDuJumeau && p.ecritureDuJumeau->remplacement
                    && p.ecritureDuJumeau->remplacement->original() == chemin);
        });
    }

    // Ends the oldest started photo: its files renamed over the originals and counted, its
    // progress given, the main loop let run after every fourth. Once the batch is stopped, the
    // photo is left out and its originals untouched, as if never started.
    QCoro::Task<> terminer(const std::function<void(int, int)>& progress, int total, const std::stop_token& arret)
    {
        PhotoEnCours p = std::move(enCours.front());
        enCours.pop_front();
        if (arret.stop_requested())
            co_return;
        if (p.principal) {
            Photo& photo = *p.photo;
            IssueDeLaPhoto issue;
            compterPrincipal(p.photo, issueDe(*p.principal, finitions), issue);
            if (p.jumeau)
                compterJumeau(photo, *p.jumeau, issueDe(*p.ecritureDuJumeau, finitions), issue);
            classer(photo, issue);
        } else if (p.refus) {
            refuser(*p.photo, *p.refus);
        }
        if (progress)
            progress(p.indice + 1, total);
        if (p.aEcrire && p.indice % 4 == 3 && p.indice + 1 < total)
            co_await ceder();
    }

    std::deque<PhotoEnCours> enCours;

    void compterPrincipal(const std::shared_ptr<Photo>& ecrite, const WriteResult& resultat, IssueDeLaPhoto& issue)
    {
        Photo& photo = *ecrite;
        switch (resultat.cas) {
        case Cas::sidecar:
            ++resume.sidecars;
            issue.ok = {nomDuFichier(resultat.valeur)};
            break;
        case Cas::failed: echouer(photo.fileName(), resultat.valeur, issue); break;
        case Cas::written:
            ++resume.written;
            issue.ok = {photo.fileName()};
            if (!dansDesCopies) {
                reecrites.append(ecrite);
                toucherLaVignette(photo.identifier());
            }
            break;
        case Cas::skipped: break;
        }
    }

    void compterJumeau(Photo& photo, const QString& jumeau, const WriteResult& resultat, IssueDeLaPhoto& issue)
    {
        const QString nom = nomDuFichier(jumeau);
        switch (resultat.cas) {
        case Cas::sidecar:
        case Cas::written:
            ++resume.companions;
            issue.ok.append(nom);
            if (!dansDesCopies)
                toucherLaVignette(photo.identifier());
            break;
        case Cas::failed: echouer(nom, resultat.valeur, issue); break;
        case Cas::skipped: break;
        }
    }

    void classer(Photo& photo, const IssueDeLaPhoto& issue)
    {
        if (issue.ok.isEmpty())
            return;
        if (issue.ko.isEmpty()) {
            resume.succeededIDs.insert(photo.identifier());
        } else {
            resume.partialIDs.insert(photo.identifier());
            const QString separateur = langueCourante() == LangueInterface::chinois ? u"、"_s : u", "_s;
            resume.partialDetails.append({photo.fileName(), issue.ok.join(separateur), issue.ko.join(u" · "_s)});
        }
        photo.setLastWrittenAt(QDateTime::currentDateTimeUtc());
    }

    void refuser(const Photo& photo, const CopieImpossible& refus)
    {
        resume.failures.append({photo.fileName(), refus.texte});
    }

    // Bookmarks of the photos whose originals were rewritten, made again.
    void actualiser() const
    {
        if (reecrites.isEmpty() || reecrites.first()->modelContext() == nullptr)
            return;
        actualiserLesSignets(reecrites, reecrites.first()->modelContext()->container().shared_from_this());
    }

    Summary resume;

private:
    void echouer(const QString& nom, const QString& raison, IssueDeLaPhoto& issue)
    {
        resume.failures.append({nom, raison});
        issue.ko.append(joindreParTirets({nom, raison}));
    }

    const AppSettings& settings;
    const JeuDeChamps& fieldSet;
    const bool dansDesCopies;
    QList<std::shared_ptr<Photo>> reecrites;
    // Declared last, destroyed first: waits for the syncs still running.
    QThreadPool finitions;
};

} // namespace

Resultat<QStringList> libraryPaths(const QList<std::shared_ptr<Photo>>& photos)
{
    if (photos.isEmpty())
        return QStringList();
    QList<CheminsDUnePhoto> source;
    if (ModelContext* contexte = photos.first()->modelContext()) {
        try {
            source = cheminsDeLaBibliotheque(*contexte);
        } catch (const ErreurDeStockage& erreur) {
            return Echec{erreur.codeSQLite, erreur.message};
        }
    } else {
        for (const auto& photo : photos)
            source.push_back({photo->identifier(), photo->filePath(), photo->companionPath()});
    }
    QStringList chemins;
    for (const auto& photo : std::as_const(source)) {
        for (const QString& chemin : {photo.filePath, photo.companionPath}) {
            if (!chemin.isEmpty())
                chemins.append(chemin);
        }
    }
    return chemins;
}

QSet<QString> cheminsProteges(const QStringList& chemins)
{
    QSet<QString> proteges;
    for (const QString& chemin : chemins) {
        proteges.insert(formeComparable(chemin));
        if (ImageFileService::estUnFichierRAW(chemin)) {
            const QString sidecar = ImageFileService::cheminDuSidecar(chemin);
            proteges.insert(formeComparable(sidecar));
            proteges.insert(formeComparable(XMPSidecar::cheminDeSauvegarde(sidecar)));
        }
    }
    return proteges;
}

QCoro::Task<Summary> write(QList<std::shared_ptr<Photo>> photos, const AppSettings& settings, JeuDeChamps fieldSet,
    DemandeDEcriture demande, std::stop_token arret)
{
    Lot lot(settings, fieldSet, demande.destination.has_value());
    // Only copies need the library's paths: they must never land on one of its files. Without
    // them the batch stops, rather than risk moving another photo's original to the Trash.
    if (demande.destination && demande.protectedPaths.isEmpty() && !photos.isEmpty()) {
        const auto chemins = libraryPaths(photos);
        if (!chemins) {
            lot.resume.arret = formaterTraduit(
                u"Les fichiers de la bibliothèque n'ont pas pu être lus : %@"_s, {chemins.echec().message});
            co_return lot.resume;
        }
        demande.protectedPaths = cheminsProteges(*chemins);
    }

    QSet<QString> usedPaths;
    const int total = int(photos.size());
    for (int i = 0; i < total; ++i) {
        if (arret.stop_requested())
            break;
        Photo& photo = *photos.at(i);
        QString fichier = photo.filePath();
        std::optional<QString> jumeau;

        bool aEcrire = true;
        std::optional<CopieImpossible> refusee;
        if (demande.destination) {
            // A copy is made only once the photos before it are done: a stop then leaves no
            // copy of a photo it did not write.
            while (!lot.enCours.empty()) {
                auto fin = lot.terminer(demande.progress, total, arret);
                co_await fin;
            }
            if (arret.stop_requested())
                break;
            auto copie = copyIntoFolder(
                photo, *demande.destination, usedPaths, demande.protectedPaths, demande.addUnderNewName);
            if (const auto* refus = std::get_if<CopieImpossible>(&copie)) {
                refusee = *refus;
                aEcrire = false;
            } else {
                const auto& faite = std::get<CopieFaite>(copie);
                fichier = faite.copie;
                jumeau = faite.jumeau;
                lot.resume.copiesRemplacees += faite.misALaCorbeille;
                lot.resume.copiesRenommees += faite.nouveauNom ? 1 : 0;
            }
        }
        PhotoEnCours enCours{photos.at(i), i, aEcrire, std::nullopt, std::nullopt, std::nullopt, refusee};
        if (aEcrire) {
            // A file is read again only once the write before it has put its new file in place.
            while (lot.attend(fichier)) {
                auto fin = lot.terminer(demande.progress, total, arret);
                co_await fin;
            }
            enCours.principal = lot.commencerFichier(photo, fichier, traduire(u"fichier introuvable"_s));
            // The originals' twin is read after the main file's write, which may change the photo.
            if (!demande.destination)
                jumeau = jumeauDe(photo);
            if (jumeau) {
                while (lot.attend(*jumeau)) {
                    auto fin = lot.terminer(demande.progress, total, arret);
                    co_await fin;
                }
                enCours.jumeau = jumeau;
                enCours.ecritureDuJumeau
                    = lot.commencerFichier(photo, *jumeau, traduire(u"fichier jumeau introuvable"_s));
            }
        }
        lot.enCours.push_back(std::move(enCours));
        while (lot.enCours.size() >= largeur) {
            auto fin = lot.terminer(demande.progress, total, arret);
            co_await fin;
        }
    }
    while (!lot.enCours.empty()) {
        auto fin = lot.terminer(demande.progress, total, arret);
        co_await fin;
    }
    lot.actualiser();
    co_return lot.resume;
}

std::pair<QStringList, QStringList> prepareCopiesForSending(Photo& photo, const QString& copie,
    const std::optional<QString>& copieDuJumeau, const AppSettings& settings, const JeuDeChamps& fieldSet)
{
    QStringList aEnvoyer;
    QStringList echecs;
    for (const auto& fichier : {std::optional<QString>(copie), copieDuJumeau}) {
        if (!fichier)
            continue;
        const WriteResult resultat = ecrireSelonLExtension(photo, *fichier, settings, fieldSet);
        switch (resultat.cas) {
        case Cas::sidecar: aEnvoyer << *fichier << resultat.valeur; break;
        case Cas::failed: echecs.append(joindreParTirets({nomDuFichier(*fichier), resultat.valeur})); break;
        case Cas::written:
        case Cas::skipped: aEnvoyer.append(*fichier); break;
        }
    }
    return {aEnvoyer, echecs};
}

} // namespace MetadataWriter
