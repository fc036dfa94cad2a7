// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/DeplacementDeLignes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A set of identifiers asked about every row of a long order: open addressing over their 128 bits,
// a look-up reads one or two slots of a small table (a QSet would hash and chase a node per row).
class EnsembleDIdentifiants {
public:
    explicit EnsembleDIdentifiants(const QList<QUuid>& ids)
        : masque(std::bit_ceil(std::size_t(ids.size()) * 4 + 4) - 1), cases(masque + 1)
    {
        for (const QUuid& id : ids) {
            const Case c = versCase(id);
            std::size_t i = place(c);
            while (cases[i].occupee && !(cases[i].a == c.a && cases[i].b == c.b))
                i = (i + 1) & masque;
            cases[i] = c;
        }
    }

    [[nodiscard]] bool contient(const QUuid& id) const
    {
        const Case c = versCase(id);
        for (std::size_t i = place(c); cases[i].occupee; i = (i + 1) & masque)
            if (cases[i].a == c.a && cases[i].b == c.b)
                return true;
        return false;
    }

private:
    struct Case {
        quint64 a = 0;
        quint64 b = 0;
        bool occupee = false;
    };
    static Case versCase(const QUuid& id)
    {
        static_assert(sizeof(QUuid) == 16);
        Case c;
        std::memcpy(&c.a, &id, 8);
        std::memcpy(&c.b, reinterpret_cast<const char*>(&id) + 8, 8);
        c.occupee = true;
        return c;
    }
    [[nodiscard]] std::size_t place(const Case& c) const
    {
        return std::size_t((c.a ^ (c.b * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL >> 20) & masque;
    }

    std::size_t masque;
    std::vector<Case> cases;
};

} // namespace

std::optional<DeplacementDeLignes> DeplacementDeLignes::de(
    const QList<QUuid>& ordre, const QList<QUuid>& deplaces, const QUuid& cible, bool apres)
{
    const EnsembleDIdentifiants ensemble(deplaces);
    if (ensemble.contient(cible))
        return std::nullopt;
    DeplacementDeLignes deplacement;
    qsizetype place = -1;
    for (qsizetype i = 0; i < ordre.size(); ++i) {
        if (ensemble.contient(ordre[i]))
            deplacement.depuis.append(i);
        else if (place < 0 && ordre[i] == cible)
            place = i;
    }
    if (deplacement.depuis.isEmpty() || place < 0)
        return std::nullopt;
    deplacement.vers = apres ? place + 1 : place;
    // Already in place: the rows before `vers` end right before it and those after start at it, each
    // side without a gap.
    const auto& depuis = deplacement.depuis;
    const qsizetype avant = std::lower_bound(depuis.cbegin(), depuis.cend(), deplacement.vers) - depuis.cbegin();
    const bool gaucheEnPlace
        = avant == 0 || (depuis[avant - 1] - depuis[0] == avant - 1 && depuis[avant - 1] == deplacement.vers - 1);
    const bool droiteEnPlace = avant == depuis.size()
        || (depuis.last() - depuis[avant] == depuis.size() - avant - 1 && depuis[avant] == deplacement.vers);
    if (gaucheEnPlace && droiteEnPlace)
        return std::nullopt;
    return deplacement;
}
