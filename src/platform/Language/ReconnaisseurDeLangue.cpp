// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Language/ReconnaisseurDeLangue.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// cld2 answers with the few most likely of its 80 languages for a whole text. What a recogniser
// constrained to some languages needs is the evidence for each of them, so this file runs cld2's
// own n-gram scoring (the tables and scoring steps its library exports) and reads the score of
// every language from it, instead of asking for the final verdict.
#include <cld2/internal/cldutil.h>
#include <cld2/internal/getonescriptspan.h>
#include <cld2/internal/lang_script.h>
#include <cld2/internal/scoreonescriptspan.h>
#include <cld2/internal/tote.h>
#include <cld2/internal/utf8statetable.h>
#include <cld2/public/compact_lang_det.h>

namespace CLD2 {
// The scoring tables of the library, as its detector uses them.
extern const UTF8PropObj cld_generated_CjkUni_obj;
extern const CLD2TableSummary kCjkCompat_obj;
extern const CLD2TableSummary kCjkDeltaBi_obj;
extern const CLD2TableSummary kDistinctBiTable_obj;
extern const CLD2TableSummary kQuad_obj;
extern const CLD2TableSummary kQuad_obj2;
extern const CLD2TableSummary kDeltaOcta_obj;
extern const CLD2TableSummary kDistinctOcta_obj;
extern const short kAvgDeltaOctaScore[];
// Looks up the hits of a hit buffer and merges them, in text order, into its linear array.
void LinearizeAll(ScoringContext* scoringcontext, bool score_cjk, ScoringHitBuffer* hitbuffer);
} // namespace CLD2

ReconnaisseurDeLangue::~ReconnaisseurDeLangue() = default;

namespace {
// A score is a sum of quantised log2 probabilities (1 to 12 points per n-gram and language). The
// n-grams of one word (its overlapping four-letter groups and the word itself) are far from
// independent, so three points count as one factor of two between two languages. On that scale a
// title of a few words gets above 0.9, a single word between 0.3 and 0.95 depending on how much
// it belongs to one language, and a word that two languages share stays below 0.65.
constexpr double pointsParFacteurDeux = 3.0;

// cld2 takes lengths as int; a text this long has said its language long before.
constexpr qsizetype octetsAuPlus = 1 << 20;

const CLD2::ScoringTables& tablesDeScore()
{
    static const CLD2::ScoringTables tables = {
        &CLD2::cld_generated_CjkUni_obj,
        &CLD2::kCjkCompat_obj,
        &CLD2::kCjkDeltaBi_obj,
        &CLD2::kDistinctBiTable_obj,
        &CLD2::kQuad_obj,
        &CLD2::kQuad_obj2,
        &CLD2::kDeltaOcta_obj,
        &CLD2::kDistinctOcta_obj,
        CLD2::kAvgDeltaOctaScore,
    };
    return tables;
}

// The text as cld2 may read it: letters and marks kept, every other code point (digits,
// punctuation, controls, unpaired surrogates) turned into a space, in well-formed UTF-8.
QByteArray lettresSeulement(const QString& texte)
{
    QString lettres;
    lettres.reserve(texte.size());
    for (const char32_t point : texte.toUcs4()) {
        if (QChar::isLetter(point) || QChar::isMark(point))
            lettres += QString::fromUcs4(&point, 1);
        else
            lettres += QLatin1Char(' ');
    }
    QByteArray utf8 = lettres.toUtf8();
    if (utf8.size() > octetsAuPlus) {
        qsizetype fin = octetsAuPlus;
        while (fin > 0 && (static_cast<unsigned char>(utf8.at(fin)) & 0xC0) == 0x80)
            --fin;
        utf8.truncate(fin);
    }
    return utf8;
}

// The score of every cld2 language over the whole text: the spans of each script are cut into
// hit buffers as cld2's detector does, and every n-gram hit adds its points to the languages it
// names. Scripts that cld2 does not score by n-grams (those of a single language) add nothing.
QHash<int, qint64> scoresDesLangues(const QByteArray& utf8)
{
    QHash<int, qint64> scores;
    CLD2::ScriptScanner scanner(utf8.constData(), int(utf8.size()), true);
    CLD2::LangSpan span;
    auto hits = std::make_unique<CLD2::ScoringHitBuffer>();
    while (scanner.GetOneScriptSpanLower(&span)) {
        const CLD2::ULScriptRType genre = CLD2::ULScriptRecognitionType(span.ulscript);
        const bool cjk = genre == CLD2::RTypeCJK;
        if (genre != CLD2::RTypeMany && !cjk)
            continue;

        CLD2::ScoringContext contexte;
        std::memset(&contexte, 0, sizeof contexte);
        contexte.init();
        contexte.debug_file = nullptr;
        contexte.ulscript = span.ulscript;
        contexte.prior_chunk_lang = CLD2::UNKNOWN_LANGUAGE;
        contexte.scoringtables = &tablesDeScore();
        contexte.scanner = &scanner;

        // The span starts with one space and ends with spaces, as the hit finders expect.
        int debut = 1;
        const int fin = span.text_bytes;
        while (debut < fin) {
            hits->init();
            hits->ulscript = span.ulscript;
            hits->lowest_offset = debut;
            const int suite = cjk ? CLD2::GetUniHits(span.text, debut, fin, &contexte, hits.get())
                                  : CLD2::GetQuadHits(span.text, debut, fin, &contexte, hits.get());
            if (cjk)
                CLD2::GetBiHits(span.text, debut, suite, &contexte, hits.get());
            else
                CLD2::GetOctaHits(span.text, debut, suite, &contexte, hits.get());
            CLD2::LinearizeAll(&contexte, cjk, hits.get());

            // A tote per buffer: its 16-bit sums cannot overflow over one buffer of hits. A tote
            // clears a group of four scores only when it first adds to it, and GetScore() reads
            // any: every group is cleared first. The first linear entry is the small prior cld2
            // gives the script's default language (English for Latin); it is no evidence and is
            // left out.
            CLD2::Tote tote;
            for (int numero = 0; numero < 256; numero += 4)
                tote.Add(static_cast<CLD2::uint8>(numero), 0);
            for (int i = 1; i < hits->next_linear; ++i)
                CLD2::ProcessProbV2Tote(hits->linear[i].langprob, &tote);
            for (int numero = 1; numero < 256; ++numero) {
                if (const int points = tote.GetScore(numero); points > 0)
                    scores[CLD2::FromPerScriptNumber(span.ulscript, static_cast<CLD2::uint8>(numero))] += points;
            }
            if (suite <= debut)
                break;
            debut = suite;
        }
    }
    return scores;
}

// The cld2 language of a code; UNKNOWN_LANGUAGE when cld2 has none by that code.
CLD2::Language langueDuCode(const QString& code)
{
    if (code == QLatin1String("zh-Hans"))
        return CLD2::CHINESE;
    if (code == QLatin1String("zh-Hant"))
        return CLD2::CHINESE_T;
    if (code.isEmpty() || code.size() > 16)
        return CLD2::UNKNOWN_LANGUAGE;
    return CLD2::GetLanguageFromName(code.toLatin1().constData());
}

class ReconnaisseurCld2 final : public ReconnaisseurDeLangue {
public:
    QList<HypotheseDeLangue> hypotheses(const QString& texte, const QStringList& langues, int maximum) const override
    {
        struct Candidate {
            QString code;
            CLD2::Language langue;
            qint64 score = 0;
        };
        QList<Candidate> candidates;
        for (const QString& code : langues) {
            const CLD2::Language langue = langueDuCode(code);
            const bool dejaLa = std::any_of(
                candidates.cbegin(), candidates.cend(), [langue](const Candidate& c) { return c.langue == langue; });
            if (langue != CLD2::UNKNOWN_LANGUAGE && !dejaLa)
                candidates.push_back({code, langue});
        }
        if (candidates.isEmpty() || maximum < 1)
            return {};

        const QHash<int, qint64> scores = scoresDesLangues(lettresSeulement(texte));
        qint64 meilleur = 0;
        for (Candidate& c : candidates) {
            c.score = scores.value(c.langue);
            meilleur = std::max(meilleur, c.score);
        }
        if (meilleur == 0)
            return {};

        QList<HypotheseDeLangue> resultat;
        double somme = 0;
        for (const Candidate& c : candidates) {
            const double poids = std::exp2(double(c.score - meilleur) / pointsParFacteurDeux);
            resultat.push_back({c.code, poids});
            somme += poids;
        }
        for (HypotheseDeLangue& h : resultat)
            h.probabilite /= somme;
        std::stable_sort(resultat.begin(), resultat.end(),
            [](const HypotheseDeLangue& a, const HypotheseDeLangue& b) { return a.probabilite > b.probabilite; });
        if (resultat.size() > maximum)
            resultat.resize(maximum);
        return resultat;
    }
};
} // namespace

const ReconnaisseurDeLangue& ReconnaisseurDeLangue::systeme()
{
    static const ReconnaisseurCld2 reconnaisseur;
    return reconnaisseur;
}
