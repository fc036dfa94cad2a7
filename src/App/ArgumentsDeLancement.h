// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The arguments of a launch, sorted: local files and folders (paths or "file:" addresses) and
// the addresses of the scheme "pictavo". Options ("-x", "--x") and addresses of other schemes are
// left out. Pure: nothing is read from the disk.
struct ArgumentsDeLancement {
    QList<QUrl> fichiers; // absolute, in the order given
    QStringList liens;    // "pictavo:" addresses, in the order given

    // `dossierCourant`: the working folder of the launch, against which relative paths are read.
    [[nodiscard]] static ArgumentsDeLancement trier(const QStringList& arguments, const QString& dossierCourant);

    // The arguments as a later launch hands them over: relative paths made absolute against its
    // own working folder (the running instance has another one), the rest as given.
    [[nodiscard]] static QStringList pourTransmettre(const QStringList& arguments, const QString& dossierCourant);
};
