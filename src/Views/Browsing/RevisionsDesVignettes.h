// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QUuid>

class Photo;

// How many times each photo's images were thrown away because its file changed: views that show
// a photo's image compare the revision with the one their image was obtained at. In memory only,
// 0 for every photo at start. Main thread.
class RevisionsDesVignettes final : public QObject {
    Q_OBJECT
public:
    static RevisionsDesVignettes& partage();

    // The photo's revision, 0 when it never was invalidated.
    [[nodiscard]] int numero(const QUuid& identifiant) const;
    [[nodiscard]] const QHash<QUuid, int>& numeros() const { return numeros_; }

    // Throws away the photo's thumbnail and previews in memory and its thumbnail file (failures
    // ignored), then raises its revision by one.
    void invalider(const Photo& photo);

Q_SIGNALS:
    // Once per raised revision.
    void revisionRelevee(const QUuid& identifiant, int numero);

private:
    QHash<QUuid, int> numeros_;
};
