// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One language a recogniser considers for a text, with the probability it gives it.
struct HypotheseDeLangue {
    QString langue; // language code: "en", "fr", "de", "es", "zh-Hans"...
    double probabilite = 0;
    friend bool operator==(const HypotheseDeLangue&, const HypotheseDeLangue&) = default;
};

// The statistical recognition of the language of a text, constrained to a few languages.
//
// The answer is a list of hypotheses whose probabilities are normalised over the allowed
// languages, so that a share of 0.65 means the same whether five or two languages are allowed.
// Implementations are stateless and may be called from any thread at the same time.
class ReconnaisseurDeLangue {
public:
    virtual ~ReconnaisseurDeLangue();

    // The languages of `langues` (codes) that `texte` may be written in, most probable first, at
    // most `maximum`. Empty when nothing in the text speaks for any of them: no letters, only
    // scripts none of them is written in, no allowed code the recogniser knows.
    [[nodiscard]] virtual QList<HypotheseDeLangue> hypotheses(
        const QString& texte, const QStringList& langues, int maximum) const = 0;

    // The recogniser of the system, over cld2's n-gram tables. Knows the codes of cld2's
    // languages ("en", "fr", "de", "es", "ja"...), and "zh-Hans" and "zh-Hant" for the two
    // written forms of Chinese.
    [[nodiscard]] static const ReconnaisseurDeLangue& systeme();
};
