// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

class ChampDeSaisie;
class EditionsDUnePhoto;
class LabeledField;
class Photo;

// The place fields of the photo shown by `editions`, in two rows: "Ville" and "Région", then
// "Pays" and "Code du pays" (110 points wide). The first three show their text as it will be
// written under the character rules; the country code shows as stored and is neither upper-cased
// nor cut. Each ended edit is one step "Modification de « … »" through `editions`. A photo must be
// shown while the rows exist.
class LignesDuLieu final : public QWidget {
    Q_OBJECT
public:
    static constexpr int espacement = 8;
    static constexpr int largeurDuCodeDuPays = 110;

    explicit LignesDuLieu(EditionsDUnePhoto& editions, QWidget* parent = nullptr);
    ~LignesDuLieu() override;

    [[nodiscard]] ChampDeSaisie* ville() const { return ville_; }
    [[nodiscard]] ChampDeSaisie* region() const { return region_; }
    [[nodiscard]] ChampDeSaisie* pays() const { return pays_; }
    [[nodiscard]] ChampDeSaisie* codePays() const { return codePays_; }
    [[nodiscard]] LabeledField* ligneDuCodePays() const { return ligneDuCodePays_; }

private:
    void brancher();
    void relire();

    EditionsDUnePhoto& editions;
    std::shared_ptr<Photo> photo;
    ChampDeSaisie* ville_;
    ChampDeSaisie* region_;
    ChampDeSaisie* pays_;
    ChampDeSaisie* codePays_;
    LabeledField* ligneDeLaVille_;
    LabeledField* ligneDeLaRegion_;
    LabeledField* ligneDuPays_;
    LabeledField* ligneDuCodePays_;
};
