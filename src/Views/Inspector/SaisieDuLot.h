// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct BatchValues;

// What the user types in the multi-photo inspector for all the selected photos at once: a plain
// value of 26 fields. Texts are compared up to canonical equivalence (case and white space count).
// English and French live in their own fields, German, Spanish and Chinese in `autres`, which
// never holds an empty sheet. Pure; main thread, like the views that own it.
struct SaisieDuLot {
    QString titre;
    QString titreFR;
    QString legendeEN;
    QString legendeFR;
    QStringList motsClesEN;
    QStringList motsClesFR;
    QMap<MetadataLanguage, FicheDeLangue> autres;
    QString contexte;
    QString categorie;
    QString categorie2;
    QString origine;
    QString lieuPrecis;
    QString ville;
    QString region;
    QString pays;
    QString codePays;
    bool imposerDate = false;
    QDateTime date;
    // Absent: the photos differ and keep their own value.
    std::optional<bool> modele;
    std::optional<bool> propriete;
    std::optional<bool> editorial;
    QString restrictions;
    QString auteur;
    QString credit;
    QString source;
    QString copyright;

    // Every text and list empty, flags absent, the day not imposed, `date` now.
    [[nodiscard]] static SaisieDuLot vide();

    // One language's title, caption and keywords. Writing another language's field into a sheet
    // left with nothing removes that language from `autres`.
    [[nodiscard]] QString titreDansLaLangue(MetadataLanguage langue) const;
    [[nodiscard]] QString legendeDansLaLangue(MetadataLanguage langue) const;
    [[nodiscard]] QStringList motsClesDansLaLangue(MetadataLanguage langue) const;
    void setTitreDansLaLangue(MetadataLanguage langue, const QString& valeur);
    void setLegendeDansLaLangue(MetadataLanguage langue, const QString& valeur);
    void setMotsClesDansLaLangue(MetadataLanguage langue, const QStringList& valeur);

    // 31 texts that change when a summarised value changes: neither `contexte`, `lieuPrecis` nor,
    // while the day is not imposed, `date` take part.
    [[nodiscard]] QStringList signature() const;
    // A copy with every free text emptied (sheets keep only their keywords): what changes at once.
    [[nodiscard]] SaisieDuLot sansTextesLibres() const;
    // The edits that turn `initiale` into this entry, to be applied to every photo of the batch.
    [[nodiscard]] BatchValues valeurs(const SaisieDuLot& initiale) const;

    friend bool operator==(const SaisieDuLot& a, const SaisieDuLot& b);
};
