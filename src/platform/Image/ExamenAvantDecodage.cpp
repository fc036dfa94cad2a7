// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/ExamenAvantDecodage.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ExamenAvantDecodage {

namespace {

// Runs of data and holes looked at before a file is judged on what they showed.
constexpr int etenduesAuPlus = 4096;

class FichierExamine {
public:
    explicit FichierExamine(const QString& chemin)
        // Without O_NONBLOCK, opening a named pipe put there since would wait for a writer.
        : descripteur(::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    FichierExamine(const FichierExamine&) = delete;
    FichierExamine& operator=(const FichierExamine&) = delete;
    ~FichierExamine()
    {
        if (descripteur >= 0)
            ::close(descripteur);
    }

    const int descripteur;
};

// Whether holes make up more than half of the file: its first bytes may be a photo's, but no
// decoder makes a picture of the rest. What the file system cannot tell counts as data. Only
// compressed image data says so: an uncompressed image may hold long runs of zeros that a file
// system keeps as holes (a copy made sparse, a compressing file system), and is read as it is.
bool estSurtoutCreux(int descripteur, qint64 taille)
{
    qint64 trous = 0;
    qint64 p = 0;
    for (int n = 0; n < etenduesAuPlus && p < taille; ++n) {
        const off_t donnees = ::lseek(descripteur, off_t(p), SEEK_DATA);
        if (donnees < 0) {
            if (errno == ENXIO) // no data from p to the end
                trous += taille - p;
            break;
        }
        trous += qint64(donnees) - p;
        const off_t trou = ::lseek(descripteur, donnees, SEEK_HOLE);
        if (trou < 0 || trou <= donnees)
            break;
        p = qint64(trou);
        if (2 * trous > taille || 2 * (p - trous) >= taille)
            break;
    }
    return 2 * trous > taille;
}

} // namespace

Verdict examiner(const QString& chemin)
{
    const FichierExamine fichier(chemin);
    struct stat etat {};
    if (fichier.descripteur < 0 || ::fstat(fichier.descripteur, &etat) != 0 || !S_ISREG(etat.st_mode))
        return Verdict::illisible;
    const qint64 taille = etat.st_size;
    if (taille > tailleMaximale)
        return Verdict::tropGrand;
    const Lecture lire = [&fichier](qint64 position, qint64 longueur) {
        QByteArray octets(longueur, Qt::Uninitialized);
        const ssize_t lus = ::pread(fichier.descripteur, octets.data(), size_t(longueur), off_t(position));
        octets.resize(lus > 0 ? lus : 0);
        return octets;
    };
    if (lire(0, 3) != QByteArray("\xff\xd8\xff", 3))
        return Verdict::lisible;
    if (estSurtoutCreux(fichier.descripteur, taille))
        return Verdict::illisible;
    return examinerUnJPEG(lire, taille);
}

} // namespace ExamenAvantDecodage
