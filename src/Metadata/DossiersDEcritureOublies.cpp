// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/DossiersDEcritureOublies.h"

#include "platform/Log/JournalSysteme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

// Clears leftover write entries out of folders, and works out from file paths which folders to
// look in. dossiersDesChemins gives a list in the form balayer takes; it handles strings, while
// balayer reads and changes the disk. The sweep looks at direct entries only, not at subfolders,
// and an entry that cannot be removed is logged and left out of the count without stopping the
// rest.
int DossiersDEcritureOublies::balayer(const QStringList& dossiers, const QDateTime& debut)
{
    // The names mkstemp and QTemporaryDir give for ".pictavo-ecriture-XXXXXX": six letters or digits.
    static const QRegularExpression nom(u"^\\.pictavo-ecriture-[A-Za-z0-9]{6}$"_s);
    int retires = 0;
    // A folder given twice is swept once, so a failed removal is not logged twice.
    const QSet<QString> uniques(dossiers.cbegin(), dossiers.cend());
    for (const QString& dossier : uniques) {
        const QFileInfoList entrees = QDir(dossier).entryInfoList({u".pictavo-ecriture-*"_s},
            QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& entree : entrees) {
            // The wildcard above also lets through names such as ".pictavo-ecriture-notes"; the
            // pattern demands exactly six characters. An entry changed at the very moment of
            // `debut` is kept.
            if (!nom.match(entree.fileName()).hasMatch() || entree.isSymLink() || entree.lastModified() >= debut)
                continue;
            const bool retire = entree.isDir() ? QDir(entree.absoluteFilePath()).removeRecursively()
                                               : QFile::remove(entree.absoluteFilePath());
            if (retire)
                ++retires;
            else
                JournalSysteme::avertissement((entree.isDir() ? u"Pictavo — dossier d'écriture oublié non retiré : "_s
                                                              : u"Pictavo — fichier d'écriture oublié non retiré : "_s)
                    + entree.absoluteFilePath());
        }
    }
    return retires;
}

QStringList DossiersDEcritureOublies::dossiersDesChemins(const QStringList& chemins)
{
    QStringList dossiers;
    QSet<QString> vus;
    QString precedent;
    for (const QString& chemin : chemins) {
        // "/a/b.jpg" has its last slash at 2 and gives "/a"; "/b.jpg" has it at 0, where cutting
        // would leave an empty name, hence "/".
        const qsizetype barre = chemin.lastIndexOf(u'/');
        // A path that is not absolute names its folder through the working folder.
        QString dossier = barre > 0 && chemin.startsWith(u'/')
            ? chemin.left(barre)
            : (barre == 0 ? u"/"_s : QFileInfo(chemin).absolutePath());
        // Photos of one folder mostly follow one another: the set is asked once per run of them.
        if (dossier == precedent)
            continue;
        // Copied before the move below gives the string away. For folders A, A, B, A the set is
        // asked three times and the result is A, B.
        precedent = dossier;
        if (!vus.contains(dossier)) {
            vus.insert(dossier);
            dossiers.append(std::move(dossier));
        }
    }
    return dossiers;
}
