// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Views/Inspector/SaisieDuLot.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

class Photo;
class SourceDuResume;

// The summary of an ordered selection of photos for the multi-photo inspector: the value every
// photo shares in each summarised field (or none), the day, the keywords all of them carry, the
// languages they carry text in, the photos whose file is missing, their identifiers, and `commune`,
// the batch entry filled with the shared values. The first photo is the reference: shared keywords
// are written as on it, in its order. Merging the later photos in any order gives the same summary.
// Reads the photos through their observed getters on the main thread; the same summary is made
// from their stored rows elsewhere through SourceDuResume.
struct ResumeDuLot {
    using LecteurDeTexte = QString (Photo::*)() const;
    using LecteurDeDrapeau = bool (Photo::*)() const;

    // A summarised text property (its getter and its key) and the entry field it fills.
    struct ChampTexte {
        LecteurDeTexte propriete;
        QString SaisieDuLot::*champ;
        int cle; // a Photo::Cle
    };
    struct ChampBooleen {
        LecteurDeDrapeau propriete;
        std::optional<bool> SaisieDuLot::*champ;
        int cle; // a Photo::Cle
    };
    // Built once, shared.
    [[nodiscard]] static const QList<ChampTexte>& champsTexte();
    [[nodiscard]] static const QList<ChampBooleen>& champsBooleens();

    // The day of the selection: the same day (or no day) on every photo, or `differents`.
    struct Jour {
        bool differents = false;
        std::optional<QDateTime> jour;
        friend bool operator==(const Jour& a, const Jour& b)
        {
            return a.differents == b.differents && (a.differents || a.jour == b.jour);
        }
    };
    // Shared title, caption (absent: the photos differ) and keywords of one other language.
    struct AutreLangue {
        std::optional<QString> titre;
        std::optional<QString> legende;
        QStringList motsCles;
        friend bool operator==(const AutreLangue&, const AutreLangue&) = default;
    };

    QList<std::optional<QString>> textes;
    QList<std::optional<bool>> booleens;
    Jour jour;
    std::optional<QDateTime> premiereDate;
    QStringList motsClesEN;
    QStringList motsClesFR;
    QMap<MetadataLanguage, AutreLangue> autres;
    bool autresSansRien = true;
    // The photo objects (not their identifiers) whose file is missing.
    QSet<const Photo*> introuvables;
    QSet<MetadataLanguage> languesPortees;
    bool porteAnglais = false;
    bool porteFrancais = false;
    QSet<QUuid> ids;
    SaisieDuLot commune = SaisieDuLot::vide();

    [[nodiscard]] static ResumeDuLot resumer(const QList<std::shared_ptr<Photo>>& photos);
    // The same a part at a time: commencer() from the first photo, ajouter() each later one in
    // order, then terminer() with the first photo again gives what resumer() gives.
    [[nodiscard]] static ResumeDuLot commencer(const Photo& premiere);
    void terminer(const Photo& premiere);
    // Merges one more photo, in place; `commune` is left as it was.
    void ajouter(const Photo& photo);
    // The same from any source.
    [[nodiscard]] static ResumeDuLot commencer(const SourceDuResume& premiere);
    void terminer(const SourceDuResume& premiere);
    void ajouter(const SourceDuResume& photo);
    [[nodiscard]] SaisieDuLot calculerCommune() const;
    // Whether the selection has no shared value for the property (title and caption of the other
    // languages included): absent for a property not summarised, and for an empty selection.
    [[nodiscard]] std::optional<bool> differe(LecteurDeTexte propriete) const;
    // The start of the photo's day in the user's time zone; none when its date is uncertain or absent.
    [[nodiscard]] static std::optional<QDateTime> jourDe(const Photo& photo);
    [[nodiscard]] static std::optional<QDateTime> jourDe(bool dateIncertaine, const std::optional<QDateTime>& date);

    // The keywords of `communs` that `motsCles` also holds (in any case), each as it was written, in place.
    static void garderCommuns(QStringList& communs, const QStringList& motsCles);

    // Every field but `commune` (whose `date` may be "now").
    [[nodiscard]] bool memesValeurs(const ResumeDuLot& autre) const;

private:
    [[nodiscard]] static QMap<MetadataLanguage, FicheDeLangue> fichesDe(const SourceDuResume& photo);
    void noterLesLangues(const SourceDuResume& photo, const QMap<MetadataLanguage, FicheDeLangue>& fiches);
    void noterLaPhoto(const SourceDuResume& photo, const QMap<MetadataLanguage, FicheDeLangue>& fiches);
};
