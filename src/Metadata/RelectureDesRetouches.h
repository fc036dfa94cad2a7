// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Photo;
namespace ImageFileService {
struct FileFacts;
}

// Edits that another application made to photo files opened from the library, taken back into
// the photos. Before the files are handed over, memoriser() reads what each file says; when the
// application is active again, relire() reads a changed file again and copies into the photo each
// field the other application changed, and only those, as one background write of the undo
// journal (Annulations::suivre). Nothing is saved and nothing is reported.
namespace RelectureDesRetouches {

// What one file said, from its normalised facts.
struct Releve {
    QString legende;
    QStringList motsCles;
    QString titre;
    QString ville;
    QString region;
    QString pays;
    QString lieu;
    QString auteur;
    QString credit;
    QString source;
    QString droits;
    // The per-language titles and captions of the file's language alternatives.
    QMap<MetadataLanguage, FicheDeLangue> langues;
    // The languages of the caption, the title and the keywords, as the file's own language
    // alternatives or the application's record in the file tell them; none when nothing does.
    std::optional<MetadataLanguage> langueLegende;
    std::optional<MetadataLanguage> langueTitre;
    std::optional<MetadataLanguage> langueMotsCles;

    Releve() = default;
    explicit Releve(const ImageFileService::FileFacts& faits);
    friend bool operator==(const Releve&, const Releve&) = default;
};

// The kept readings by file path. Main thread.
[[nodiscard]] const QHash<QString, Releve>& releves();

// Reads the files on the serial queue "pictavo.relecture-des-retouches", then, on the main
// thread, keeps one reading per path (replacing an earlier one) and calls `puis` when given.
void memoriser(const QStringList& chemins, std::function<void()> puis = {});

// For a photo whose files changed (`chemins`): takes back what changed in the file at `chemin`
// (the photo's image file, read into `faits`, normalised) or, failing that, in its main file.
// The number of fields changed; 0 when no kept reading applies. Main thread.
int relire(const std::shared_ptr<Photo>& photo, const QSet<QString>& chemins, const ImageFileService::FileFacts& faits,
    const QString& chemin);

// The comparison with the kept reading of `chemin` and the transfer; the kept reading becomes the
// new one. The number of fields changed. Main thread.
int reprendre(const ImageFileService::FileFacts& faits, const QString& chemin, const std::shared_ptr<Photo>& photo);

} // namespace RelectureDesRetouches
