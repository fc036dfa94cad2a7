// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/FamilleACopier.h"

#include "Files/ImageFileService.h"
#include "Metadata/XMPSidecar.h"
#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Trash/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace MetadataWriter {

namespace {

// The member's file name under the name: its own name for `origine`, else the name followed by
// the member's own extension (its letter case kept).
QString nomSous(const QString& nom, const FamilleACopier& famille, const QString& membre)
{
    // Only the part after the last dot counts as the extension: "IMG_1.CR2" under the name
    // "IMG_1-2" gives "IMG_1-2.CR2". A member without extension takes the bare name.
    const QFileInfo info(membre);
    if (nom == famille.origine)
        return info.fileName();
    const QString extension = info.suffix();
    return extension.isEmpty() ? nom : nom + u'.' + extension;
}

QString dansLeDossier(const FamilleACopier& famille, const QString& nomDeFichier)
{
    return famille.destination + u'/' + nomDeFichier;
}

// Targets of the members to copy, in the order of aCopier.
QStringList ciblesDesMembres(const QString& nom, const FamilleACopier& famille)
{
    // The index matters: copyIntoFolder() pairs target i with member i, and takes targets 0 and 1
    // as the photo and its twin.
    QStringList cibles;
    for (const QString& membre : famille.aCopier)
        cibles.append(dansLeDossier(famille, nomSous(nom, famille, membre)));
    return cibles;
}

// Moves what sits at the target to the Trash; false when that failed.
bool degager(const QString& cible, int& compte)
{
    // A free target counts as success and leaves the count as it is, so the count covers only
    // files really moved.
    if (!SystemeDeFichiers::existe(cible))
        return true;
    if (!Trash::mettre(cible).reussie())
        return false;
    ++compte;
    return true;
}

CopieImpossible corbeilleImpossible()
{
    return {traduire(u"impossible de mettre l'ancienne copie à la Corbeille"_s)};
}

} // namespace

QString cheminResolu(const QString& chemin)
{
    // canonicalFilePath() is empty for a path that does not exist, so this climbs to the nearest
    // existing ancestor, resolves that, and puts the missing parts back. If only /tmp/a exists and
    // links to /data/x, then /tmp/a/b/c gives /data/x/b/c.
    QString existant = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    QStringList reste;
    while (true) {
        const QString canonique = QFileInfo(existant).canonicalFilePath();
        if (!canonique.isEmpty()) {
            reste.prepend(canonique);
            return QDir::cleanPath(reste.join(u'/'));
        }
        const qsizetype barre = existant.lastIndexOf(u'/');
        // No parent is left to try: the slash is the root's, or there is none. The unresolved
        // remainder is returned as it is, which also ends the loop.
        if (barre <= 0) {
            reste.prepend(existant);
            return QDir::cleanPath(reste.join(u'/'));
        }
        reste.prepend(existant.mid(barre + 1));
        existant = existant.left(barre);
    }
}

QString formeComparable(const QString& chemin)
{
    // Lower case lets paths that differ only in case compare equal. The targets compared in
    // isNameUsable() need only toLower(), because their folder has already been resolved.
    return cheminResolu(chemin).toLower();
}

// Gathers what must be copied together, or throws CopieImpossible. The order of aCopier is fixed:
// the source, then the twin if there is one, then the sidecars.
FamilleACopier::FamilleACopier(const Photo& photo, const QString& dossier)
{
    if (!QFileInfo::exists(photo.filePath()))
        throw CopieImpossible{traduire(u"fichier introuvable"_s)};
    source = photo.filePath();
    if (const auto url = photo.companionURL())
        jumeau = url->toLocalFile();
    destination = cheminResolu(dossier);
    // Both sides are resolved, so a link to the originals' folder is recognised too. Without this
    // refusal, a target could be the original itself, which degager() would move to the Trash.
    if (cheminResolu(QFileInfo(source).absolutePath()) == destination)
        throw CopieImpossible{traduire(u"le dossier choisi est celui des originaux"_s)};
    aCopier = {source};
    if (jumeau) {
        if (!QFileInfo::exists(*jumeau))
            throw CopieImpossible{traduire(u"fichier jumeau introuvable"_s)};
        aCopier.append(*jumeau);
    }
    // Loops over a copy of the list because the body appends to aCopier, which could invalidate
    // the iteration.
    for (const QString& membre : QStringList(aCopier)) {
        if (!ImageFileService::estUnFichierRAW(membre))
            continue;
        const QString sidecar = ImageFileService::cheminDuSidecar(membre);
        // The second test keeps a sidecar shared by two RAW members from being listed, and copied,
        // twice.
        if (QFileInfo::exists(sidecar) && !aCopier.contains(sidecar))
            aCopier.append(sidecar);
    }
    // Everything before the last dot: "IMG.v2.CR2" gives "IMG.v2".
    origine = QFileInfo(source).completeBaseName();
}

QStringList sidecarTargets(const QString& nom, const FamilleACopier& famille)
{
    QStringList cibles;
    // For each RAW among the source and its twin, lists the sidecar and its backup under the new
    // name, whether or not the originals have any. An old sidecar in the destination would
    // otherwise end up beside a new copy it does not describe.
    for (const auto& membre : {std::optional<QString>(famille.source), famille.jumeau}) {
        if (!membre || !ImageFileService::estUnFichierRAW(*membre))
            continue;
        const QString sidecar
            = ImageFileService::cheminDuSidecar(dansLeDossier(famille, nomSous(nom, famille, *membre)));
        cibles.append(sidecar);
        cibles.append(XMPSidecar::cheminDeSauvegarde(sidecar));
    }
    return cibles;
}

QStringList targets(const QString& nom, const FamilleACopier& famille)
{
    // A sidecar that is also a member can appear twice. The callers only test the paths or put
    // them in a set, so this changes no result.
    return ciblesDesMembres(nom, famille) + sidecarTargets(nom, famille);
}

// A name is usable only if every target is, so the whole family keeps one name. Both sets must
// hold lower-case paths. Without addUnderNewName, a file already on disk does not rule the name
// out: copyIntoFolder() will move it to the Trash.
bool isNameUsable(const QString& nom, const FamilleACopier& famille, const QSet<QString>& usedPaths,
    const QSet<QString>& protectedPaths, bool addUnderNewName)
{
    for (const QString& cible : targets(nom, famille)) {
        const QString forme = cible.toLower();
        if (usedPaths.contains(forme) || protectedPaths.contains(forme))
            return false;
        if (addUnderNewName && SystemeDeFichiers::existe(cible))
            return false;
    }
    return true;
}

std::variant<CopieFaite, CopieImpossible> copyIntoFolder(const Photo& photo, const QString& dossier,
    QSet<QString>& usedPaths, const QSet<QString>& protectedPaths, bool addUnderNewName)
{
    std::optional<FamilleACopier> famille;
    try {
        // The constructor's exception becomes a returned value here, before anything on disk has
        // changed.
        famille.emplace(photo, dossier);
    } catch (const CopieImpossible& refus) {
        return refus;
    }

    QString nom = famille->origine;
    // Numbers start at 2, after the original name: "IMG_1", then "IMG_1-2", "IMG_1-3".
    for (int numero = 2; !isNameUsable(nom, *famille, usedPaths, protectedPaths, addUnderNewName); ++numero)
        nom = famille->origine + u'-' + QString::number(numero);

    const QStringList cibles = ciblesDesMembres(nom, *famille);
    QSet<QString> desMembres;
    for (const QString& cible : cibles)
        desMembres.insert(cible.toLower());

    CopieFaite faite;
    for (const QString& cible : sidecarTargets(nom, *famille)) {
        // This sidecar will be copied, so the member loop below clears its place and records it.
        if (desMembres.contains(cible.toLower()))
            continue;
        if (!degager(cible, faite.misALaCorbeille))
            return corbeilleImpossible();
        // Recorded even when nothing was there, so that a later photo sharing usedPaths cannot
        // take a path reserved for this copy's sidecar.
        usedPaths.insert(cible.toLower());
    }
    for (qsizetype i = 0; i < famille->aCopier.size(); ++i) {
        const QString& cible = cibles.at(i);
        // Must come before the copy, because QFile::copy() does not overwrite an existing file.
        if (!degager(cible, faite.misALaCorbeille))
            return corbeilleImpossible();
        QFile membre(famille->aCopier.at(i));
        if (!membre.copy(cible))
            return CopieImpossible{
                messagePourErreur(ErreurSysteme::depuisFichierQt(membre.error(), membre.errorString()))};
        usedPaths.insert(cible.toLower());
    }
    faite.copie = cibles.at(0);
    if (famille->jumeau)
        faite.jumeau = cibles.at(1);
    faite.nouveauNom = nom != famille->origine;
    return faite;
}

int nombreDeCopiesExistantes(const QList<std::shared_ptr<Photo>>& photos, const QString& dossier)
{
    // A set of lower-case paths, so that a file targeted by several photos counts once.
    QSet<QString> presents;
    for (const auto& photo : photos) {
        try {
            const FamilleACopier famille(*photo, dossier);
            // Looks only at the original names, thus at the files that a copy without numbering
            // would meet. A photo whose family cannot be built adds nothing to the count.
            for (const QString& cible : targets(famille.origine, famille)) {
                if (SystemeDeFichiers::existe(cible))
                    presents.insert(cible.toLower());
            }
        } catch (const CopieImpossible&) {
            continue;
        }
    }
    return int(presents.size());
}

} // namespace MetadataWriter
