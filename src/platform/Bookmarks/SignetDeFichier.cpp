// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bookmarks/SignetDeFichier.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Captures a file's identity with statx, stores it as bytes, and uses it to find the file again
// after a move. creer and designe read identities through identiteA, and correspond decides
// whether two of them mean the same file. resoudre tries the recorded path first, then passes one
// Fouille over the recorded folder and its ancestors, so those walks share an entry budget and a
// set of visited folders. donnees and depuisDonnees mirror each other: field order, field types
// and stream version have to change together.
const QByteArray signature("PVSG", 4);
// depuisDonnees refuses any other value, so a change of field layout needs a new number here.
constexpr quint8 version = 1;
// Longest path a bookmark may hold (PATH_MAX).
constexpr qsizetype longueurMaximale = 4096;
// How far around the recorded folder the search goes, and how many entries it looks at in all.
constexpr int ancetresFouilles = 2;
constexpr int entreesMaximales = 20000;

// For example, 2 s and 5 ns give 2'000'000'005. Before 1970 the seconds are negative while the
// nanoseconds still count forward: -1 s and 999'999'999 ns give -1.
constexpr qint64 nanosecondes(qint64 secondes, quint32 nano)
{
    return secondes * 1'000'000'000 + nano;
}

// The identity of one entry, read without following a link.
struct Identite {
    quint64 peripherique = 0;
    quint64 inode = 0;
    qint64 taille = 0;
    qint64 modifieLeNs = 0;
    std::optional<qint64> neLeNs;
    bool dossier = false;
};

// `nom` is resolved relative to the open folder `dossier`. Any statx failure gives none, so a
// missing entry and an unreadable one look the same to callers.
std::optional<Identite> identiteA(int dossier, const char* nom)
{
    struct statx infos {};
    if (::statx(dossier, nom, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &infos) != 0)
        return std::nullopt;
    Identite identite;
    // Packed into the same form as st_dev, because lire compares this value with the one fstat
    // returns.
    identite.peripherique = quint64(makedev(infos.stx_dev_major, infos.stx_dev_minor));
    identite.inode = infos.stx_ino;
    identite.taille = qint64(infos.stx_size);
    identite.modifieLeNs = nanosecondes(infos.stx_mtime.tv_sec, infos.stx_mtime.tv_nsec);
    // The mask tells whether the file system supplied a birth time. Without this test the zeroed
    // field would pass for a real birth in 1970, and correspond would compare it.
    if ((infos.stx_mask & STATX_BTIME) != 0)
        identite.neLeNs = nanosecondes(infos.stx_btime.tv_sec, infos.stx_btime.tv_nsec);
    identite.dossier = S_ISDIR(infos.stx_mode);
    return identite;
}

std::optional<Identite> identiteA(const QString& chemin)
{
    if (chemin.isEmpty())
        return std::nullopt;
    // The encoded name is a temporary that lives until the call returns, which keeps the pointer
    // valid.
    return identiteA(AT_FDCWD, QFile::encodeName(chemin).constData());
}

bool correspond(const SignetDeFichier& signet, const Identite& identite)
{
    // A different inode rules the entry out, whatever else agrees.
    if (identite.inode != signet.inode)
        return false;
    // When both birth times are known they settle the matter, and device, size and modification
    // time are not consulted. Same inode with births 1000 and 2000 is therefore a different file,
    // even on one device.
    if (signet.neLeNs && identite.neLeNs)
        return *signet.neLeNs == *identite.neLeNs;
    // Size and times are left out here, so a file edited in place still matches.
    if (identite.peripherique == signet.peripherique)
        return true;
    return identite.taille == signet.taille && identite.modifieLeNs == signet.modifieLeNs;
}

// Gives an empty string at the top, which ends the climb in resoudre: "/a/b" gives "/a", "/a"
// gives "/", and "/" gives nothing.
QString parent(const QString& chemin)
{
    const QString dossier = QFileInfo(chemin).path();
    return dossier == chemin ? QString() : dossier;
}

// A breadth-first walk of `racine`, `profondeur` levels deep, sharing its budget of entries and
// its set of folders already walked with the other walks of one search.
class Fouille {
public:
    explicit Fouille(const SignetDeFichier& signet) : signet(signet) {}

    // A depth of 1 reads `racine` alone, 2 also reads its direct subfolders, and so on. Taking
    // from the front and adding at the back makes nearer folders come first.
    std::optional<QString> dans(const QString& racine, int profondeur)
    {
        QList<std::pair<QString, int>> aVoir{{racine, profondeur}};
        while (!aVoir.isEmpty() && budget > 0) {
            const auto [dossier, reste] = aVoir.takeFirst();
            QList<QString> sousDossiers;
            // On the last level no list is passed, so lire does not collect folders that would not
            // be walked.
            if (auto trouve = lire(dossier, reste > 1 ? &sousDossiers : nullptr))
                return trouve;
            for (const QString& sous : sousDossiers)
                aVoir.push_back({sous, reste - 1});
        }
        return std::nullopt;
    }

private:
    std::optional<QString> lire(const QString& dossier, QList<QString>* sousDossiers)
    {
        const int descripteur = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that is gone or unreadable counts as one without a match, and the search goes
        // on.
        if (descripteur < 0)
            return std::nullopt;
        struct stat infos {};
        // Device and inode identify the folder whatever path led to it, so a folder met again from
        // an ancestor does not spend the budget twice.
        if (::fstat(descripteur, &infos) != 0 || deja.contains({quint64(infos.st_dev), quint64(infos.st_ino)})) {
            ::close(descripteur);
            return std::nullopt;
        }
        deja.insert({quint64(infos.st_dev), quint64(infos.st_ino)});
        // On success the stream owns the descriptor and closedir closes it; on failure it must
        // still be closed by hand.
        DIR* flux = ::fdopendir(descripteur);
        if (flux == nullptr) {
            ::close(descripteur);
            return std::nullopt;
        }
        std::optional<QString> trouve;
        // The root already ends with a slash, so "/" and "a" give "/a" and not "//a".
        const QString prefixe = dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
        while (budget > 0) {
            const dirent* entree = ::readdir(flux);
            if (entree == nullptr)
                break;
            const char* nom = entree->d_name;
            if (qstrcmp(nom, ".") == 0 || qstrcmp(nom, "..") == 0)
                continue;
            // Counted before the identity is read, so entries that cannot be read use up the
            // budget too.
            --budget;
            // Going through the open folder's descriptor avoids resolving the whole path again for
            // each entry.
            const auto identite = identiteA(::dirfd(flux), nom);
            if (!identite)
                continue;
            if (correspond(signet, *identite)) {
                trouve = prefixe + QFile::decodeName(nom);
                break;
            }
            // Stay on the volume of the folder: another volume mounted below is not "near".
            if (identite->dossier && sousDossiers != nullptr && identite->peripherique == quint64(infos.st_dev))
                sousDossiers->push_back(prefixe + QFile::decodeName(nom));
        }
        ::closedir(flux);
        return trouve;
    }

    // Held by reference: the bookmark must outlive the search, as `*this` does in resoudre.
    const SignetDeFichier& signet;
    int budget = entreesMaximales;
    QSet<std::pair<quint64, quint64>> deja;
};

} // namespace

std::optional<SignetDeFichier> SignetDeFichier::creer(const QString& chemin)
{
    // Made absolute without resolving links; depuisDonnees accepts only paths that start with a
    // slash.
    const QString absolu = QFileInfo(chemin).absoluteFilePath();
    const auto identite = identiteA(absolu);
    if (!identite)
        return std::nullopt;
    return SignetDeFichier{
        absolu, identite->peripherique, identite->inode, identite->taille, identite->modifieLeNs, identite->neLeNs};
}

QByteArray SignetDeFichier::donnees() const
{
    QByteArray octets;
    QDataStream flux(&octets, QIODevice::WriteOnly);
    // Pinned so that the bytes do not depend on the Qt version that writes or reads them.
    flux.setVersion(QDataStream::Qt_6_4);
    // Raw, without a length prefix, since depuisDonnees tests and skips exactly these four bytes.
    flux.writeRawData(signature.constData(), int(signature.size()));
    // The birth time is written even when unknown, with a flag of 0, to keep the layout fixed: 4 +
    // 1 + 32 + 1 + 8 bytes, then a 4-byte length and the path, 50 bytes plus the path.
    flux << version << peripherique << inode << taille << modifieLeNs << quint8(neLeNs ? 1 : 0)
         << qint64(neLeNs.value_or(0)) << QFile::encodeName(chemin);
    return octets;
}

std::optional<SignetDeFichier> SignetDeFichier::depuisDonnees(const QByteArray& octets)
{
    // Bounds the input before anything is decoded: at most 4 + 64 + 4096 = 4164 bytes.
    if (!octets.startsWith(signature) || octets.size() > signature.size() + 64 + longueurMaximale)
        return std::nullopt;
    QDataStream flux(octets);
    flux.setVersion(QDataStream::Qt_6_4);
    flux.skipRawData(int(signature.size()));
    quint8 versionLue = 0;
    quint8 avecNaissance = 0;
    qint64 naissance = 0;
    QByteArray chemin;
    SignetDeFichier signet;
    flux >> versionLue >> signet.peripherique >> signet.inode >> signet.taille >> signet.modifieLeNs >> avecNaissance
        >> naissance >> chemin;
    // The status catches truncated input, and atEnd refuses trailing bytes.
    if (flux.status() != QDataStream::Ok || !flux.atEnd() || versionLue != version || avecNaissance > 1)
        return std::nullopt;
    // A zero byte would cut the path short in the system calls that take it as a C string.
    if (chemin.isEmpty() || chemin.size() > longueurMaximale || !chemin.startsWith('/') || chemin.contains('\0'))
        return std::nullopt;
    signet.chemin = QFile::decodeName(chemin);
    if (avecNaissance == 1)
        signet.neLeNs = naissance;
    return signet;
}

bool SignetDeFichier::designe(const QString& cheminAVoir) const
{
    const auto identite = identiteA(cheminAVoir);
    return identite && correspond(*this, *identite);
}

std::optional<QString> SignetDeFichier::resoudre() const
{
    if (designe(chemin))
        return chemin;
    // From the recorded folder up to its grandparent, each walked a level deeper than the last;
    // folders that are gone are passed over.
    Fouille fouille(*this);
    QString dossier = parent(chemin);
    // For /a/b/c/f.jpg the walks start at /a/b/c with depth 1, /a/b with depth 2 and /a with depth
    // 3. Nearer places are tried first, and the shared budget may run out before the last walk.
    for (int niveau = 0; niveau <= ancetresFouilles && !dossier.isEmpty(); ++niveau) {
        if (auto trouve = fouille.dans(dossier, niveau + 1))
            return trouve;
        dossier = parent(dossier);
    }
    return std::nullopt;
}
