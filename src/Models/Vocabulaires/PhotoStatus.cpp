// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/PhotoStatus.h"

#include "Models/Langues/LangueInterface.h"

using namespace Qt::StringLiterals;

// Gives each work state its stored text and its translated label, through two independent switches
// that must both gain a case when a state is added.
QString rawValue(PhotoStatus statut)
{
    switch (statut) {
    case PhotoStatus::aTraiter: return u"aTraiter"_s;
    case PhotoStatus::enAnalyse: return u"enAnalyse"_s;
    case PhotoStatus::pret: return u"pret"_s;
    case PhotoStatus::exportPartiel: return u"exportPartiel"_s;
    case PhotoStatus::exporte: return u"exporte"_s;
    case PhotoStatus::erreur: return u"erreur"_s;
    }
    Q_UNREACHABLE();
    return {};
}

// The label is for display only: it changes with the interface language and can differ from the
// raw value, as pret reads "Analysé". Stored text and comparisons need rawValue().
QString libelle(PhotoStatus statut)
{
    switch (statut) {
    case PhotoStatus::aTraiter: return traduire(u"À traiter"_s);
    case PhotoStatus::enAnalyse: return traduire(u"En analyse"_s);
    case PhotoStatus::pret: return traduire(u"Analysé"_s);
    case PhotoStatus::exportPartiel: return traduire(u"Export partiel"_s);
    case PhotoStatus::exporte: return traduire(u"Exporté"_s);
    case PhotoStatus::erreur: return traduire(u"Erreur"_s);
    }
    Q_UNREACHABLE();
    return {};
}
