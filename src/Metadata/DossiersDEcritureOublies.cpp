// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/DossiersDEcritureOublies.h"

#include "platform/Log/JournalSysteme.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

int DossiersDEcritureOublies::balayer(const QStringList& dossiers, const QDateTime& debut)
{
    // The name QTemporaryDir gives for ".pictavo-ecriture-XXXXXX": six letters or digits.
    static const QRegularExpression nom(u"^\\.pictavo-ecriture-[A-Za-z0-9]{6}$"_s);
    int retires = 0;
    const QSet<QString> uniques(dossiers.cbegin(), dossiers.cend());
    for (const QString& dossier : uniques) {
        const QFileInfoList entrees = QDir(dossier).entryInfoList(
            {u".pictavo-ecriture-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& entree : entrees) {
            if (!nom.match(entree.fileName()).hasMatch() || entree.isSymLink() || entree.lastModified() >= debut)
                continue;
            if (QDir(entree.absoluteFilePath()).removeRecursively())
                ++retires;
            else
                JournalSysteme::avertissement(
                    u"Pictavo — dossier d'écriture oublié non retiré : "_s + entree.absoluteFilePath());
        }
    }
    return retires;
}
