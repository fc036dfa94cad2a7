// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/EcritureParLot.h"

#include "Files/ImageFileService.h"
#include "Library/Photos/CheminsDeLaBibliotheque.h"
#include "Library/Fichiers/SignetsDeFichiers.h"
#include "Library/Fichiers/Vignettes.h"
#include "Metadata/FamilleACopier.h"
#include "Metadata/MetadataWriter.h"
#include "Metadata/XMPSidecar.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/TachePrincipale.h"

#include <QDateTime>
#include <QFileInfo>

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

class Lot {
public:
    Lot(const AppSettings& settings, const JeuDeChamps& fieldSet, bool dansDesCopies)
        : settings(settings), fieldSet(fieldSet), dansDesCopies(dansDesCopies)
    {
    }

    void ecrirePrincipal(const std::shared_ptr<Photo>& ecrite, const QString& fichier, IssueDeLaPhoto& issue)
    {
        Photo& photo = *ecrite;
        const WriteResult resultat = dansDesCopies || QFileInfo::exists(fichier)
            ? ecrireSelonLExtension(photo, fichier, settings, fieldSet)
            : WriteResult::echec(traduire(u"fichier introuvable"_s));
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

    void ecrireJumeau(Photo& photo, const std::optional<QString>& jumeau, IssueDeLaPhoto& issue)
    {
        if (!jumeau)
            return;
        const WriteResult resultat = dansDesCopies || QFileInfo::exists(*jumeau)
            ? ecrireSelonLExtension(photo, *jumeau, settings, fieldSet)
            : WriteResult::echec(traduire(u"fichier jumeau introuvable"_s));
        const QString nom = nomDuFichier(*jumeau);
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
        if (demande.destination) {
            auto copie = copyIntoFolder(
                photo, *demande.destination, usedPaths, demande.protectedPaths, demande.addUnderNewName);
            if (const auto* refus = std::get_if<CopieImpossible>(&copie)) {
                lot.refuser(photo, *refus);
                aEcrire = false;
            } else {
                const auto& faite = std::get<CopieFaite>(copie);
                fichier = faite.copie;
                jumeau = faite.jumeau;
                lot.resume.copiesRemplacees += faite.misALaCorbeille;
                lot.resume.copiesRenommees += faite.nouveauNom ? 1 : 0;
            }
        }
        if (aEcrire) {
            IssueDeLaPhoto issue;
            lot.ecrirePrincipal(photos.at(i), fichier, issue);
            // The originals' twin is read after the main file's write, which may change the photo.
            if (!demande.destination)
                jumeau = jumeauDe(photo);
            lot.ecrireJumeau(photo, jumeau, issue);
            lot.classer(photo, issue);
        }
        if (demande.progress)
            demande.progress(i + 1, total);
        if (aEcrire && i % 4 == 3 && i + 1 < total)
            co_await ceder();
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
