// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/LanguesDejaMontrees.h"

#include <QWidget>

#include <memory>

class EditionsDUnePhoto;
class LignesDeLangue;
class Photo;
class QVBoxLayout;

// The content of the "Description" group of the single-photo inspector: one LignesDeLangue per
// language shown (languesAffichees of the interface language, the default metadata language, the
// languages the photo has text in and those already shown for it), in that order. A language
// once shown stays while the same photo is shown, even when its fields are emptied. A photo must
// be shown while the view exists.
class DescriptionDeLaPhoto final : public QWidget {
    Q_OBJECT
public:
    static constexpr int espacement = 10;

    explicit DescriptionDeLaPhoto(EditionsDUnePhoto& editions, QWidget* parent = nullptr);
    ~DescriptionDeLaPhoto() override;

    [[nodiscard]] QList<MetadataLanguage> langues() const;
    [[nodiscard]] const QList<LignesDeLangue*>& blocs() const { return blocs_; }
    [[nodiscard]] const LanguesDejaMontrees& dejaMontrees() const { return dejaMontrees_; }
    // Forgets the languages already shown: those of the photo shown alone, as a new view shows them.
    void oublierLesLanguesMontrees();

private:
    void relire();

    EditionsDUnePhoto& editions;
    std::shared_ptr<Photo> photo;
    LanguesDejaMontrees dejaMontrees_;
    QList<LignesDeLangue*> blocs_;
    QVBoxLayout* colonne;
};
