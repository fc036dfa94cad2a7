// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Fenetres/IconesDePanneau.h"

#include "platform/Threads/SurUnFil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>

#include <sys/stat.h>

namespace {

// Qt's database of kinds is shared by the whole process and guards itself with locks that the
// thread sanitizer does not see; its uses here, from the panel and from the workers, take this one.
// A worker takes it for one name at a time, and only while the panel's thread does not ask for
// it: a lock taken again at once by a worker that loops over a folder kept the panel's thread
// waiting for much of the folder.
struct VerrouDesGenres {
    std::mutex verrou;
    std::atomic<int> demandesDuPanneau{0};
    std::mutex attente;
    std::condition_variable libre;

    static VerrouDesGenres& global()
    {
        static VerrouDesGenres v;
        return v;
    }
};

// The lock as the panel's thread takes it: before any worker.
class GardeDuPanneau {
public:
    GardeDuPanneau() : v(VerrouDesGenres::global())
    {
        v.demandesDuPanneau.fetch_add(1);
        v.verrou.lock();
    }
    ~GardeDuPanneau()
    {
        v.verrou.unlock();
        if (v.demandesDuPanneau.fetch_sub(1) == 1) {
            const std::lock_guard garde(v.attente);
            v.libre.notify_all();
        }
    }
    GardeDuPanneau(const GardeDuPanneau&) = delete;
    GardeDuPanneau& operator=(const GardeDuPanneau&) = delete;

private:
    VerrouDesGenres& v;
};

// The lock as a worker takes it: once the panel's thread no longer asks for it.
class GardeDUnOuvrier {
public:
    GardeDUnOuvrier() : v(VerrouDesGenres::global())
    {
        {
            std::unique_lock attendre(v.attente);
            v.libre.wait(attendre, [this] { return v.demandesDuPanneau.load() == 0; });
        }
        v.verrou.lock();
    }
    ~GardeDUnOuvrier() { v.verrou.unlock(); }
    GardeDUnOuvrier(const GardeDUnOuvrier&) = delete;
    GardeDUnOuvrier& operator=(const GardeDUnOuvrier&) = delete;

private:
    VerrouDesGenres& v;
};

std::atomic<qint64> nombreDeRecherches{0};

// When the entries of `dossier` last changed, in nanoseconds; none when it cannot be read. Read
// from its status alone: Qt's times go through the local time zone, whose state Qt shares between
// threads.
std::optional<qint64> changementDesEntrees(const QString& dossier)
{
    struct stat etat {};
    if (::stat(QFile::encodeName(dossier).constData(), &etat) != 0)
        return std::nullopt;
    return qint64(etat.st_mtim.tv_sec) * 1'000'000'000 + etat.st_mtim.tv_nsec;
}

} // namespace

struct IconesDePanneau::Noms {
    std::mutex verrou;
    // By file name: the one kind the name names, or an empty text when it names none or several.
    QHash<QString, QString> genres;
    // The folders whose every name is in `genres`, with their time of change then: a folder whose
    // entries did not change since is not read again.
    QHash<QString, qint64> dossiers;

    // The kinds found by name, for every panel of the process; a bounded number of names.
    static const std::shared_ptr<Noms>& partages()
    {
        static const std::shared_ptr<Noms> noms = std::make_shared<Noms>();
        return noms;
    }
    static constexpr qsizetype plafond = 200'000;

    // The kind of the file named `nom`, matched now when not yet; `Garde` takes the database.
    template <class Garde>
    QString genreDe(const QString& nom)
    {
        {
            const std::lock_guard garde(verrou);
            if (const auto trouve = genres.constFind(nom); trouve != genres.cend())
                return *trouve;
        }
        QString genre;
        {
            const Garde garde;
            const QList<QMimeType> parLeNom = QMimeDatabase().mimeTypesForFileName(nom);
            if (parLeNom.size() == 1)
                genre = parLeNom.front().name();
            nombreDeRecherches.fetch_add(1, std::memory_order_relaxed);
        }
        const std::lock_guard garde(verrou);
        if (genres.size() >= plafond) {
            genres.clear();
            dossiers.clear();
        }
        genres.insert(nom, genre);
        return genre;
    }

    // Matches the names of the files of `dossier`, its first `plafondDeNoms`, until `jeton` stops.
    // A folder read again at each opening of a panel would take the processor from the panel's
    // thread while it builds the panel.
    static void preparer(Noms& noms, const QString& dossier, qsizetype plafondDeNoms, const std::stop_token& jeton)
    {
        // Read before the entries: an entry added meanwhile changes it again.
        const std::optional<qint64> change = changementDesEntrees(dossier);
        const QString chemin = QDir::cleanPath(dossier);
        if (change) {
            const std::lock_guard garde(noms.verrou);
            if (const auto trouve = noms.dossiers.constFind(chemin); trouve != noms.dossiers.cend() && *trouve == *change)
                return;
        }
        QStringList fichiers
            = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool entier = fichiers.size() <= plafondDeNoms;
        if (!entier)
            fichiers.resize(plafondDeNoms);
        for (const QString& nom : std::as_const(fichiers)) {
            if (jeton.stop_requested())
                return;
            (void)noms.genreDe<GardeDUnOuvrier>(nom);
        }
        if (entier && change) {
            const std::lock_guard garde(noms.verrou);
            noms.dossiers.insert(chemin, *change);
        }
    }
};

IconesDePanneau::IconesDePanneau() : noms(Noms::partages()) {}

IconesDePanneau::~IconesDePanneau()
{
    arret.request_stop();
}

QString IconesDePanneau::type(const QFileInfo& info) const
{
    // The status read when the folder was listed: a regular file (a link to one included).
    const QString nom
        = info.isFile() && !info.isRoot() ? noms->genreDe<GardeDuPanneau>(info.fileName()) : QString();
    // Not a regular file, or no kind or several for the name: Qt's provider reads the file's
    // content to choose.
    if (nom.isEmpty()) {
        const GardeDuPanneau garde;
        return QFileIconProvider::type(info);
    }
    auto trouvee = descriptions.constFind(nom);
    if (trouvee == descriptions.cend()) {
        const GardeDuPanneau garde;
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
            Noms::preparer(*noms, dossier, std::numeric_limits<qsizetype>::max(), jeton);
        },
        arret.get_token());
}

void IconesDePanneau::preparerAuRepos(const QString& dossier)
{
    (void)surUnFil([noms = Noms::partages(), dossier = QString(dossier.constData(), dossier.size())] {
        Noms::preparer(*noms, dossier, plafondAuRepos, {});
    });
}

qint64 IconesDePanneau::nomsCherches()
{
    return nombreDeRecherches.load();
}
