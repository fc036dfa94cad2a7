// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DisquePleinDeTest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

DisquePleinDeTest::DisquePleinDeTest(const QString& dossier, qint64 octets) : dossier_(dossier)
{
    if (::geteuid() != 0) {
        erreur_ = QStringLiteral("a file system of its own is mounted only when the tests run as root");
        return;
    }
    QDir().mkpath(dossier_);
    const QByteArray options = "size=" + QByteArray::number(octets) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(dossier_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        != 0) {
        erreur_ = QStringLiteral("tmpfs could not be mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    monte = true;
}

DisquePleinDeTest::~DisquePleinDeTest()
{
    if (monte)
        ::umount2(QFile::encodeName(dossier_).constData(), MNT_DETACH);
}

bool DisquePleinDeTest::passerEnLectureSeule() const
{
    return monte
        && ::mount(nullptr, QFile::encodeName(dossier_).constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
               nullptr)
        == 0;
}

bool DisquePleinDeTest::remplir() const
{
    const int descripteur = ::open(QFile::encodeName(dossier_ + QStringLiteral("/remplissage")).constData(),
        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descripteur < 0)
        return false;
    const QByteArray bloc(4096, 'x');
    int raison = 0;
    for (;;) {
        const ssize_t ecrits = ::write(descripteur, bloc.constData(), static_cast<size_t>(bloc.size()));
        if (ecrits > 0)
            continue;
        raison = ecrits < 0 ? errno : 0;
        if (raison == EINTR)
            continue;
        break;
    }
    ::close(descripteur);
    return raison == ENOSPC;
}
