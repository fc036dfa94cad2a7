// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/IconesDePanneau.h"

#include "platform/Threads/SurUnFil.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <mutex>

namespace {

// Qt's database of kinds is shared by the whole process and guards itself with locks that the
// thread sanitizer does not see; its uses here, from the panel and from the workers, take this one.
std::mutex& verrouDesGenres()
{
    static std::mutex verrou;
    return verrou;
}

} // namespace

struct IconesDePanneau::Noms {
    std::mutex verrou;
    // By file name: the one kind the name names, or an empty text when it names none or several.
    QHash<QString, QString> genres;

    // The kind of the file named `nom`, matched now when not yet.
    QString genreDe(const QString& nom)
    {
        {
            const std::lock_guard garde(verrou);
            if (const auto trouve = genres.constFind(nom); trouve != genres.cend())
                return *trouve;
        }
        QString genre;
        {
            const std::lock_guard garde(verrouDesGenres());
            const QList<QMimeType> parLeNom = QMimeDatabase().mimeTypesForFileName(nom);
            if (parLeNom.size() == 1)
                genre = parLeNom.front().name();
        }
        const std::lock_guard garde(verrou);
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
    const QString nom = info.isFile() && !info.isRoot() ? noms->genreDe(info.fileName()) : QString();
    // Not a regular file, or no kind or several for the name: Qt's provider reads the file's
    // content to choose.
    if (nom.isEmpty()) {
        const std::lock_guard garde(verrouDesGenres());
        return QFileIconProvider::type(info);
    }
    auto trouvee = descriptions.constFind(nom);
    if (trouvee == descriptions.cend()) {
        const std::lock_guard garde(verrouDesGenres());
        const QString description = QMimeDatabase().mimeTypeForName(nom).comment();
        trouvee = descriptions.insert(nom, description.isEmpty() ? nom : description);
    }
    return *trouvee;
}

void IconesDePanneau::preparerLeDossier(const QString& dossier)
{
    // A text of its own: the worker shares no text with the panel's thread.
    (void)surUnFil(
        [noms = noms, dossier = QString(dossier.constData(), dossier.size())](std::stop_token jeton) {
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
