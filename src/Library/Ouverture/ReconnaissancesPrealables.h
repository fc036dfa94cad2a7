// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>

class ModelContainer;
enum class MetadataLanguage : std::uint8_t;

// The language recognitions that the language passes ask of the photos' English texts, made
// beforehand on a worker thread from the store's own rows, once per distinct text: the passes
// then only look them up on the main thread. A text missing here (changed since, or not read) is
// recognised where it is asked.
class ReconnaissancesPrealables {
public:
    struct Passes {
        bool passe167 = false;
        bool passe17 = false;
        bool passe183 = false;
    };
    // Reads the texts of every photo through a context of its own, made and dropped on the calling
    // thread (a worker), and recognises what `passes` will ask. A read that fails gives what was
    // recognised so far.
    static ReconnaissancesPrealables preparer(ModelContainer& conteneur, Passes passes);

    // LangueDuTexte::langue(texte), from here when known.
    [[nodiscard]] std::optional<MetadataLanguage> langue(const QString& texte) const;
    // LangueDuTexte::sembleEtranger(texte), from here when known.
    [[nodiscard]] bool sembleEtranger(const QString& texte) const;

    // The 1.8.3 pass's test: the English and French caption, title or keywords are the same keyword.
    [[nodiscard]] static bool doubleDeLangue(const QString& legende, const QString& legendeFR, const QString& titre,
        const QString& titreFR, const QStringList& motsCles, const QStringList& motsClesFR);
    // The 1.7 pass's test: the English caption or title seems of another language (`etranger`), or
    // the keywords read from the file hold ideograms while the English ones are not empty.
    [[nodiscard]] static bool candidate17(const QString& legende, const QString& titre, const QStringList& motsCles,
        const QStringList& lus, const std::function<bool(const QString&)>& etranger);

    [[nodiscard]] qsizetype nombreDeTextes() const { return langues.size() + etrangers.size(); }

    // The photos whose English and French caption, title or keywords were the same keyword when
    // read (the 1.8.3 pass), when that pass was asked and the read went through.
    [[nodiscard]] const std::optional<QSet<QUuid>>& doublonsDeLangue() const { return doublons; }
    // The photos that the 1.6.7 pass (French texts in English fields) and the 1.7 pass (other
    // languages in English fields) would change as they were read, when asked and read: every
    // photo either pass can change is among them, since the 1.6.7 pass only empties English fields.
    [[nodiscard]] const std::optional<QSet<QUuid>>& candidates167() const { return candidates167_; }
    [[nodiscard]] const std::optional<QSet<QUuid>>& candidates17() const { return candidates17_; }

private:
    std::optional<QSet<QUuid>> doublons;
    std::optional<QSet<QUuid>> candidates167_;
    std::optional<QSet<QUuid>> candidates17_;
    QHash<QString, std::optional<MetadataLanguage>> langues;
    QHash<QString, bool> etrangers;
};
