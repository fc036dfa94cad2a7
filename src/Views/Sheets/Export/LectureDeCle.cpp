// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/LectureDeCle.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Closes the descriptor at scope end.
struct Descripteur {
    // Negative when the open failed; the destructor then has nothing to close.
    int fd;
    ~Descripteur()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<CleLue> lireLaCle(const QString& chemin)
{
    // The path is turned into the bytes the file system expects, since open() takes no QString.
    const QByteArray local = QFile::encodeName(chemin);
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const Descripteur d{::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0)
        return std::nullopt;
    struct stat etat {};
    // The checks run on the open descriptor, not on the path, so they describe the very file that
    // is read below even if the path is replaced meanwhile.
    if (::fstat(d.fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size > tailleMaximaleDeCle)
        return std::nullopt;
    QByteArray octets;
    char tampon[4096];
    // With exactly 65536 bytes read the loop still runs once more: a read of 0 ends it normally,
    // while one more byte takes the size over the limit and the file is refused.
    while (octets.size() <= tailleMaximaleDeCle) {
        const ssize_t lus = ::read(d.fd, tampon, sizeof tampon);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return std::nullopt;
        if (lus == 0)
            break;
        octets.append(tampon, qsizetype(lus));
    }
    if (octets.size() > tailleMaximaleDeCle)
        return std::nullopt; // grew while being read
    QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily: the conversion to QString does the work, so hasError() means
    // something only after this line. Stateless makes a sequence cut off at the end an error too.
    const QString texte = decodeur.decode(octets);
    if (decodeur.hasError() || !texte.contains(u"PRIVATE KEY"_s))
        return std::nullopt;
    return CleLue{texte, QFileInfo(chemin).fileName()};
}
