// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Photo;
class RootView;

// The main window's preview requests and the selection's follow-up of the preview. Opening on one
// photo selects it alone and previews it among every visible photo not marked missing; opening on
// several previews those not marked missing, the selection unchanged; a photo without its file
// gives the error banner "Fichier introuvable" with its file name. Each preview of a visible photo
// makes it the selection, except inside a selection of several photos that holds it. Inline
// editing ends first. Main thread only.
class ApercuDesPhotos {
public:
    // Whether a file exists at a path (the disk in the program).
    using Existe = std::function<bool(const QString& chemin)>;

    explicit ApercuDesPhotos(RootView& etat, Existe existe = {});
    ~ApercuDesPhotos();

    // The grid's double-click.
    void ouvrirLApercu(const std::shared_ptr<Photo>& photo);
    // The grid's preview of a group (one photo: as ouvrirLApercu).
    void ouvrirLApercuMultiple(const QList<std::shared_ptr<Photo>>& photos);
    // The change handler of `apercu`.
    void suivreLApercu(const std::optional<QUrl>& apercu);

    // The first visible photo whose image is `url`, or none.
    [[nodiscard]] std::shared_ptr<Photo> photoVisible(const QUrl& url);

private:
    void introuvable(const Photo& photo);

    RootView& etat;
    Existe existe;
    // The visible list's image files, by position of their first photo, for the list it was
    // made from.
    const void* listeIndexee = nullptr;
    qsizetype tailleIndexee = -1;
    QHash<QUrl, qsizetype> index;
};
