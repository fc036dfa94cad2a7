// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ModelContainer;
class Photo;

// The library the tutorial shows while the user's own is empty: seven demo photos at different
// stages of the work, in a store of the library's schema kept in memory only and never saved.
// Their files are the pictures installed with the program (share/pictavo/demo/demo-<name>.jpg,
// or the build's copy). Main thread only.
class DemoDuTutoriel {
public:
    // Where the picture of a demo photo lies ("demo-<name>.jpg"); empty when it is missing.
    using Ressource = std::function<QString(const QString& nomDuFichier)>;

    static DemoDuTutoriel& shared();
    explicit DemoDuTutoriel(Ressource ressource = ressourceInstallee);

    // The demo photos, in order; the same objects at every later call. Made at the first call
    // that finds at least one picture; empty when none is found or the store cannot be made.
    [[nodiscard]] const QList<std::shared_ptr<Photo>>& photosDeDemo();
    [[nodiscard]] const std::shared_ptr<ModelContainer>& conteneur() const { return conteneur_; }

    // The creator name of every demo photo.
    static const QString createur;
    // The installed picture (QStandardPaths' data folders), else the build's copy.
    static QString ressourceInstallee(const QString& nomDuFichier);

private:
    Ressource ressource;
    std::shared_ptr<ModelContainer> conteneur_;
    QList<std::shared_ptr<Photo>> photos;
};
