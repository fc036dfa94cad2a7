// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/IconesDePanneau.h"

#include "platform/Threads/SurUnFil.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

struct IconesDePanneau::Noms {
    QMutex verrou;
    // By file name: the one kind the name names, or an empty text when it names none or several.
    QHash<QString, QString> genres;

    // The kind of the file named `nom`, matched now when not yet.
    QString genreDe(const QString& nom)
    {
        {
            const QMutexLocker garde(&verrou);
            if (const auto trouve = genres.constFind(nom); trouve != genres.cend())
                return *trouve;
        }
        const QList<QMimeType> parLeNom = QMimeDatabase().mimeTypesForFileName(nom);
        const QString genre = parLeNom.size() == 1 ? parLeNom.front().name() : QString();
        const QMutexLocker garde(&verrou);
        genres.insert(nom, genre);
        return genre;
    }
};

IconesDePanneau::IconesDePanneau() : noms(std::make_shared<Noms>()) {}

IconesDePanneau::~IconesDePanneau()
{
    arret.request_stop();
}

QString IconesDePanneau::type(const QFileInfo& info) const
{
    // The status read when the folder was listed: a regular file (a link to one included).
    if (!info.isFile() || info.isRoot())
        return QFileIconProvider::type(info);
    const QString nom = noms->genreDe(info.fileName());
    // No kind or several for the name: Qt's provider reads the file's content to choose.
    if (nom.isEmpty())
        return QFileIconProvider::type(info);
    auto trouvee = descriptions.constFind(nom);
    if (trouvee == descriptions.cend()) {
        const QMimeType genre = QMimeDatabase().mimeTypeForName(nom);
        const QString description = genre.comment();
        trouvee = descriptions.insert(nom, description.isEmpty() ? nom : description);
    }
    return *trouvee;
}

void IconesDePanneau::preparerLeDossier(const QString& dossier)
{
    (void)surUnFil(
        [noms = noms, dossier](std::stop_token jeton) {
            const QStringList fichiers
                = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& nom : fichiers) {
                if (jeton.stop_requested())
                    return;
                (void)noms->genreDe(nom);
            }
        },
        arret.get_token());
}
