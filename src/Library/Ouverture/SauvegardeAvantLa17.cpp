// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/SauvegardeAvantLa17.h"

#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/FichierDeMagasin.h"
#include "platform/Store/ModelContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// 64 MiB, or 67,108,864 bytes, required on top of twice the size of the library.
constexpr qint64 margeDePlace = 64 * 1024 * 1024;

// Encodes the name as Qt does for its own file calls, so that std::filesystem and Qt reach the
// same file when the name has accents, as the backup folder's has.
fs::path chemin(const QString& texte)
{
    return fs::path(QFile::encodeName(texte).toStdString());
}

QString descriptionSysteme(const std::error_code& erreur)
{
    return QString::fromLocal8Bit(erreur.message());
}

QString echecSQLite(const Echec& echec)
{
    return QStringLiteral("sauvegarde SQLite (") + QString::number(echec.code) + QStringLiteral(") : ") + echec.message;
}

// A store that cannot be read is not "nothing to copy": unless it is not a database at all, it is
// a library we could not look at now, and the store is about to be opened and migrated anyway.
SauvegardeAvantLa17 lectureImpossible(const Echec& echec)
{
    if (FichierDeMagasin::estPasUneBase(echec.code))
        return SauvegardeAvantLa17::inutile();
    return SauvegardeAvantLa17::echec(echecSQLite(echec));
}

// The copy is built in a hidden working folder beside the store and takes its final name only at
// the very end. The final folder therefore appears once the store, its support folder and the
// read-me are all written, and a run that stops halfway leaves only the working folder, which the
// next attempt clears.
SauvegardeAvantLa17 sauvegarder(const QString& magasin, const MesureDeLaPlaceLibre& placeLibreDe)
{
    const QFileInfo infosDuMagasin(magasin);
    const QDir dossier(infosDuMagasin.absolutePath());
    const QString dossierFinal = dossier.filePath(QStringLiteral("Bibliothèque avant la 1.7"));
    // The folder's name is the only mark of an earlier copy. It is tested before the store is
    // opened, so later calls end here.
    if (SystemeDeFichiers::existe(dossierFinal))
        return SauvegardeAvantLa17::dejaPresente();
    if (!infosDuMagasin.exists())
        return SauvegardeAvantLa17::inutile();

    const auto source = FichierDeMagasin::ouvrir(magasin, {false, 5000});
    if (!source)
        return lectureImpossible(source.echec());
    const auto lues = source->colonnes(QStringLiteral("ZPHOTO"));
    if (!lues)
        return lectureImpossible(lues.echec());
    const QSet<QString>& colonnes = *lues;
    // Only a store that has ZPHOTO columns, but not ZAUTRESLANGUES, goes on to be copied.
    if (colonnes.isEmpty() || colonnes.contains(QStringLiteral("ZAUTRESLANGUES")))
        return SauvegardeAvantLa17::inutile();

    // For a library of 100,000,000 bytes this asks for 267,108,864 bytes free.
    const qint64 necessaire = 2 * tailleDeLaBibliotheque(magasin) + margeDePlace;
    const std::optional<qint64> libre = placeLibreDe ? placeLibreDe(magasin) : placeLibre(magasin);
    // Space that could not be measured does not prevent the copy: only a known and insufficient
    // figure stops it.
    if (libre && *libre < necessaire)
        return SauvegardeAvantLa17::echec(QStringLiteral("place : ") + QString::number(*libre)
            + QStringLiteral(" octets libres, ") + QString::number(necessaire) + QStringLiteral(" nécessaires"));

    const QString enCours = dossier.filePath(QStringLiteral(".Bibliothèque avant la 1.7.en-cours"));
    // Removes what an interrupted attempt may have left. create_directories() accepts an existing
    // folder, so old files would otherwise end up in the new copy.
    abandonnerLaCopie({}, enCours);
    std::error_code erreur;
    fs::create_directories(chemin(enCours), erreur);
    if (erreur)
        return SauvegardeAvantLa17::echec(abandonnerLaCopie(descriptionSysteme(erreur), enCours));

    const QString fichierDeLaCopie = QDir(enCours).filePath(infosDuMagasin.fileName());
    if (const auto copie = source->copierVers(fichierDeLaCopie); !copie)
        return SauvegardeAvantLa17::echec(abandonnerLaCopie(echecSQLite(copie.echec()), enCours));

    const QString nomDuSupport = ModelContainer::nomDuDossierDeSupport(magasin);
    const QString support = dossier.filePath(nomDuSupport);
    // The support folder is optional: a library without one is copied as the store alone.
    if (SystemeDeFichiers::existe(support)) {
        // Symbolic links are copied as links; without copy_symlinks their targets would be copied
        // instead, which the size computed above does not count.
        fs::copy(chemin(support), chemin(QDir(enCours).filePath(nomDuSupport)),
            fs::copy_options::recursive | fs::copy_options::copy_symlinks, erreur);
        if (erreur)
            return SauvegardeAvantLa17::echec(abandonnerLaCopie(descriptionSysteme(erreur), enCours));
    }

    QSaveFile lisezMoi(QDir(enCours).filePath(QStringLiteral("LISEZ-MOI.txt")));
    const QByteArray octets = texteDuLisezMoi(magasin).toUtf8();
    // QSaveFile puts the file in place only at commit(), so that result has to be checked as well
    // as the number of bytes written.
    if (!lisezMoi.open(QIODevice::WriteOnly) || lisezMoi.write(octets) != octets.size() || !lisezMoi.commit())
        return SauvegardeAvantLa17::echec(abandonnerLaCopie(lisezMoi.errorString(), enCours));

    // Never onto a folder that appeared meanwhile: plain rename would replace an empty one.
    if (!SystemeDeFichiers::deplacerSansEcraser(enCours, dossierFinal)) {
        // errno is read first thing after the failed move, because any later call, including the
        // removal of the working folder, could change it.
        const std::error_code erreurDeRenommage(errno, std::system_category());
        return SauvegardeAvantLa17::echec(abandonnerLaCopie(descriptionSysteme(erreurDeRenommage), enCours));
    }
    return SauvegardeAvantLa17::faite();
}

} // namespace

// The one place where a failure is logged, whichever step it came from. The result is returned
// unchanged, and the other outcomes leave no line in the log.
SauvegardeAvantLa17 sauvegarderAvantLa17(const QString& magasin, const MesureDeLaPlaceLibre& placeLibreDe)
{
    const SauvegardeAvantLa17 resultat = sauvegarder(magasin, placeLibreDe);
    if (resultat.cas == SauvegardeAvantLa17::Cas::echec) {
        const QString ligne
            = QStringLiteral("Pictavo — copie de sécurité de la bibliothèque impossible : ") + resultat.raison;
        JournalSysteme::erreur(ligne);
    }
    return resultat;
}

// Counts the space allocated, not the length of the file: st_blocks is in units of 512 bytes, so 8
// blocks make 4096 bytes. lstat() measures a link itself rather than its target. A missing element
// counts as 0, which lets the caller add a "-wal" file that may not exist.
qint64 tailleSurLeDisque(const QString& element)
{
    struct stat infos {};
    if (::lstat(QFile::encodeName(element).constData(), &infos) != 0)
        return 0;
    return static_cast<qint64>(infos.st_blocks) * 512;
}

qint64 tailleDeLaBibliotheque(const QString& magasin)
{
    qint64 taille = tailleSurLeDisque(magasin) + tailleSurLeDisque(magasin + QStringLiteral("-wal"));
    const QString support
        = QDir(QFileInfo(magasin).absolutePath()).filePath(ModelContainer::nomDuDossierDeSupport(magasin));
    std::error_code erreur;
    // A support folder that is missing or cannot be opened sets `erreur` and adds nothing.
    // increment() is used instead of ++ because it reports an error rather than throwing; the loop
    // then ends with the total reached so far.
    for (fs::recursive_directory_iterator element(chemin(support), erreur), fin; !erreur && element != fin;
         element.increment(erreur))
        taille += tailleSurLeDisque(QFile::decodeName(element->path().c_str()));
    return taille;
}

std::optional<qint64> placeLibre(const QString& magasin)
{
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(QFileInfo(magasin).absolutePath()).constData(), &volume) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, without those reserved for the superuser,
    // in units of f_frsize: 1,000,000 blocks of 4096 bytes give 4,096,000,000. Both are widened
    // before multiplying so that the product is computed on 64 bits.
    return static_cast<qint64>(volume.f_bavail) * static_cast<qint64>(volume.f_frsize);
}

// The folder, store and support names are taken from the actual path, so the instructions name
// what the user will see on disk. The French and English halves give the same four steps and must
// be changed together.
QString texteDuLisezMoi(const QString& magasin)
{
    const QFileInfo infos(magasin);
    const QString dossier = QFileInfo(infos.absolutePath()).fileName();
    const QString fichier = infos.fileName();
    const QString support = ModelContainer::nomDuDossierDeSupport(magasin);
    return QStringLiteral("Pictavo — la bibliothèque telle qu'elle était avant la 1.7\n"
                          "\n"
                          "La 1.7 a gardé ici une copie de votre bibliothèque avant de l'ouvrir pour la première "
                          "fois. Une version 1.6 rouvre la bibliothèque de la 1.7, mais en efface sans prévenir les "
                          "fiches allemandes, espagnoles et chinoises. Pour revenir à une 1.6 avec cette copie :\n"
                          "\n"
                          "1. Quittez Pictavo.\n"
                          "2. Dans le dossier « ")
        + dossier + QStringLiteral(" », au-dessus de celui-ci, mettez à la Corbeille « ") + fichier
        + QStringLiteral("-wal » et « ") + fichier
        + QStringLiteral("-shm » s'ils existent. C'est indispensable : laissés là, ils seraient relus avec la "
                         "copie et rendraient la bibliothèque de la 1.7, voire l'abîmeraient.\n"
                         "3. Remplacez « ")
        + fichier + QStringLiteral(" » et le dossier « ") + support
        + QStringLiteral(" » (caché : Ctrl-H dans le gestionnaire de fichiers) par ceux de ce dossier-ci.\n"
                         "4. Installez la 1.6, puis ouvrez-la.\n"
                         "\n"
                         "Ce qui a été fait sous la 1.7 n'est pas dans cette copie.\n"
                         "\n"
                         "---\n"
                         "\n"
                         "Pictavo — your library as it was before version 1.7\n"
                         "\n"
                         "Version 1.7 kept a copy of your library here before opening it for the first time. "
                         "Version 1.6 can open a 1.7 library, but silently deletes its German, Spanish and Chinese "
                         "metadata. To go back to 1.6 using this copy:\n"
                         "\n"
                         "1. Quit Pictavo.\n"
                         "2. In the \"")
        + dossier + QStringLiteral("\" folder, one level above this one, move \"") + fichier
        + QStringLiteral("-wal\" and \"") + fichier
        + QStringLiteral("-shm\" to the Bin if they are there. This step is essential: if left in place, they "
                         "would be read together with the copy, bringing back the 1.7 library or even damaging "
                         "it.\n"
                         "3. Replace \"")
        + fichier + QStringLiteral("\" and the \"") + support
        + QStringLiteral("\" folder (hidden: press Ctrl-H in the file manager) with the ones in this folder.\n"
                         "4. Install version 1.6, then open it.\n"
                         "\n"
                         "Anything done in version 1.7 is not in this copy.\n");
}

// Hands the message back so that a caller can clean up and build its failure in one expression.
// The message is made before the removal starts, and an error of the removal itself is dropped, so
// the reason reported stays that of the step that failed. A folder that does not exist is not an
// error.
QString abandonnerLaCopie(const QString& message, const QString& dossier)
{
    std::error_code ignoree;
    fs::remove_all(chemin(dossier), ignoree);
    return message;
}
