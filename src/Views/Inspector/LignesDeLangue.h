// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class ChampDeSaisie;
class EditionsDUnePhoto;
class LabeledField;
class Photo;
class TagEditor;
enum class MetadataLanguage : std::uint8_t;

// The description block of one metadata language for the photo shown by `editions`: the title
// (a default derived from the caption while it is empty), the caption with its counter of
// characters against AppSettings::captionMaxChars, and the keywords. Texts show as they will be
// written under the character rules, and as stored while being edited. Each ended edit is one
// undo step through `editions`. The block follows the photo shown, its fields, the settings and
// the interface language through the change feeds. A photo must be shown while the block exists.
class LignesDeLangue final : public QWidget {
    Q_OBJECT
public:
    static constexpr int espacement = 10;

    LignesDeLangue(EditionsDUnePhoto& editions, MetadataLanguage langue, QWidget* parent = nullptr);
    ~LignesDeLangue() override;

    [[nodiscard]] MetadataLanguage langue() const { return langue_; }
    [[nodiscard]] LabeledField* ligneDuTitre() const { return ligneDuTitre_; }
    [[nodiscard]] LabeledField* ligneDeLaLegende() const { return ligneDeLaLegende_; }
    [[nodiscard]] LabeledField* ligneDesMotsCles() const { return ligneDesMotsCles_; }
    [[nodiscard]] ChampDeSaisie* titre() const { return titre_; }
    [[nodiscard]] ChampDeSaisie* legende() const { return legende_; }
    [[nodiscard]] TagEditor* motsCles() const { return motsCles_; }
    // "%d / %d caractères" as shown under the caption.
    [[nodiscard]] QString compteur() const;

private:
    // Gives every field the bindings and hooks of the photo shown (closing an edit of another).
    void brancher();
    void relire();

    EditionsDUnePhoto& editions;
    MetadataLanguage langue_;
    std::shared_ptr<Photo> photo;
    ChampDeSaisie* titre_;
    ChampDeSaisie* legende_;
    TagEditor* motsCles_;
    LabeledField* ligneDuTitre_;
    LabeledField* ligneDeLaLegende_;
    LabeledField* ligneDesMotsCles_;
};
