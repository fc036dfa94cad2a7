// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/FichiersDEnvoi.h"

#include "Files/ImageFileService.h"
#include "Library/Disque/DossierTemporaireDeLUtilisateur.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

// Works out which local files go with an image when it is sent, which names they take on the
// server, and which files of a folder are ready to go. A RAW image brings its sidecar along, and
// nomsDistantsPrevus() builds on the list of fichiersAEnvoyer().
QString dossierDEnvoi()
{
    return QDir(dossierTemporaireDeLUtilisateur()).filePath(u"Pictavo-envoi"_s);
}

void nettoyerLeDossierDEnvoi()
{
    supprimerSansErreur(dossierDEnvoi());
}

QStringList fichiersAEnvoyer(const QString& principal, const std::optional<QString>& jumeau)
{
    QStringList fichiers{principal};
    if (jumeau && QFileInfo::exists(*jumeau))
        fichiers.append(*jumeau);
    // The loop appends to `fichiers`, so it walks a copy.
    const QStringList images = fichiers;
    for (const QString& image : images) {
        if (!ImageFileService::estUnFichierRAW(image))
            continue;
        const QString sidecar = ImageFileService::cheminDuSidecar(image);
        // A sidecar shared by both images is listed once.
        if (QFileInfo::exists(sidecar) && !fichiers.contains(sidecar))
            fichiers.append(sidecar);
    }
    return fichiers;
}

QStringList nomsDistantsPrevus(const QString& principal, const std::optional<QString>& jumeau)
{
    QStringList noms;
    const auto ajouter = [&noms](const QString& chemin) {
        const QString nom = QFileInfo(chemin).fileName();
        if (!noms.contains(nom))
            noms.append(nom);
    };
    for (const QString& fichier : fichiersAEnvoyer(principal, jumeau)) {
        ajouter(fichier);
        // Unlike the list of files, the names include a sidecar that does not exist yet.
        if (ImageFileService::estUnFichierRAW(fichier))
            ajouter(ImageFileService::cheminDuSidecar(fichier));
    }
    return noms;
}

qint64 tailleDuFichierLocal(const QString& chemin)
{
    const QFileInfo info(chemin);
    // A missing file counts as 0 bytes.
    return info.exists() ? std::max<qint64>(info.size(), 0) : 0;
}

QStringList fichiersPrets(const QString& dossier)
{
    QStringList noms = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System);
    noms.removeIf([](const QString& nom) { return nom.startsWith(u'.') || nom.endsWith(u".avant-pictavo"_s); });
    const auto estSidecar = [](const QString& nom) { return nom.toLower().endsWith(u".xmp"_s); };
    std::ranges::sort(noms, [&](const QString& a, const QString& b) {
        const bool sa = estSidecar(a);
        const bool sb = estSidecar(b);
        // Sidecars go last: "b.jpg" comes before "a.xmp".
        if (sa != sb)
            return sb;
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    QStringList chemins;
    chemins.reserve(noms.size());
    for (const QString& nom : noms)
        chemins.append(QDir(dossier).filePath(nom));
    return chemins;
}

void supprimerSansErreur(const QString& chemin)
{
    const QFileInfo info(chemin);
    // A link to a folder is removed as a link; recursing would empty the folder it points to.
    if (info.isDir() && !info.isSymLink())
        QDir(chemin).removeRecursively();
    else
        QFile::remove(chemin);
}
