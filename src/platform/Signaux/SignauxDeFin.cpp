// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Signaux/SignauxDeFin.h"

#include "platform/Log/JournalSysteme.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's writing end, the one thing the handler reads. A lock-free atomic, safe in a handler.
// The pipe is made once and kept to the end of the process: a handler that runs on another thread
// while an object goes never writes to a descriptor closed, or reused, meanwhile.
std::atomic<int> ecriture{-1};
int lectureDuTube = -1;
static_assert(std::atomic<int>::is_always_lock_free);
// One object at a time.
bool enPlace = false;

extern "C" void noterLeSignal(int numero)
{
    const int erreurAvant = errno;
    const auto octet = static_cast<unsigned char>(numero);
    // A full pipe drops the byte: the signals already in it end the program as well.
    if (const int descripteur = ecriture.load(std::memory_order_relaxed); descripteur >= 0)
        (void)::write(descripteur, &octet, 1);
    errno = erreurAvant;
}

void journaliser(const char* quoi)
{
    JournalSysteme::erreur(QStringLiteral("Pictavo — signaux de fin non pris en charge (%1) : %2")
                               .arg(QString::fromLatin1(quoi), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

SignauxDeFin::SignauxDeFin(QObject* parent) : QObject(parent)
{
    if (enPlace) {
        JournalSysteme::erreur(QStringLiteral("Pictavo — signaux de fin déjà pris en charge ailleurs"));
        return;
    }
    if (lectureDuTube < 0) {
        int tube[2];
        if (::pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) {
            journaliser("pipe2");
            return;
        }
        lectureDuTube = tube[0];
        ecriture.store(tube[1]);
    }
    enPlace = true;
    lecture = lectureDuTube;
    // What an earlier object left unread is not this one's.
    unsigned char vieux[64];
    while (::read(lecture, vieux, sizeof vieux) > 0) {
    }
    notificateur = new QSocketNotifier(lecture, QSocketNotifier::Read, this);
    connect(notificateur, &QSocketNotifier::activated, this, &SignauxDeFin::lire);

    struct sigaction action {};
    action.sa_handler = noterLeSignal;
    sigemptyset(&action.sa_mask);
    // The other threads' system calls go on rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < signaux.size(); ++i) {
        if (::sigaction(signaux[i], &action, &avant[i]) != 0) {
            journaliser("sigaction");
            retirer();
            return;
        }
        remplaces[i] = true;
    }
    actifs_ = true;
}

SignauxDeFin::~SignauxDeFin()
{
    retirer();
}

void SignauxDeFin::retirer()
{
    for (std::size_t i = 0; i < signaux.size(); ++i) {
        if (remplaces[i])
            (void)::sigaction(signaux[i], &avant[i], nullptr);
        remplaces[i] = false;
    }
    actifs_ = false;
    delete notificateur;
    notificateur = nullptr;
    if (lecture >= 0)
        enPlace = false;
    lecture = -1;
}

void SignauxDeFin::lire()
{
    // A receiver may let this object go.
    const QPointer<SignauxDeFin> vivant(this);
    unsigned char octets[64];
    while (vivant && lecture >= 0) {
        const ssize_t lus = ::read(lecture, octets, sizeof octets);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus <= 0)
            return;
        for (ssize_t i = 0; i < lus && vivant; ++i)
            Q_EMIT recu(octets[i]);
    }
}

QString SignauxDeFin::nom(int signal)
{
    switch (signal) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGHUP: return QStringLiteral("SIGHUP");
    case SIGINT: return QStringLiteral("SIGINT");
    default: return QStringLiteral("signal %1").arg(signal);
    }
}
