// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QToolButton>
#include <QUuid>

#include <memory>

class Photo;

// The button at the foot of the inspector that asks the main window to erase every metadata field
// of the photos shown: borderless, the eraser symbol and "Effacer les métadonnées…" (or "… de ces
// %d photos…"). A click posts pictavoEffacerMetadonnees with the photos' identifiers on the
// application-wide sender; the button changes no photo itself.
class BoutonEffacerMetadonnees final : public QToolButton {
    Q_OBJECT
public:
    static constexpr int margeDuHaut = 6;

    explicit BoutonEffacerMetadonnees(QList<std::shared_ptr<Photo>> photos, QWidget* parent = nullptr);
    ~BoutonEffacerMetadonnees() override;

    void setPhotos(QList<std::shared_ptr<Photo>> photos);
    [[nodiscard]] QList<QUuid> identifiants() const;

private:
    void ecrire();

    QList<std::shared_ptr<Photo>> photos;
};
