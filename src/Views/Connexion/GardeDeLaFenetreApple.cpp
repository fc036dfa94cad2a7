// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Connexion/GardeDeLaFenetreApple.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The web engine's code of a load it aborted (net::ERR_ABORTED).
constexpr int chargementAbandonne = -3;
constexpr auto calmeApresUneFeuille = 1500ms;
constexpr auto revelationDUnePageAutre = 4s;
} // namespace

const QString GardeDeLaFenetreApple::domaineDApple = u"apple.com"_s;

GardeDeLaFenetreApple::Decision GardeDeLaFenetreApple::decision(const QUrl& demandee)
{
    if (demandee.scheme() == u"pictavo")
        return Decision::retour;
    if (demandee.scheme() == u"https" && !demandee.host().isEmpty())
        return Decision::autoriser;
    return Decision::refuser;
}

bool GardeDeLaFenetreApple::echecIgnore(OrigineDEchec origine, int code)
{
    // The engine reports an HTTP status as a positive code, its own failures as negative ones
    // (those of the HTTP layer in the same domain).
    return (origine == OrigineDEchec::http && code > 0) || code == chargementAbandonne;
}

bool GardeDeLaFenetreApple::surLaPageDApple(const QUrl& courante)
{
    // The encoded form gives an international host in its ASCII (punycode) spelling, so a
    // lookalike letter cannot match.
    const QString hote = courante.host(QUrl::FullyEncoded);
    // The dot before the domain matters: "appleid.apple.com" matches, "notapple.com" does not.
    return !hote.isEmpty() && (hote == domaineDApple || hote.endsWith(u'.' + domaineDApple));
}

std::optional<GardeDeLaFenetreApple::Barre> GardeDeLaFenetreApple::barre(const QUrl& adresse)
{
    if (adresse.isEmpty())
        return std::nullopt;
    return Barre{adresse.host(QUrl::FullyEncoded) + adresse.path(QUrl::FullyEncoded), adresse.scheme() == u"https",
        adresse.toString(QUrl::FullyEncoded)};
}

GardeDeLaFenetreApple::Action GardeDeLaFenetreApple::surveiller(const Etat& etat, Instant maintenant)
{
    if (etat.feuilleAttachee) {
        // Never reset: from then on, a hidden window off Apple's pages can be given up but no
        // longer revealed by the 4 s rule.
        feuilleVue = true;
        calmeDepuis.reset();
        return Action::rien;
    }
    if (revelee)
        return Action::rien;
    if (etat.chargement) {
        calmeDepuis.reset();
        return Action::rien;
    }
    // The calm runs from the first tick with neither dialog nor load. With ticks at 0, 250, ...
    // ms, 1500 is not yet past the limit, so 1750 gives up.
    if (!calmeDepuis)
        calmeDepuis = maintenant;
    if (etat.surApple)
        return Action::rien;
    if (feuilleVue)
        return maintenant - *calmeDepuis > calmeApresUneFeuille ? Action::abandonner : Action::rien;
    // Counted from the opening, not from the calm: a load that ends after 5 s is revealed at the
    // next tick.
    if (maintenant - depuis > revelationDUnePageAutre) {
        revelee = true;
        return Action::reveler;
    }
    return Action::rien;
}

bool GardeDeLaFenetreApple::revelerApresChargement(const Etat& etat)
{
    // A refusal leaves `revelee` unset, so a later load can still reveal the window.
    if (revelee || !etat.surApple || etat.chargement || etat.feuilleAttachee)
        return false;
    revelee = true;
    return true;
}
