// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/SujetAide.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

// Lists the message subjects and converts them to and from their raw French text. depuis()
// compares with rawValue() in turn, so a new subject must be added to both the list and the
// switch.
const QList<SujetAide>& SujetsAide::tous()
{
    static const QList<SujetAide> liste{SujetAide::probleme, SujetAide::idee, SujetAide::question};
    return liste;
}

QString SujetsAide::rawValue(SujetAide sujet)
{
    switch (sujet) {
    case SujetAide::probleme: return u"Un problème"_s;
    case SujetAide::idee: return u"Une idée"_s;
    case SujetAide::question: return u"Une question"_s;
    }
    return {};
}

std::optional<SujetAide> SujetsAide::depuis(const QString& texte)
{
    for (const SujetAide sujet : tous()) {
        // Exact comparison: "une idée" in lower case, or a translated label, gives no subject.
        if (rawValue(sujet) == texte)
            return sujet;
    }
    return std::nullopt;
}

QString SujetsAide::libelle(SujetAide sujet)
{
    return traduire(rawValue(sujet));
}
