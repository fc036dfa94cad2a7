// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Service/DemandeDeTraduction.h"

#include <QList>
#include <QString>

#include <array>
#include <concepts>
#include <optional>
#include <variant>

class Photo;

// A photo's sheets by language, in declaration order: Photo::fiches read once, for a caller that
// needs them more than once.
using FichesDUnePhoto = std::array<FicheDeLangue, Vocabulaire<MetadataLanguage>::cas.size()>;
[[nodiscard]] FichesDUnePhoto fichesDe(const Photo& photo);

// What the translation of one photo into a language must ask the service for.
class PlanDeTraduction {
public:
    // The target already has every field the best source could give.
    struct DejaTraduite {
        friend bool operator==(const DejaTraduite&, const DejaTraduite&) = default;
    };
    // No other offered language has text; only the target has some.
    struct SeulementDansLaCible {
        friend bool operator==(const SeulementDansLaCible&, const SeulementDansLaCible&) = default;
    };
    // No language considered has text, the target included.
    struct Vide {
        friend bool operator==(const Vide&, const Vide&) = default;
    };
    using Cas = std::variant<DemandeDeTraduction, DejaTraduite, SeulementDansLaCible, Vide>;

    template <class C>
    requires std::constructible_from<Cas, C> PlanDeTraduction(C c)
        : cas(std::move(c)) // NOLINT(google-explicit-constructor)
    {
    }

    // The plan of `photo` for `vers`, taking its source among the other languages of `disponibles`
    // that have text: the one that fills most of the target's empty fields, the earlier language on
    // a tie. Only the fields empty in the target and present in the source are asked for.
    [[nodiscard]] static PlanDeTraduction pour(
        const Photo& photo, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles);
    // The same over the photo's sheets.
    [[nodiscard]] static PlanDeTraduction pour(
        const FichesDUnePhoto& fiches, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles);

    // The request, when the photo is to be sent.
    [[nodiscard]] const DemandeDeTraduction* aTraduire() const { return std::get_if<DemandeDeTraduction>(&cas); }

    Cas cas;
    friend bool operator==(const PlanDeTraduction&, const PlanDeTraduction&) = default;
};

// The five metadata languages: the offer of a plan made again once a photo was sent, when any
// language may serve as the source.
[[nodiscard]] QList<MetadataLanguage> toutesLesLangues();

// The first limit of the service that `demande` breaks, as a translated message; none within the
// limits: 80 keywords of 100 characters, a caption of 2500 and a title of 300 (user-perceived
// characters, surrounding white space not counted).
[[nodiscard]] std::optional<QString> depassement(const DemandeDeTraduction& demande);

// Whether the photo has text in one of the other languages than `vers` that the service does not
// offer, so that it cannot serve as a source.
[[nodiscard]] bool aDuTexteNonServi(
    const Photo& photo, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles);
[[nodiscard]] bool aDuTexteNonServi(
    const FichesDUnePhoto& fiches, MetadataLanguage vers, const QList<MetadataLanguage>& disponibles);
